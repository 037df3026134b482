/*
 * Tests a height against a band and a circle against the places taken in a pass, and walks a grid
 * of candidates until the caller's check lets one through.
 */
#include "simulation/rules/relocation_search.h"

namespace rules {

bool IsInsideYRange(FixedVector2 yRange, Fixed y) {
  const Fixed lower = yRange.X;
  const Fixed upper = yRange.Y;
  const bool aboveLower = lower.Raw < 0 ? y >= lower : y > lower;
  const bool belowUpper = upper.Raw > 0 ? y <= upper : y < upper;
  return aboveLower && belowUpper;
}

bool RelocationPass::IsTaken(FixedVector2 centre, Fixed radius) const {
  for (const TakenPlace& place : taken_) {
    // Squared lengths avoid a root. Two radii of 0.5 reach 1, so centres exactly 1 apart do not
    // overlap.
    const Fixed reach = place.Radius + radius;
    if ((place.Centre - centre).SqrMagnitude() < reach * reach) return true;
  }
  return false;
}

bool SearchRelocationPoint(int32_t depth, std::span<const FixedVector2> rowOrigins, Fixed direction,
                           const std::function<bool(FixedVector2)>& obstructed, FixedVector2& point) {
  for (int32_t i = 0; i < depth; ++i) {
    for (const FixedVector2 origin : rowOrigins) {
      // The direction carries both sign and step length: from x = 5, a direction of -1.5 gives 5,
      // 3.5, 2.
      const FixedVector2 candidate{origin.X + direction * int64_t{i}, origin.Y};
      if (!obstructed(candidate)) {
        point = candidate;
        return true;
      }
    }
  }
  point = FixedVector2::Zero;
  return false;
}

}  // namespace rules
