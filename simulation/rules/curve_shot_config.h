#pragma once
// The curve-shot settings: how strongly and for how long a ball struck near a
// wall by a curve-shot disc is bent. The ball-wall kind is the only one.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sim/assets.h"
#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/curve.h"

namespace sim {
class AssetLoader;
}

class CurveShotConfig : public sim::AssetBase, public sim::LoadableAsset {};

class CurveShotConfigBallWall : public CurveShotConfig {
 public:
  static constexpr std::string_view kTypeName = "CurveShotConfigBallWall";
  std::string_view TypeName() const override { return kTypeName; }
  std::string Loaded() override;

  sim::Fixed ActivationDistanceToWall = sim::Fixed::One;
  bool ResetTicksOnWallCollision = false;
  sim::FixedCurve EffectCurve;
  int32_t ReferenceTickCount = 25;
  sim::Fixed TickRateOffset;
  sim::Fixed ForceBaseMagnitude = sim::Fixed::FromRaw(327680);
  sim::FixedCurve AngleFactorCurve;
  sim::FixedCurve SpeedFactorCurve;
  sim::Fixed SpeedFactorMinRef = sim::Fixed::FromRaw(327680);
  sim::Fixed SpeedFactorMaxRef = sim::Fixed::FromRaw(1310720);
  sim::Fixed ForceDecreasingRate = sim::Fixed::One;
  int32_t GizmosOptions = 0;  // debug drawing only
};

void RegisterCurveShotConfig(sim::AssetLoader& loader);
