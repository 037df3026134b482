#pragma once
// The game's own drag on discs and ball: each step the larger of a
// speed-dependent drag and a minimum deceleration comes off the linear and the
// angular velocity, so every moving piece stops in a bounded time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sim/assets.h"
#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/curve.h"
#include "platform/sim/fixed_vector.h"

namespace sim {
class AssetLoader;
class Frame;
namespace physics {
class World;
struct BodyId;
}  // namespace physics
}  // namespace sim

enum ApplyMode : int32_t { kApplyLinear = 1, kApplyAngular = 2 };

struct DragSettings {
  sim::FixedCurve NormalizedDragCurve;  // drag factor by speed / SpeedReference
  sim::Fixed SpeedReference = sim::Fixed::FromInt(6);
  sim::Fixed DragMultiplier = sim::Fixed::FromInt(3);  // per second
  sim::Fixed MinSpeedCorrection = sim::Fixed::FromInt(3);  // speed units per second

  // The part of a speed taken off in one step of dt seconds, 0 to 1.
  sim::Fixed StepFraction(sim::Fixed speed, sim::Fixed dt) const;
};

class CustomDragConfig : public sim::AssetBase, public sim::LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "CustomDragConfig";
  std::string_view TypeName() const override { return kTypeName; }
  std::string Loaded() override;

  // Sets the body's own drag to 0 for the modes this config takes over.
  void OnAdded(sim::Frame& f, sim::EntityRef entity) const;
  // One step of drag on the entity's body.
  void ApplyDrag(sim::Frame& f, sim::EntityRef entity, std::optional<int32_t> modeOverride = std::nullopt) const;
  // The same on a body already found.
  void ApplyDrag(sim::physics::World& world, sim::physics::BodyId id, sim::Fixed dt) const;

  // The velocities after one step of drag.
  sim::FixedVector2 DragLinear(sim::FixedVector2 velocity, sim::Fixed dt) const;
  sim::Fixed DragAngular(sim::Fixed angularVelocity, sim::Fixed dt) const;

  int32_t Mode = kApplyLinear | kApplyAngular;
  bool ResetBodyDragOnAdded = true;
  DragSettings LinearSettings;
  DragSettings AngularSettings;

 private:
  void Apply(sim::physics::World& world, sim::physics::BodyId id, sim::Fixed dt, int32_t mode) const;
};

void RegisterCustomDragConfig(sim::AssetLoader& loader);
