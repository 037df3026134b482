#include "simulation/state/components.h"

#include <type_traits>

#include "simulation/state/value_hash.h"

namespace {

void ClearBlackboard(Frame&, EntityRef, void* c) { static_cast<AIBlackboardComponent*>(c)->Entries = {}; }
void ClearBTAgent(Frame&, EntityRef, void* c) { static_cast<BTAgent*>(c)->NodeStates = {}; }
void ClearCompoundBTAgent(Frame&, EntityRef, void* c) { static_cast<CompoundBTAgent*>(c)->Agents = {}; }
}  // namespace

BotHelper* BotHelper::GetInstance(Frame& f) { return f.GetOrAddSingleton<BotHelper>(); }
BotInput* BotInput::GetInstance(Frame& f) { return f.GetOrAddSingleton<BotInput>(); }
Match* Match::GetInstance(Frame& f) { return f.GetOrAddSingleton<Match>(); }
Stadium* Stadium::GetInstance(Frame& f) { return f.GetSingleton<Stadium>(); }

// The goal and the match hold their lists inline: they copy, stream and hash as their bytes.
static_assert(std::has_unique_object_representations_v<Goal>);
static_assert(std::has_unique_object_representations_v<Match>);
static_assert(std::has_unique_object_representations_v<BotInput>);
static_assert(std::has_unique_object_representations_v<CurveShotEffector>);

void Serialize(sim::StateStream& s, AIBlackboardComponent& c) {
  s.Serialize(c.Board);
  s.List<uint64_t>(c.Entries);
}
void Serialize(sim::StateStream& s, BTAgent& c) {
  s.Serialize(c.Tree);
  s.Serialize(c.Status);
  s.List<int32_t>(c.NodeStates);
}
void Serialize(sim::StateStream& s, CompoundBTAgent& c) { s.List<EntityRef>(c.Agents); }
void Serialize(sim::StateStream& s, GOAPAgent& c) { s.Serialize(c.Root); }
void Serialize(sim::StateStream& s, HFSMAgent& c) {
  s.Serialize(c.Root);
  s.Serialize(c.CurrentState);
}
void Serialize(sim::StateStream& s, UTAgent& c) { s.Serialize(c.Root); }

void Serialize(sim::StateStream& s, BotHelper& c) {
  s.Serialize(c.SelectedDisc);
  s.Serialize(c.IsBotTurn);
}
void Serialize(sim::StateStream& s, BotInput& c) {
  s.Serialize(c.Power);
  for (uint8_t& b : c.Unused) s.Serialize(b);
  s.Serialize(c.LaunchDirection);
}
void Serialize(sim::StateStream& s, CurveShotEffector& c) {
  s.Serialize(c.Active);
  s.Serialize(c.Enabled);
  Serialize(s, c.Config);
  Serialize(s, c.State);
}
void Serialize(sim::StateStream& s, CustomDragEffector& c) { Serialize(s, c.Config); }
void Serialize(sim::StateStream& s, Disc& c) {
  s.Serialize(c.CollisionPriority);
  s.Serialize(c.Index);
  s.Serialize(c.Player);
  s.Serialize(c.CurveShotActive);
}
void Serialize(sim::StateStream& s, FormationZone& c) {
  s.Serialize(c.Max);
  s.Serialize(c.Min);
}
void Serialize(sim::StateStream& s, Goal& c) {
  s.Serialize(c.Extents);
  SerializeArray(s, c.RelocationZones);
}
void Serialize(sim::StateStream& s, GoalTrigger& c) { s.Serialize(c.PlayerOwner); }
void Serialize(sim::StateStream& s, Match& c) {
  Serialize(s, c.InitData);
  s.Serialize(c.FormationSelectCountdownTicks);
  s.Serialize(c.StartCountdownTicks);
  s.Serialize(c.EndReason);
  s.Serialize(c.NextPhase);
  s.Serialize(c.Phase);
  s.Serialize(c.Winner);
  Serialize(s, c.GameplayRecords);
  Serialize(s, c.GameplayInfo);
  Serialize(s, c.RoundData);
  SerializeArray(s, c.Players);
  Serialize(s, c.TurnData);
}
void Serialize(sim::StateStream& s, SmoothTransition& c) {
  s.Serialize(c.OriginalLayer);
  s.Serialize(c.StartingFrame);
  s.Serialize(c.WasKinematic);
  s.Serialize(c.Duration);
  s.Serialize(c.From);
  s.Serialize(c.To);
}
void Serialize(sim::StateStream& s, Stadium& c) {
  s.Serialize(c.BallEntity);
  SerializeArray(s, c.Players);
}

// Hashes take the fields in ordinal order of their names.
int32_t HashField(const Ball&) { return 317; }
int32_t HashField(const BotHelper& c) { return ValueHash(331).Add(c.IsBotTurn).Add(c.SelectedDisc).Value(); }
int32_t HashField(const BotInput& c) { return ValueHash(337).Add(c.LaunchDirection).Add(c.Power).Value(); }
int32_t HashField(const CurveShotEffector& c) {
  return ValueHash(349).Add(c.Active).Add(c.Config).Add(c.Enabled).Add(c.State).Value();
}
int32_t HashField(const CustomDragEffector& c) { return ValueHash(353).Add(c.Config).Value(); }
int32_t HashField(const Disc& c) {
  return ValueHash(359).Add(c.CollisionPriority).Add(c.CurveShotActive).Add(c.Index).Add(c.Player).Value();
}
int32_t HashField(const FormationZone& c) { return ValueHash(367).Add(c.Max).Add(c.Min).Value(); }
int32_t HashField(const Goal& c) { return ValueHash(379).Add(c.Extents).Add(c.RelocationZones).Value(); }
int32_t HashField(const GoalTrigger& c) { return ValueHash(383).Add(c.PlayerOwner).Value(); }
int32_t HashField(const Grounded&) { return 389; }
int32_t HashField(const Match& c) {
  return ValueHash(401)
      .Add(c.EndReason)
      .Add(c.FormationSelectCountdownTicks)
      .Add(c.GameplayInfo)
      .Add(c.GameplayRecords)
      .Add(c.InitData)
      .Add(c.NextPhase)
      .Add(c.Phase)
      .Add(c.Players)
      .Add(c.RoundData)
      .Add(c.StartCountdownTicks)
      .Add(c.TurnData)
      .Add(c.Winner)
      .Value();
}
int32_t HashField(const SmoothTransition& c) {
  return ValueHash(409)
      .Add(c.Duration)
      .Add(c.From)
      .Add(c.OriginalLayer)
      .Add(c.StartingFrame)
      .Add(c.To)
      .Add(c.WasKinematic)
      .Value();
}
int32_t HashField(const Stadium& c) { return ValueHash(419).Add(c.BallEntity).Add(c.Players).Value(); }

void RegisterGameComponents(sim::ComponentRegistry& r) {
  using sim::ComponentFlags;
  using sim::StreamComponent;
  const ComponentFlags S = ComponentFlags::Singleton;
  r.Register<AIBlackboardComponent>("AIBlackboardComponent", ComponentFlags::None,
                                    &StreamComponent<AIBlackboardComponent>, &ClearBlackboard);
  r.Register<BTAgent>("BTAgent", ComponentFlags::None, &StreamComponent<BTAgent>, &ClearBTAgent);
  r.Register<Ball>("Ball");
  r.Register<BotHelper>("BotHelper", S, &StreamComponent<BotHelper>);
  r.Register<BotInput>("BotInput", S, &StreamComponent<BotInput>);
  r.Register<CompoundBTAgent>("CompoundBTAgent", ComponentFlags::None, &StreamComponent<CompoundBTAgent>,
                              &ClearCompoundBTAgent);
  r.Register<CurveShotEffector>("CurveShotEffector", ComponentFlags::None, &StreamComponent<CurveShotEffector>);
  r.Register<CustomDragEffector>("CustomDragEffector", ComponentFlags::None, &StreamComponent<CustomDragEffector>);
  r.Register<Disc>("Disc", ComponentFlags::None, &StreamComponent<Disc>);
  r.Register<FormationZone>("FormationZone", ComponentFlags::None, &StreamComponent<FormationZone>);
  r.Register<GOAPAgent>("GOAPAgent", ComponentFlags::None, &StreamComponent<GOAPAgent>);
  r.Register<Goal>("Goal", ComponentFlags::None, &StreamComponent<Goal>);
  r.Register<GoalTrigger>("GoalTrigger", ComponentFlags::None, &StreamComponent<GoalTrigger>);
  r.Register<Grounded>("Grounded");
  r.Register<HFSMAgent>("HFSMAgent", ComponentFlags::None, &StreamComponent<HFSMAgent>);
  r.Register<Match>("Match", S, &StreamComponent<Match>);
  r.Register<SmoothTransition>("SmoothTransition", ComponentFlags::None, &StreamComponent<SmoothTransition>);
  r.Register<Stadium>("Stadium", S, &StreamComponent<Stadium>);
  r.Register<UTAgent>("UTAgent", ComponentFlags::None, &StreamComponent<UTAgent>);
}
