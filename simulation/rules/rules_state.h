#pragma once
// Rule state that the systems would otherwise keep in their own objects: kept
// in a singleton component so that copies, snapshots and rollback of a frame
// carry it too.

#include "platform/sim/component_registry.h"
#include "platform/sim/state_stream.h"
#include "simulation/state/sim_types.h"

struct RulesState {
  Fixed PhaseUpdateTime;      // seconds since the last periodic phase event
  int32_t GameplayPhase = 0;  // the mode's sub-phase last announced
  Bool32 HandlingGoalScored;  // a goal was seen during this launch
};

void Serialize(sim::StateStream& s, RulesState& r);

namespace rules {
RulesState& GetRulesState(Frame& f);
// The game's components, then the rules' own state.
void RegisterRulesComponents(sim::ComponentRegistry& registry);
}  // namespace rules
