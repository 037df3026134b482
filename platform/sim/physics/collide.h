#pragma once
// Narrow phase: a circle (every body is one) against any shape, and plain
// overlap tests between shapes for queries.

#include "platform/sim/physics/shape.h"

namespace sim::physics {

struct Manifold {
  FixedVector2 Normal;  // unit vector from the circle toward the other shape
  FixedVector2 Point;   // the contact point on the other shape's surface
  Fixed Separation;     // gap between the surfaces, negative while they overlap
};

// Fills `out` and returns true when the circle and the shape are no farther
// apart than maxSeparation; returns false (and leaves `out` alone) otherwise.
bool CollideCircle(FixedVector2 centre, Fixed radius, const Shape& other, Fixed maxSeparation, Manifold& out);

// True when the two shapes overlap (touching surfaces do not count).
bool ShapesOverlap(const Shape& a, const Shape& b);

}  // namespace sim::physics
