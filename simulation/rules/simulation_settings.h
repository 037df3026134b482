#pragma once
// The simulation settings as the stadium ships them: the game's settings
// record with the physics layers of the stadium (names and collisions).

#include <string_view>

#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/assets/physics_layers.h"
#include "simulation/state/simulation_config.h"

namespace sim {
class AssetLoader;
}

class SimulationSettingsAsset : public SimulationConfig, public sim::LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "SimulationConfig";
  std::string_view TypeName() const override { return kTypeName; }

  sim::PhysicsLayerSettings Layers;
};

// The frame's physics layers; null when the settings carry none.
const sim::PhysicsLayerSettings* GetPhysicsLayers(const Frame& f);

void RegisterSimulationSettings(sim::AssetLoader& loader);
