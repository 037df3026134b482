/*
 * Names the phases, modes and reasons that the match state stores as 32-bit numbers. Renumbering a
 * value changes what saved or streamed state means.
 */
#pragma once
// The game's enumerations; all 32-bit.

#include <cstdint>

// Each value is a separate bit, so kinds combine with a bitwise or: Disc with Wall is 1 + 4 = 5. A
// new flag must be the next power of two.
enum CollisionFlags : int32_t {
  CollisionFlags_None = 0,
  CollisionFlags_Disc = 1,
  CollisionFlags_Ball = 2,
  CollisionFlags_Wall = 4,
  CollisionFlags_GoalPost = 8,
  CollisionFlags_GoalNet = 16,
};

enum class FormationType : int32_t { Defensive = 0, Balance = 1, Attacking = 2 };

enum class Gameplay : int32_t { None = 0, GoalToWin = 1, RegularTime = 2, Penalty = 3, Knockout = 4 };

enum class MatchEndReason : int32_t {
  None = 0,
  Normal = 1,
  TurnDisconnectCount = 2,
  SingleTurnDisconnectCount = 3,
  DisconnectTime = 4,
  Forfeit = 5,
  Timeout = 6,
  NotReady = 7,
};

enum class MatchPhase : int32_t {
  WaitingForPlayers = 0,
  SetupComplete = 1,
  MatchStart = 2,
  RoundStart = 3,
  TurnStart = 4,
  DiscSelect = 5,
  DiscPrime = 6,
  DiscLaunch = 7,
  TurnEnd = 8,
  RoundEnd = 9,
  EndOfRoundFormationSelect = 10,
  Penalty = 11,
  MatchEnd = 12,
};

enum class TurnEndReason : int32_t { None = 0, Normal = 1, Time = 2, Skip = 3 };

// The input has no buttons.
enum class InputButtons : int32_t {};
