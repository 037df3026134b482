/*
 * Defines the data a frame stores for the ball, discs, goals, stadium and match, plus the bot
 * add-on's agents. A game component's Fields template visits its members in stream order, and the
 * generic Serialize, HashField and Describe are built on that visit. The add-on's structs have no
 * Fields and use the Serialize overloads declared near the end. Reordering fields changes the
 * stream, while renaming one can change the hash, which sorts by name.
 */
#pragma once
// The game's components. Each lists its fields once (Fields, in stream order),
// which drives its stream, its value hash and its printing; registration order
// (RegisterGameComponents) is alphabetical with the bot add-on's types.

#include <array>
#include <cstdint>

#include "platform/sim/component_registry.h"
#include "simulation/state/asset_refs.h"
#include "simulation/state/records.h"
#include "simulation/state/sim_types.h"

// --- the bot add-on's components: registered in their places, content the add-on's.
struct AIBlackboardComponent {
  sim::AssetRef Board;
  // Refers to a list kept outside the component, so removal has to reset it; the same holds for
  // NodeStates and Agents below.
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
struct Ball {
  // The starting value of the hash. With no fields to add, each Ball hashes to exactly 317.
  static constexpr int32_t kHashSeed = 317;
  template <class Self, class Field>
  static void Fields(Self&, Field&&) {}
};

struct BotHelper {
  int32_t SelectedDisc = 0;
  Bool32 IsBotTurn;
  static BotHelper* GetInstance(Frame& f);

  static constexpr int32_t kHashSeed = 331;
  // Streams SelectedDisc first but hashes IsBotTurn first, because the hash goes by name.
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("SelectedDisc", r.SelectedDisc);
    field("IsBotTurn", r.IsBotTurn);
  }
};

// Power takes two bytes and Unused six, so LaunchDirection starts at byte 8 and the whole is 24
// bytes.
struct BotInput {
  uint16_t Power = 0;
  std::array<uint8_t, 6> Unused{};  // no padding: the input hashes as its bytes
  FixedVector2 LaunchDirection;
  static BotInput* GetInstance(Frame& f);

  static constexpr int32_t kHashSeed = 337;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("Power", r.Power);
    // The hash skips a field by this exact name. Under another name the padding would count and
    // the hash would change.
    field("Unused", r.Unused);
    field("LaunchDirection", r.LaunchDirection);
  }
};

// The two 32-bit flags fill eight bytes together, which leaves no gap before the 64-bit Config.
struct CurveShotEffector {
  Bool32 Active;
  Bool32 Enabled;
  AssetRefCurveShotConfig Config;
  CurveShotState State;

  static constexpr int32_t kHashSeed = 349;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("Active", r.Active);
    field("Enabled", r.Enabled);
    field("Config", r.Config);
    field("State", r.State);
  }
};

// The reference adds its own type constant to the hash: id 777 gives 777 + 3937 = 4714, and the
// component 353 * 31 + 4714 = 15657.
struct CustomDragEffector {
  AssetRefCustomDragConfig Config;

  static constexpr int32_t kHashSeed = 353;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("Config", r.Config);
  }
};

struct Disc {
  int32_t CollisionPriority = 0;
  int32_t Index = 0;
  int32_t Player = 0;  // a plain slot
  Bool32 CurveShotActive;

  static constexpr int32_t kHashSeed = 359;
  // By name, CurveShotActive is hashed second although it streams last. Disc{1, 2, 3, true}
  // therefore adds 1, 1, 2, 3 to the seed and gives 331574856.
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("CollisionPriority", r.CollisionPriority);
    field("Index", r.Index);
    field("Player", r.Player);
    field("CurveShotActive", r.CurveShotActive);
  }
};

// Max comes before Min, so a braced initializer must give the upper corner first.
struct FormationZone {
  FixedVector2 Max;
  FixedVector2 Min;

  static constexpr int32_t kHashSeed = 367;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("Max", r.Max);
    field("Min", r.Min);
  }
};

struct Goal {
  FixedVector2 Extents;
  // Each zone takes 104 bytes with its rows inline, so a goal is 16 + 5 * 104 = 536 bytes.
  std::array<GoalRelocationZone, Constants::GoalRelocationZoneCount> RelocationZones{};

  static constexpr int32_t kHashSeed = 379;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("Extents", r.Extents);
    field("RelocationZones", r.RelocationZones);
  }
};

struct GoalTrigger {
  // A PlayerRef is not a bare slot: the one made from slot 1 hashes as 2. Disc::Player holds the
  // slot itself, so convert before comparing the two.
  PlayerRef PlayerOwner;

  static constexpr int32_t kHashSeed = 383;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("PlayerOwner", r.PlayerOwner);
  }
};

struct Grounded {
  static constexpr int32_t kHashSeed = 389;
  template <class Self, class Field>
  static void Fields(Self&, Field&&) {}
};

struct Match {
  ::InitData InitData;
  int32_t FormationSelectCountdownTicks = 0;
  int32_t StartCountdownTicks = 0;
  MatchEndReason EndReason = MatchEndReason::None;
  MatchPhase NextPhase = MatchPhase::WaitingForPlayers;
  // Phase and NextPhase both start at WaitingForPlayers, so a match created on first access is
  // already in a valid phase.
  MatchPhase Phase = MatchPhase::WaitingForPlayers;
  PlayerRef Winner;
  sim::FixedList<::GameplayInfo, Constants::GameplayRecordCount> GameplayRecords;  // the modes finished, in order
  ::GameplayInfo GameplayInfo;
  ::RoundData RoundData;
  std::array<MatchPlayer, Constants::PlayerCount> Players{};
  ::TurnData TurnData;

  // The frame's match, created on a new entity on first access.
  static Match* GetInstance(Frame& f);

  static constexpr int32_t kHashSeed = 401;
  // Keep this list in the order of the members. The match is stored and streamed as its raw bytes,
  // and the two agree just while both orders match.
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("InitData", r.InitData);
    field("FormationSelectCountdownTicks", r.FormationSelectCountdownTicks);
    field("StartCountdownTicks", r.StartCountdownTicks);
    field("EndReason", r.EndReason);
    field("NextPhase", r.NextPhase);
    field("Phase", r.Phase);
    field("Winner", r.Winner);
    field("GameplayRecords", r.GameplayRecords);
    field("GameplayInfo", r.GameplayInfo);
    field("RoundData", r.RoundData);
    field("Players", r.Players);
    field("TurnData", r.TurnData);
  }
};

// Streams as 52 bytes: three 4-byte fields, an 8-byte Fixed and two 16-byte vectors. No assertion
// ties its size in memory to that.
struct SmoothTransition {
  int32_t OriginalLayer = 0;
  int32_t StartingFrame = 0;
  Bool32 WasKinematic;
  Fixed Duration;
  FixedVector2 From;
  FixedVector2 To;

  static constexpr int32_t kHashSeed = 409;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("OriginalLayer", r.OriginalLayer);
    field("StartingFrame", r.StartingFrame);
    field("WasKinematic", r.WasKinematic);
    field("Duration", r.Duration);
    field("From", r.From);
    field("To", r.To);
  }
};

struct Stadium {
  // An entity reference, as are those inside Players; the stadium holds handles and not the
  // components themselves.
  EntityRef BallEntity;
  std::array<StadiumPlayer, Constants::PlayerCount> Players{};
  // The stadium supplied by the map; null when the map has not made it.
  static Stadium* GetInstance(Frame& f);

  static constexpr int32_t kHashSeed = 419;
  template <class Self, class Field>
  static void Fields(Self& r, Field&& field) {
    field("BallEntity", r.BallEntity);
    field("Players", r.Players);
  }
};

// These types lack Fields and a hash seed, so the generic Serialize does not accept them and each
// needs its own overload.
void Serialize(sim::StateStream& s, AIBlackboardComponent& c);
void Serialize(sim::StateStream& s, BTAgent& c);
void Serialize(sim::StateStream& s, CompoundBTAgent& c);
void Serialize(sim::StateStream& s, GOAPAgent& c);
void Serialize(sim::StateStream& s, HFSMAgent& c);
void Serialize(sim::StateStream& s, UTAgent& c);


// Registers every component type in the game's order; pass it as the
// simulation's RegisterComponents (it runs once per process).
void RegisterGameComponents(sim::ComponentRegistry& registry);
