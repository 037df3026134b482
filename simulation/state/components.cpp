/*
 * Gives the singleton components their accessors, streams the add-on's components by hand, and
 * enters the component types into the registry. Registration ties the pieces together: each entry
 * pairs a type with its streaming function, and a type holding a ListRef also gets a hook from the
 * top of this file. The registered order sets each type's index.
 */
#include "simulation/state/components.h"

#include <type_traits>

namespace {

// Registered as the removal hook. Resetting Entries to an empty ListRef makes the component let go
// of its list; Board is a plain reference and stays as it is.
void ClearBlackboard(Frame&, EntityRef, void* c) { static_cast<AIBlackboardComponent*>(c)->Entries = {}; }
void ClearBTAgent(Frame&, EntityRef, void* c) { static_cast<BTAgent*>(c)->NodeStates = {}; }
void ClearCompoundBTAgent(Frame&, EntityRef, void* c) { static_cast<CompoundBTAgent*>(c)->Agents = {}; }
}  // namespace

BotHelper* BotHelper::GetInstance(Frame& f) { return f.GetOrAddSingleton<BotHelper>(); }
BotInput* BotInput::GetInstance(Frame& f) { return f.GetOrAddSingleton<BotInput>(); }
Match* Match::GetInstance(Frame& f) { return f.GetOrAddSingleton<Match>(); }
// Unlike the three accessors above, this looks up without adding, so callers must handle null.
Stadium* Stadium::GetInstance(Frame& f) { return f.GetSingleton<Stadium>(); }

// The goal and the match hold their lists inline: they copy, stream and hash as their bytes.
static_assert(std::has_unique_object_representations_v<Goal>);
// Padding bytes have no defined value, so two equal matches could hash differently. A new field
// that leaves a gap stops the build here.
static_assert(std::has_unique_object_representations_v<Match>);
static_assert(std::has_unique_object_representations_v<BotInput>);
static_assert(std::has_unique_object_representations_v<CurveShotEffector>);

// The order of these calls is the stream format, and the element type given to List must match
// what the list holds.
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

// Inserting or moving a line shifts the index of each type after it, so the order has to be the
// same wherever state is exchanged.
void RegisterGameComponents(sim::ComponentRegistry& r) {
  using sim::ComponentFlags;
  using sim::StreamComponent;
  const ComponentFlags S = ComponentFlags::Singleton;
  r.Register<AIBlackboardComponent>("AIBlackboardComponent", ComponentFlags::None,
                                    &StreamComponent<AIBlackboardComponent>, &ClearBlackboard);
  r.Register<BTAgent>("BTAgent", ComponentFlags::None, &StreamComponent<BTAgent>, &ClearBTAgent);
  // Ball has no fields, so it is registered without a streaming function.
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
