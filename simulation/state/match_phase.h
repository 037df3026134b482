#pragma once
// The phases of a match, in the order a round passes through them.

#include <cstdint>

enum class MatchPhase : int32_t {
  WaitingForPlayers = 0, SetupComplete = 1, MatchStart = 2, RoundStart = 3, TurnStart = 4,
  DiscSelect = 5, DiscPrime = 6, DiscLaunch = 7, TurnEnd = 8, RoundEnd = 9,
  EndOfRoundFormationSelect = 10, Penalty = 11, MatchEnd = 12,
};
