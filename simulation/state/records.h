/*
 * Defines the plain records kept in simulation state, plus small helpers for reading input. Each
 * record pairs its data with a kHashSeed and a static Fields template that hands a visitor the
 * name and a reference of each member. Streaming, hashing and printing go through that one list,
 * so a new member that is not added to Fields is absent from all three. The seeds differ from
 * record to record, so two types holding equal values still start their hashes apart. Records
 * hashed as raw bytes carry Unused members that fill the alignment gaps.
 */
#pragma once
// The records that components hold. Each lists its fields once (Fields, in
// stream order), which drives its stream, its value hash and its printing.

#include <array>
#include <cstdint>

#include "platform/sim/fixed_list.h"
#include "platform/sim/state_stream.h"
#include "simulation/state/constants.h"
#include "simulation/state/enums.h"
#include "simulation/state/fields.h"
#include "simulation/state/sim_types.h"

// The two 32-bit members fill bytes 0 to 7, so the 64-bit Fixed values start at byte 8. Without
// Unused the compiler would leave four bytes there with unspecified content, and two equal states
// could then hash differently.
struct CurveShotState {
  int32_t TickCount = 0;
  int32_t Unused = 0;  // no padding: the effector hashes as its bytes
  Fixed ForceMultiplier;
  FixedVector2 ForceDirection;

  static constexpr int32_t kHashSeed = 211;
  // Self deduces as a const or non-const record, so one list serves both code that reads the
  // record and code that fills it. The call order is the stream and hash order: swapping two lines
  // changes both, and peers must agree on it. The same holds for the Fields of the records below.
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("TickCount", r.TickCount);
    field("Unused", r.Unused);
    field("ForceMultiplier", r.ForceMultiplier);
    field("ForceDirection", r.ForceDirection);
  }
};

struct GameplayInfo {
  Gameplay CurrentMode = Gameplay::None;
  int32_t GameTurn = 0;
  int32_t P1Score = 0;
  int32_t P2Score = 0;

  static constexpr int32_t kHashSeed = 229;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("CurrentMode", r.CurrentMode);
    field("GameTurn", r.GameTurn);
    field("P1Score", r.P1Score);
    field("P2Score", r.P2Score);
  }
};

// Set once from the map; a plain block (no padding, no heap list), so the goal hashes as its bytes.
struct GoalRelocationZone {
  int32_t Depth = 0;
  // Fills the four bytes between Depth and the 64-bit Direction, as in CurveShotState.
  int32_t Unused = 0;
  Fixed Direction;
  FixedVector2 YRange;
  sim::FixedList<FixedVector2, Constants::GoalRelocationRowCount> RowOrigins;

  static constexpr int32_t kHashSeed = 233;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("Depth", r.Depth);
    field("Unused", r.Unused);
    field("Direction", r.Direction);
    field("YRange", r.YRange);
    field("RowOrigins", r.RowOrigins);
  }
};

struct InitData {
  // Counted in simulation steps, not seconds: at 60 steps per second, 15 seconds are 900 ticks.
  int32_t TimerTicks = 0;

  static constexpr int32_t kHashSeed = 241;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("TimerTicks", r.TimerTicks);
  }
};

struct MatchPlayer {
  uint8_t CurveShot = 0;
  // One byte of CurveShot and these three bring FormationSelection to offset 4. A further one-byte
  // member should take its place from this array, or the gap returns.
  std::array<uint8_t, 3> Unused{};  // no padding: the match hashes as its bytes
  int32_t FormationSelection = 0;
  // Inside this struct the member's name hides the PlayerRef type, so a member of that type would
  // need the qualified name sim::PlayerRef.
  int32_t PlayerRef = 0;  // a plain slot
  int32_t Score = 0;
  int32_t TurnDisconnects = 0;
  int32_t TurnDuration = 0;
  Bool32 FormationSelected;
  Bool32 HasPlayerData;
  Bool32 Ready;

  static constexpr int32_t kHashSeed = 257;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("CurveShot", r.CurveShot);
    field("Unused", r.Unused);
    field("FormationSelection", r.FormationSelection);
    field("PlayerRef", r.PlayerRef);
    field("Score", r.Score);
    field("TurnDisconnects", r.TurnDisconnects);
    field("TurnDuration", r.TurnDuration);
    field("FormationSelected", r.FormationSelected);
    field("HasPlayerData", r.HasPlayerData);
    field("Ready", r.Ready);
  }
};

struct RoundData {
  int32_t FoulUIAnimationEndFrame = 0;
  int32_t GoalCelibrationEndFrame = 0;
  int32_t Number = 0;
  PlayerRef ScoringPlayer;
  Bool32 Foul;

  static constexpr int32_t kHashSeed = 263;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("FoulUIAnimationEndFrame", r.FoulUIAnimationEndFrame);
    field("GoalCelibrationEndFrame", r.GoalCelibrationEndFrame);
    field("Number", r.Number);
    field("ScoringPlayer", r.ScoringPlayer);
    field("Foul", r.Foul);
  }
};

struct StadiumPlayer {
  // The length is fixed at compile time and the array is passed to Fields as one field. Position
  // counts: the same entities in another order are a different value.
  std::array<EntityRef, Constants::PlayerDiscCount> DiscEntities{};
  EntityRef FormationZoneEntity;
  EntityRef GoalEntity;
  EntityRef GoalTriggerEntity;

  static constexpr int32_t kHashSeed = 269;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("DiscEntities", r.DiscEntities);
    field("FormationZoneEntity", r.FormationZoneEntity);
    field("GoalEntity", r.GoalEntity);
    field("GoalTriggerEntity", r.GoalTriggerEntity);
  }
};

struct TurnData {
  // Minus one keeps "no selection" apart from index 0. A default TurnData has DiscSelection 0, so
  // this marker is present only once code has stored it.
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

  static constexpr int32_t kHashSeed = 271;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("DeadlineTicks", r.DeadlineTicks);
    field("DiscSelection", r.DiscSelection);
    field("DisconnectTimerTicks", r.DisconnectTimerTicks);
    field("Disconnects", r.Disconnects);
    field("Number", r.Number);
    field("StartingPlayer", r.StartingPlayer);
    field("TimerTicks", r.TimerTicks);
    field("TotalTimerTicks", r.TotalTimerTicks);
    field("Player", r.Player);
    field("EndReason", r.EndReason);
  }
};

// Power clamped to 0..MaxPower, as a Fixed.
Fixed ClampedPower(const DiscLaunchInput& input);
// The input has no buttons: always false.
inline bool IsDown(const Input&, InputButtons) { return false; }
inline bool WasPressed(const Input&, InputButtons) { return false; }

// The engine's input records stream and hash as the engine lists them.
void Serialize(sim::StateStream& s, DiscLaunchInput& r);
void Serialize(sim::StateStream& s, Input& r);
