#pragma once
// The simulation settings asset: the engine's settings and the game's fixed tuning.

#include <cstdint>

#include "platform/sim/simulation_context.h"
#include "simulation/state/sim_types.h"

class SimulationConfig : public sim::SimulationConfigBase {
 public:
  Fixed RoundSetupDuration = Fixed::Half;
  Fixed FormationTransition = Fixed::Half;
  Fixed DiscRelocationDuration = Fixed::Half;
  Fixed DiscLaunchPower = Fixed::FromInt(50);
  int32_t SmoothTransitionLayer = 13;
  Fixed GoalCelibrationDuration = Fixed::FromInt(4);
  Fixed FoulUIAnimationDuration = Fixed::FromRaw(68812);
  uint32_t GoalRelocationObstructionLayers = 0;  // layer mask
};

// The frame's SimulationConfig (null when the match runs with the engine's bare settings).
inline const SimulationConfig* GetSimulationConfig(const Frame& f) {
  return dynamic_cast<const SimulationConfig*>(f.SimulationConfig());
}
