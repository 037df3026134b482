/*
 * Turns enumeration values into names by using the number as an index into a table. Each NameOf
 * overload has its own table and leaves the range check to the shared Lookup. A table must follow
 * its enumeration's numeric order from 0 without gaps; a value inserted in the middle of only one
 * of them shifts the names after it.
 */
#include "simulation/rules/enum_names.h"

#include <array>

namespace rules {
namespace {

// The negative test comes before the cast, which would turn -1 into a huge index. With 13 phase
// names, 12 gives "MatchEnd" and 13 gives "Unknown".
template <size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : "Unknown";
}

}  // namespace

std::string_view NameOf(MatchPhase phase) {
  static constexpr std::array<std::string_view, 13> kNames = {
      "WaitingForPlayers", "SetupComplete", "MatchStart", "RoundStart", "TurnStart", "DiscSelect",
      "DiscPrime",         "DiscLaunch",    "TurnEnd",    "RoundEnd",   "EndOfRoundFormationSelect",
      "Penalty",           "MatchEnd"};
  return Lookup(kNames, static_cast<int32_t>(phase));
}

std::string_view NameOf(MatchEndReason reason) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "None", "Normal", "TurnDisconnectCount", "SingleTurnDisconnectCount", "DisconnectTime", "Forfeit", "Timeout",
      "NotReady"};
  return Lookup(kNames, static_cast<int32_t>(reason));
}

std::string_view NameOf(TurnEndReason reason) {
  static constexpr std::array<std::string_view, 4> kNames = {"None", "Normal", "Time", "Skip"};
  return Lookup(kNames, static_cast<int32_t>(reason));
}

std::string_view NameOf(Gameplay gameplay) {
  static constexpr std::array<std::string_view, 5> kNames = {"None", "GoalToWin", "RegularTime", "Penalty",
                                                             "Knockout"};
  return Lookup(kNames, static_cast<int32_t>(gameplay));
}

}  // namespace rules
