#pragma once
// The rules of a match as the fixed list of systems the engine runs each step.
// The order is part of the rules: it decides when each system starts, when its
// update runs and in which order it hears a signal.

#include <memory>
#include <vector>

#include "platform/sim/system.h"

class RuntimeConfig;
class SimulationConfig;

struct SystemSetup {
  // The 18 top-level systems; the three groups hold their children in order.
  // Neither argument is read: every match runs the same list.
  static std::vector<std::unique_ptr<sim::SystemBase>> CreateSystems(const RuntimeConfig* gameConfig,
                                                                     const SimulationConfig* simulationConfig);
};
