#pragma once
// The rules of one match as the match client hands them to the simulation: the game
// mode it starts in, the goal limit and the match clock. A value record.

#include <cstdint>
#include <string>

#include "platform/sim/fixed.h"

enum class Gameplay : uint8_t { None = 0, GoalToWin = 1, RegularTime = 2, Penalty = 3, Knockout = 4 };

struct GameplayConfig {
  std::string gameID;  // the server's id of the game; kept only on this device
  uint8_t Gameplay = 0;
  uint8_t goalToWin = 0;
  sim::Fixed MatchTimerDuration;
  sim::Fixed MatchExtraTimeDuration;

  friend bool operator==(const GameplayConfig&, const GameplayConfig&) = default;
};
