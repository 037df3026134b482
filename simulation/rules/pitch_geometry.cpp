/*
 * Tests a circle against an axis-aligned box and supplies five fixed kick positions in raw fixed
 * point, where 65536 is 1.
 */
#include "simulation/rules/pitch_geometry.h"

namespace rules {

bool IsInsideBox(sim::FixedVector2 centre, sim::FixedVector2 extents, sim::FixedVector2 position, sim::Fixed radius) {
  // Shrinking the box by the radius reduces the test to a point: half-width 5 and radius 1 let the
  // centre stray 4. A radius above a half-size makes that range empty, so the answer is false.
  const sim::FixedVector2 half{extents.X - radius, extents.Y - radius};
  return centre.X - half.X <= position.X && position.X <= centre.X + half.X && centre.Y - half.Y <= position.Y &&
         position.Y <= centre.Y + half.Y;
}

std::array<sim::FixedVector2, 5> KickFormationPositions() {
  // 0.33 and 0.66 come from single-precision constants scaled and truncated.
  return {sim::FixedVector2::FromRaw(32768, 32768), sim::FixedVector2::FromRaw(0, 0),
          sim::FixedVector2::FromRaw(0, 21626), sim::FixedVector2::FromRaw(0, 43253),
          sim::FixedVector2::FromRaw(0, 65536)};
}

}  // namespace rules
