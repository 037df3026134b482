#pragma once
// The rules of a table: the lobby's quick match, a challenge on a play-with-friends
// table, a league game and a menu's card all start from these.

#include <optional>
#include <string>
#include <string_view>

#include "client/match/match_records.h"

// The gameplay named (without regard to case), or nothing for an unknown name.
std::optional<Gameplay> GameplayNamed(std::string_view name);

inline GameplayConfig GoalRules(const std::string& gameId, int goals, int timerSeconds, int extraSeconds) {
  GameplayConfig rules;
  rules.gameID = gameId;
  rules.Gameplay = static_cast<uint8_t>(Gameplay::GoalToWin);
  rules.goalToWin = static_cast<uint8_t>(goals);
  rules.MatchTimerDuration = Fixed::FromInt(timerSeconds);
  rules.MatchExtraTimeDuration = Fixed::FromInt(extraSeconds);
  return rules;
}

// A table's rules as its data names them: its gameplay ("RegularTime", ...), played to
// a goal count when the data names none or a name this game does not know.
GameplayConfig TableGameRules(const std::string& gameId, std::string_view gamePlay, int goals, int timerSeconds,
                              int extraSeconds);
