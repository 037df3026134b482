#pragma once
// The game's components. Field order is the state-stream order; registration
// order (RegisterGameComponents) is alphabetical with the bot add-on's types.

#include <array>
#include <cstdint>

#include "platform/sim/component_registry.h"
#include "simulation/state/asset_refs.h"
#include "simulation/state/records.h"
#include "simulation/state/sim_types.h"

// --- the bot add-on's components: registered in their places, content the add-on's.
struct AIBlackboardComponent {
  sim::AssetRef Board;
  ListRef Entries;
};
struct BTAgent {
  sim::AssetRef Tree;
  int32_t Status = 0;
  ListRef NodeStates;
};
struct CompoundBTAgent {
  ListRef Agents;
};
struct GOAPAgent {
  sim::AssetRef Root;
};
struct HFSMAgent {
  sim::AssetRef Root;
  int32_t CurrentState = 0;
};
struct UTAgent {
  sim::AssetRef Root;
};

// --- the game's components
struct Ball {};

struct BotHelper {
  int32_t SelectedDisc = 0;
  Bool32 IsBotTurn;
  static BotHelper* GetInstance(Frame& f);
};

struct BotInput {
  uint16_t Power = 0;
  std::array<uint8_t, 6> Unused{};  // no padding: the input hashes as its bytes
  FixedVector2 LaunchDirection;
  static BotInput* GetInstance(Frame& f);
};

struct CurveShotEffector {
  Bool32 Active;
  Bool32 Enabled;
  AssetRefCurveShotConfig Config;
  CurveShotState State;
};

struct CustomDragEffector {
  AssetRefCustomDragConfig Config;
};

struct Disc {
  int32_t CollisionPriority = 0;
  int32_t Index = 0;
  int32_t Player = 0;  // a plain slot
  Bool32 CurveShotActive;
};

struct FormationZone {
  FixedVector2 Max;
  FixedVector2 Min;
};

struct Goal {
  FixedVector2 Extents;
  std::array<GoalRelocationZone, Constants::GoalRelocationZoneCount> RelocationZones{};
};

struct GoalTrigger {
  PlayerRef PlayerOwner;
};

struct Grounded {};

struct Match {
  ::InitData InitData;
  int32_t FormationSelectCountdownTicks = 0;
  int32_t StartCountdownTicks = 0;
  MatchEndReason EndReason = MatchEndReason::None;
  MatchPhase NextPhase = MatchPhase::WaitingForPlayers;
  MatchPhase Phase = MatchPhase::WaitingForPlayers;
  PlayerRef Winner;
  sim::FixedList<::GameplayInfo, Constants::GameplayRecordCount> GameplayRecords;  // the modes finished, in order
  ::GameplayInfo GameplayInfo;
  ::RoundData RoundData;
  std::array<MatchPlayer, Constants::PlayerCount> Players{};
  ::TurnData TurnData;

  // The frame's match, created on a new entity on first access.
  static Match* GetInstance(Frame& f);
};

struct SmoothTransition {
  int32_t OriginalLayer = 0;
  int32_t StartingFrame = 0;
  Bool32 WasKinematic;
  Fixed Duration;
  FixedVector2 From;
  FixedVector2 To;
};

struct Stadium {
  EntityRef BallEntity;
  std::array<StadiumPlayer, Constants::PlayerCount> Players{};
  // The stadium supplied by the map; null when the map has not made it.
  static Stadium* GetInstance(Frame& f);
};

void Serialize(sim::StateStream& s, AIBlackboardComponent& c);
void Serialize(sim::StateStream& s, BTAgent& c);
void Serialize(sim::StateStream& s, CompoundBTAgent& c);
void Serialize(sim::StateStream& s, GOAPAgent& c);
void Serialize(sim::StateStream& s, HFSMAgent& c);
void Serialize(sim::StateStream& s, UTAgent& c);
void Serialize(sim::StateStream& s, BotHelper& c);
void Serialize(sim::StateStream& s, BotInput& c);
void Serialize(sim::StateStream& s, CurveShotEffector& c);
void Serialize(sim::StateStream& s, CustomDragEffector& c);
void Serialize(sim::StateStream& s, Disc& c);
void Serialize(sim::StateStream& s, FormationZone& c);
void Serialize(sim::StateStream& s, Goal& c);
void Serialize(sim::StateStream& s, GoalTrigger& c);
void Serialize(sim::StateStream& s, Match& c);
void Serialize(sim::StateStream& s, SmoothTransition& c);
void Serialize(sim::StateStream& s, Stadium& c);

int32_t HashField(const Ball& c);
int32_t HashField(const BotHelper& c);
int32_t HashField(const BotInput& c);
int32_t HashField(const CurveShotEffector& c);
int32_t HashField(const CustomDragEffector& c);
int32_t HashField(const Disc& c);
int32_t HashField(const FormationZone& c);
int32_t HashField(const Goal& c);
int32_t HashField(const GoalTrigger& c);
int32_t HashField(const Grounded& c);
int32_t HashField(const Match& c);
int32_t HashField(const SmoothTransition& c);
int32_t HashField(const Stadium& c);

// Registers every component type in the game's order; pass it as the
// simulation's RegisterComponents (it runs once per process).
void RegisterGameComponents(sim::ComponentRegistry& registry);
