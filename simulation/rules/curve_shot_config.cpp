/*
 * Loads the ball-wall curve settings and brings them into the range the force calculation needs.
 * The reader falls back to the member defaults for absent numbers, and Loaded then corrects values
 * that later serve as divisors.
 */
#include "simulation/rules/curve_shot_config.h"

#include <algorithm>
#include <memory>

#include "platform/sim/assets/asset_loader.h"

using sim::Fixed;

std::string CurveShotConfigBallWall::Loaded() {
  // ApplyEffect divides the tick count by this, so it must be at least 1.
  ReferenceTickCount = std::max(1, ReferenceTickCount);
  SpeedFactorMinRef = sim::fmath::Max(Fixed::Zero, SpeedFactorMinRef);
  // Needs the minimum already clamped above. It keeps the span between the two speeds positive,
  // since ForceMultiplierFor divides by it: with both at raw 327680 the maximum becomes 327745.
  SpeedFactorMaxRef = sim::fmath::Max(SpeedFactorMinRef + Fixed::FromRaw(65), SpeedFactorMaxRef);
  return {};
}

void RegisterCurveShotConfig(sim::AssetLoader& loader) {
  loader.RegisterAsset(std::string(CurveShotConfigBallWall::kTypeName), [](const sim::FieldReader& f) {
    auto out = std::make_shared<CurveShotConfigBallWall>();
    out->ActivationDistanceToWall = f.FixedRaw("ActivationDistanceToWall", out->ActivationDistanceToWall);
    out->ResetTicksOnWallCollision = f.Bool("ResetTicksOnWallCollision", false);
    out->EffectCurve = f.Curve("EffectCurve");
    out->ReferenceTickCount = f.Int32("ReferenceTickCount", out->ReferenceTickCount);
    out->TickRateOffset = f.FixedRaw("TickRateOffset", out->TickRateOffset);
    out->ForceBaseMagnitude = f.FixedRaw("ForceBaseMagnitude", out->ForceBaseMagnitude);
    out->AngleFactorCurve = f.Curve("AngleFactorCurve");
    out->SpeedFactorCurve = f.Curve("SpeedFactorCurve");
    out->SpeedFactorMinRef = f.FixedRaw("SpeedFactorMinRef", out->SpeedFactorMinRef);
    out->SpeedFactorMaxRef = f.FixedRaw("SpeedFactorMaxRef", out->SpeedFactorMaxRef);
    out->ForceDecreasingRate = f.FixedRaw("ForceDecreasingRate", out->ForceDecreasingRate);
    out->GizmosOptions = f.Int32("GizmosOptions", 0);
    return out;
  });
}
