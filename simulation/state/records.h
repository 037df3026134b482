#pragma once
// The records that components hold. Field order is the state-stream order.

#include <array>
#include <cstdint>

#include "platform/sim/fixed_list.h"
#include "platform/sim/state_stream.h"
#include "simulation/state/constants.h"
#include "simulation/state/enums.h"
#include "simulation/state/sim_types.h"

struct CurveShotState {
  int32_t TickCount = 0;
  int32_t Unused = 0;  // no padding: the effector hashes as its bytes
  Fixed ForceMultiplier;
  FixedVector2 ForceDirection;
};

struct GameplayInfo {
  Gameplay CurrentMode = Gameplay::None;
  int32_t GameTurn = 0;
  int32_t P1Score = 0;
  int32_t P2Score = 0;
};

// Set once from the map; a plain block (no padding, no heap list), so the goal hashes as its bytes.
struct GoalRelocationZone {
  int32_t Depth = 0;
  int32_t Unused = 0;
  Fixed Direction;
  FixedVector2 YRange;
  sim::FixedList<FixedVector2, Constants::GoalRelocationRowCount> RowOrigins;
};

struct InitData {
  int32_t TimerTicks = 0;
};

struct MatchPlayer {
  uint8_t CurveShot = 0;
  std::array<uint8_t, 3> Unused{};  // no padding: the match hashes as its bytes
  int32_t FormationSelection = 0;
  int32_t PlayerRef = 0;  // a plain slot
  int32_t Score = 0;
  int32_t TurnDisconnects = 0;
  int32_t TurnDuration = 0;
  Bool32 FormationSelected;
  Bool32 HasPlayerData;
  Bool32 Ready;
};

struct RoundData {
  int32_t FoulUIAnimationEndFrame = 0;
  int32_t GoalCelibrationEndFrame = 0;
  int32_t Number = 0;
  PlayerRef ScoringPlayer;
  Bool32 Foul;
};

struct StadiumPlayer {
  std::array<EntityRef, Constants::PlayerDiscCount> DiscEntities{};
  EntityRef FormationZoneEntity;
  EntityRef GoalEntity;
  EntityRef GoalTriggerEntity;
};

struct TurnData {
  static constexpr int32_t DiscSelection_None = -1;

  int32_t DeadlineTicks = 0;
  int32_t DiscSelection = 0;
  int32_t DisconnectTimerTicks = 0;
  int32_t Disconnects = 0;
  int32_t Number = 0;
  int32_t StartingPlayer = 0;
  int32_t TimerTicks = 0;
  int32_t TotalTimerTicks = 0;
  PlayerRef Player;
  TurnEndReason EndReason = TurnEndReason::None;
};

// A fixed array element by element: engine types through the stream's own
// overloads, the game's records through their Serialize.
template <class T, size_t N>
void SerializeArray(sim::StateStream& s, std::array<T, N>& a) {
  for (T& e : a) {
    if constexpr (requires { s.Serialize(e); }) s.Serialize(e);
    else Serialize(s, e);
  }
}

// Power clamped to 0..MaxPower, as a Fixed.
Fixed ClampedPower(const DiscLaunchInput& input);
// The input has no buttons: always false.
inline bool IsDown(const Input&, InputButtons) { return false; }
inline bool WasPressed(const Input&, InputButtons) { return false; }

void Serialize(sim::StateStream& s, CurveShotState& r);
void Serialize(sim::StateStream& s, DiscLaunchInput& r);
void Serialize(sim::StateStream& s, GameplayInfo& r);
void Serialize(sim::StateStream& s, GoalRelocationZone& r);
void Serialize(sim::StateStream& s, InitData& r);
void Serialize(sim::StateStream& s, Input& r);
void Serialize(sim::StateStream& s, MatchPlayer& r);
void Serialize(sim::StateStream& s, RoundData& r);
void Serialize(sim::StateStream& s, StadiumPlayer& r);
void Serialize(sim::StateStream& s, TurnData& r);

int32_t HashField(const CurveShotState& r);
int32_t HashField(const GameplayInfo& r);
int32_t HashField(const GoalRelocationZone& r);
int32_t HashField(const InitData& r);
int32_t HashField(const MatchPlayer& r);
int32_t HashField(const RoundData& r);
int32_t HashField(const StadiumPlayer& r);
int32_t HashField(const TurnData& r);
