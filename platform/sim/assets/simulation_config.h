#pragma once
// The simulation settings asset: the engine's settings (entity store, physics
// layers) and the game's fixed tuning values that do not change from match to
// match.

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/simulation_context.h"
#include "platform/sim/fixed.h"

namespace sim {

inline constexpr int kPhysicsLayerCount = 32;

struct PhysicsLayerSettings {
  // Layer names by index; an empty name is an unnamed layer.
  std::array<std::string, kPhysicsLayerCount> Names;
  // Bit j of Collides[i]: layer i collides with layer j. Pairs not listed in
  // the asset do not collide.
  std::array<uint32_t, kPhysicsLayerCount> Collides{};

  // The layer with this name, or -1.
  int32_t Find(std::string_view name) const;
};

class SimulationConfig : public SimulationConfigBase, public LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "SimulationConfig";
  std::string_view TypeName() const override { return kTypeName; }

  PhysicsLayerSettings Layers;

  // The game's values; the defaults are those of a new asset.
  Fixed RoundSetupDuration = Fixed::FromRaw(32768);
  Fixed FormationTransition = Fixed::FromRaw(32768);
  Fixed DiscRelocationDuration = Fixed::FromRaw(32768);
  Fixed DiscLaunchPower = Fixed::FromRaw(3276800);
  int32_t SmoothTransitionLayer = 13;
  Fixed GoalCelibrationDuration = Fixed::FromRaw(262144);
  Fixed FoulUIAnimationDuration = Fixed::FromRaw(68812);
  uint32_t GoalRelocationObstructionLayers = 0;
};

class FieldReader;
std::shared_ptr<AssetBase> ReadSimulationConfig(const FieldReader& fields);

}  // namespace sim
