/*
 * Builds a table's match rules from the gameplay name in its data. TableGameRules starts from
 * GoalRules and replaces just the gameplay when GameplayNamed recognises the name, so the goal
 * count and timers stay as given. A name it cannot use is logged and the goal rules stand.
 */
#include "client/lobby/goal_rules.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/log/log.h"

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  // Whole names must match: "Penal" is not taken for "Penalty".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::optional<Gameplay> GameplayNamed(std::string_view name) {
  constexpr std::array<std::pair<const char*, Gameplay>, 5> kNames = {{{"None", Gameplay::None},
                                                                      {"GoalToWin", Gameplay::GoalToWin},
                                                                      {"RegularTime", Gameplay::RegularTime},
                                                                      {"Penalty", Gameplay::Penalty},
                                                                      {"Knockout", Gameplay::Knockout}}};
  for (const auto& [text, value] : kNames)
    if (SameLetters(text, name)) return value;
  return std::nullopt;
}

GameplayConfig TableGameRules(const std::string& gameId, std::string_view gamePlay, int goals, int timerSeconds,
                              int extraSeconds) {
  GameplayConfig rules = GoalRules(gameId, goals, timerSeconds, extraSeconds);
  // No name is an ordinary case and is not logged.
  if (gamePlay.empty()) return rules;
  const auto named = GameplayNamed(gamePlay);
  // "None" is a known name but gives no way to play, so it is treated like an unknown one.
  if (!named || *named == Gameplay::None) {
    dflog::Error("table " + gameId + ": unknown gameplay \"" + std::string(gamePlay) + "\"; played to " +
                 std::to_string(goals) + " goals");
    return rules;
  }
  rules.Gameplay = static_cast<uint8_t>(*named);
  return rules;
}
