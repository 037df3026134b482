#pragma once
// Collider shapes. Boxes are axis-aligned: every wall, net and trigger of the
// stadium is, and queries are made with rotation 0.

#include <cstdint>

#include "platform/sim/fixed_vector.h"

namespace sim::physics {

enum class ShapeType : int32_t { Circle = 0, Box = 1, Segment = 2 };

struct Shape {
  ShapeType Type = ShapeType::Circle;
  int32_t Reserved = 0;  // keeps the record free of padding
  FixedVector2 A;        // circle or box centre, segment start
  FixedVector2 B;        // box half extents, segment end
  Fixed Radius;          // circle radius, segment thickness (half width); 0 for boxes

  static constexpr Shape Circle(FixedVector2 centre, Fixed radius) {
    return {ShapeType::Circle, 0, centre, {}, radius};
  }
  static constexpr Shape Box(FixedVector2 centre, FixedVector2 halfExtents) {
    return {ShapeType::Box, 0, centre, halfExtents, {}};
  }
  static constexpr Shape Segment(FixedVector2 a, FixedVector2 b, Fixed radius = {}) {
    return {ShapeType::Segment, 0, a, b, radius};
  }
  // The same shape moved by an offset.
  Shape Translated(FixedVector2 by) const;
  // Radius of a circle about the origin (0, 0) that holds the whole shape.
  Fixed BoundingRadius() const;
};

struct Aabb {
  FixedVector2 Min;
  FixedVector2 Max;

  constexpr bool Overlaps(const Aabb& o) const {
    return Min.X <= o.Max.X && o.Min.X <= Max.X && Min.Y <= o.Max.Y && o.Min.Y <= Max.Y;
  }
};

Aabb BoundsOf(const Shape& shape);

}  // namespace sim::physics
