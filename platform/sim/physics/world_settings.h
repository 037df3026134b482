#pragma once
// Tuning of the solver and of sleep; part of the world's state.

#include <cstdint>

#include "platform/sim/fixed.h"

namespace sim::physics {

struct WorldSettings {
  // A body sleeps after SleepSteps steps in a row below both speeds.
  Fixed SleepSpeed = Fixed::FromFraction(1, 20);
  Fixed SleepAngularSpeed = Fixed::FromFraction(1, 20);
  int32_t SleepSteps = 15;
  // Substeps are chosen so that no body moves more than half its radius in
  // one; this caps their number.
  int32_t MaxSubsteps = 32;
  int32_t VelocityIterations = 4;
  int32_t Reserved = 0;
  // Speeds are clamped here, so that MaxSubsteps always suffices.
  Fixed MaxSpeed = Fixed::FromInt(100);
  // Approach speeds below this do not bounce.
  Fixed RestitutionThreshold = Fixed::Half;
  // Overlap left uncorrected, and the part of the rest corrected per substep.
  Fixed PositionSlop = Fixed::FromFraction(1, 200);
  Fixed PositionCorrection = Fixed::FromFraction(4, 5);
  // Pairs stay touching until this far apart, so resting contacts do not
  // begin again every step.
  Fixed ContactHysteresis = Fixed::FromFraction(1, 100);
};

}  // namespace sim::physics
