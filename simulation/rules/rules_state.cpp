#include "simulation/rules/rules_state.h"

#include "simulation/state/components.h"

void Serialize(sim::StateStream& s, RulesState& r) {
  s.Serialize(r.PhaseUpdateTime);
  s.Serialize(r.GameplayPhase);
  s.Serialize(r.HandlingGoalScored);
}

namespace rules {

RulesState& GetRulesState(Frame& f) { return *f.GetOrAddSingleton<RulesState>(); }

void RegisterRulesComponents(sim::ComponentRegistry& registry) {
  RegisterGameComponents(registry);
  registry.Register<RulesState>("RulesState", sim::ComponentFlags::Singleton, &sim::StreamComponent<RulesState>);
}

}  // namespace rules
