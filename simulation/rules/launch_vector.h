#pragma once
// How a player's aim becomes the impulse of a shot.

#include <cstdint>

#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"

namespace rules {

inline constexpr int kMaxLaunchPower = 25;
// pi/180 in raw units: whole degrees become radians as angle * 1143 raw.
inline constexpr int64_t kDegreeRaw = 1143;

// The unit direction of `angle` degrees counter-clockwise from +x, times the
// clamped power. Logs the direction and the result at debug level.
sim::FixedVector2 LaunchVector(uint16_t angle, uint16_t power);

}  // namespace rules
