#pragma once
// The rules of a table played to a number of goals: the lobby's quick match, a
// challenge on a play-with-friends table and a league game all start from these.

#include <string>

#include "client/match/match_records.h"

inline GameplayConfig GoalRules(const std::string& gameId, int goals, int timerSeconds, int extraSeconds) {
  GameplayConfig rules;
  rules.gameID = gameId;
  rules.Gameplay = static_cast<uint8_t>(Gameplay::GoalToWin);
  rules.goalToWin = static_cast<uint8_t>(goals);
  rules.MatchTimerDuration = Fixed::FromInt(timerSeconds);
  rules.MatchExtraTimeDuration = Fixed::FromInt(extraSeconds);
  return rules;
}
