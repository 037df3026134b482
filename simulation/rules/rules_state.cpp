/*
 * Streams the rules' singleton state and registers the component types that the rules need in a
 * frame.
 */
#include "simulation/rules/rules_state.h"

#include "platform/sim/bt/behaviour_tree.h"
#include "simulation/rules/kick_mode_systems.h"
#include "simulation/state/components.h"

// The order of these calls is the order in the stream, and a field left out here is not carried by
// it.
void Serialize(sim::StateStream& s, RulesState& r) {
  s.Serialize(r.PhaseUpdateTime);
  s.Serialize(r.GameplayPhase);
  s.Serialize(r.HandlingGoalScored);
}

namespace rules {

// Adds the singleton on first use, so callers need not create it.
RulesState& GetRulesState(Frame& f) { return *f.GetOrAddSingleton<RulesState>(); }

void RegisterRulesComponents(sim::ComponentRegistry& registry) {
  RegisterGameComponents(registry);
  registry.Register<RulesState>("RulesState", sim::ComponentFlags::Singleton, &sim::StreamComponent<RulesState>);
  registry.Register<KickState>("KickState", sim::ComponentFlags::Singleton, &sim::StreamComponent<KickState>);
  registry.Register<sim::bt::BTAgent>("BehaviourTreeAgent", sim::ComponentFlags::None, &sim::StreamComponent<sim::bt::BTAgent>);
}

}  // namespace rules
