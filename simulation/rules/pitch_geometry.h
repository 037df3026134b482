#pragma once
// Testing a circle against a goal box, and the kickers' built-in set-up.

#include <array>

#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"

namespace rules {

// Whether a circle of `radius` at `position` lies inside the box of half-size
// `extents` around `centre`, bounds included.
bool IsInsideBox(sim::FixedVector2 centre, sim::FixedVector2 extents, sim::FixedVector2 position, sim::Fixed radius);

// The kicker's built-in set-up of the penalty and knockout kicks: disc 0 in the
// middle of the zone, the other four along its minimum-x edge.
std::array<sim::FixedVector2, 5> KickFormationPositions();

}  // namespace rules
