/*
 * Rotates the +x axis by the aim angle and scales the unit vector by the power; 90 degrees becomes
 * 102870 raw, and a power of 40 acts as 25.
 */
#include "simulation/rules/launch_vector.h"

#include <algorithm>

#include "platform/log/log.h"

namespace rules {

sim::FixedVector2 LaunchVector(uint16_t angle, uint16_t power) {
  const sim::Fixed radians = sim::Fixed::FromRaw(int64_t{angle} * kDegreeRaw);
  const sim::FixedVector2 direction = sim::FixedVector2::Right.Rotate(radians);
  const sim::FixedVector2 result = direction.Normalized() * int64_t{std::min<int>(power, kMaxLaunchPower)};
  dflog::Debug("Launching Direction direction=" + direction.ToString() + ", result=" + result.ToString());
  return result;
}

}  // namespace rules
