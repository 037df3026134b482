#pragma once
// Putting discs that end a turn inside a goal back in front of it: each goal's
// five relocation zones serve a band of heights and offer rows of places; the
// first free place of the first zone whose band holds the disc wins.

#include "platform/sim/physics/shape.h"
#include "simulation/rules/relocation_search.h"
#include "simulation/state/components.h"

namespace rules {

bool IsInsideYRange(const GoalRelocationZone& zone, Fixed y);

// The first place of the zone where `shape` (centred on the origin) overlaps
// nothing on the obstruction layers - static, kinematic, dynamic or trigger -
// and no place taken earlier in `pass`. Writes (0, 0) and gives false when
// every place is taken, the zone has no rows or its depth is 0 or less.
bool TryFindUnobstructedRelocationPoint(Frame& f, const GoalRelocationZone& zone, const sim::physics::Shape& shape,
                                        FixedVector2& relocationPoint, const RelocationPass* pass = nullptr);

// The turn end's move for one disc: if its position lies in a goal box, it
// glides over DiscRelocationDuration to the first free place of that goal's
// zones (in zone order, skipping zones whose band does not hold its height),
// and the place is taken for the rest of the pass. False when the disc is in
// no goal or no place is free, and it then stays where it is.
bool RelocateDiscInGoal(Frame& f, RelocationPass& pass, EntityRef disc);

}  // namespace rules
