// The narrow phase and the overlap tests behind the queries.

#include "platform/sim/physics/collide.h"

#include <gtest/gtest.h>

#include "platform/sim/physics/test_util.h"

namespace sim::physics {
namespace {

using testing::At;
using testing::Frac;

// Results are compared exactly, without tolerance, so a change in rounding or in the order of
// operations in the collision code can fail these cases. The overlapping circles, for example,
// expect 1 - 1/2 - 1 = -1/2.
TEST(CollideCircleTest, GapNormalAndPointAgainstEveryShape) {
  struct Case {
    const char* what;
    FixedVector2 centre;
    Shape other;
    Fixed separation;
    FixedVector2 normal;
    FixedVector2 point;
  };
  const Fixed r = Fixed::Half;
  // The inside-box case spells its gap out as a sum, so whatever rounding Frac applies to 9/10
  // appears on both sides of the comparison.
  const Case cases[] = {
      {"circle apart", {}, Shape::Circle(At(2, 0), Fixed::One), Frac(1, 2), FixedVector2::Right, At(1, 0)},
      {"circle overlapping", {}, Shape::Circle(At(0, 1), Fixed::One), -Frac(1, 2), FixedVector2::Up, {}},
      {"box face", {}, Shape::Box(At(0, 2), At(3, 1)), Frac(1, 2), FixedVector2::Up, At(0, 1)},
      {"box corner", {}, Shape::Box(At(3, 4), At(3, 4)), -Frac(1, 2), {}, {}},
      {"centre inside box leaves by nearest face", {Frac(9, 10), {}}, Shape::Box({}, At(1, 5)),
       -((Fixed::One - Frac(9, 10)) + Frac(1, 2)), -FixedVector2::Right, At(1, 0)},
      {"segment middle", {}, Shape::Segment(At(-5, -1), At(5, -1)), Frac(1, 2), -FixedVector2::Up, At(0, -1)},
      {"segment end", {}, Shape::Segment(At(3, 0), At(9, 0)), Frac(5, 2), FixedVector2::Right, At(3, 0)},
      {"thick segment", {}, Shape::Segment(At(-1, 1), At(1, 1), Frac(1, 4)), Frac(1, 4), FixedVector2::Up,
       {Fixed::Zero, Frac(3, 4)}},
  };
  for (const Case& c : cases) {
    Manifold m;
    // The limit of 3 exceeds the largest gap in the table, 5/2. A miss has to end the test here,
    // since the manifold would hold nothing to compare.
    ASSERT_TRUE(CollideCircle(c.centre, r, c.other, Fixed::FromInt(3), m)) << c.what;
    // That box has its corner exactly at the circle's centre, so the left and bottom faces tie at
    // depth zero and the normal would depend on which is tried first.
    if (c.normal.IsZero()) {  // corner: only the gap is checked
      EXPECT_LT(m.Separation, Fixed::Zero) << c.what;
      continue;
    }
    EXPECT_EQ(m.Separation, c.separation) << c.what;
    EXPECT_EQ(m.Normal, c.normal) << c.what;
    EXPECT_EQ(m.Point, c.point) << c.what;
  }
}

// The box's lower face is at y = 2 and the circle's top at 1/2, a gap of 3/2: beyond a limit of 1,
// within a limit of 2.
TEST(CollideCircleTest, NothingBeyondTheMaximumGap) {
  Manifold m;
  EXPECT_FALSE(CollideCircle({}, Fixed::Half, Shape::Box(At(0, 3), At(5, 1)), Fixed::One, m));
  EXPECT_TRUE(CollideCircle({}, Fixed::Half, Shape::Box(At(0, 3), At(5, 1)), Fixed::FromInt(2), m));
}

TEST(ShapesOverlapTest, TouchingIsNotOverlapping) {
  struct Case {
    const char* what;
    Shape a;
    Shape b;
    bool overlap;
  };
  // The touching circles have centres 2 apart and radii adding up to 2, which the one-unit
  // negative gap turns into a miss. The thick segment runs at y = 2 but reaches down to y = 0,
  // below the box's top at 1.
  const Case cases[] = {
      {"circles apart", Shape::Circle({}, Fixed::One), Shape::Circle(At(3, 0), Fixed::One), false},
      {"circles touching", Shape::Circle({}, Fixed::One), Shape::Circle(At(2, 0), Fixed::One), false},
      {"circles overlapping", Shape::Circle({}, Fixed::One), Shape::Circle(At(1, 1), Fixed::One), true},
      {"boxes sharing an edge", Shape::Box({}, At(1, 1)), Shape::Box(At(2, 0), At(1, 1)), false},
      {"boxes overlapping", Shape::Box({}, At(1, 1)), Shape::Box(At(1, 1), At(1, 1)), true},
      {"box and circle", Shape::Box({}, At(1, 1)), Shape::Circle(At(2, 0), Fixed::Half), false},
      {"box and circle overlapping", Shape::Box({}, At(1, 1)), Shape::Circle(At(1, 1), Fixed::Half), true},
      {"segment through box", Shape::Segment(At(-5, 0), At(5, 0)), Shape::Box({}, At(1, 1)), true},
      {"segment inside box", Shape::Segment({}, At(0, 1)), Shape::Box({}, At(2, 2)), true},
      {"segment past box", Shape::Segment(At(-5, 3), At(5, 3)), Shape::Box({}, At(1, 1)), false},
      {"thick segment reaching box", Shape::Segment(At(-5, 2), At(5, 2), Fixed::FromInt(2)), Shape::Box({}, At(1, 1)),
       true},
      {"crossing segments", Shape::Segment(At(-1, -1), At(1, 1)), Shape::Segment(At(-1, 1), At(1, -1)), true},
      {"parallel segments", Shape::Segment(At(-1, 0), At(1, 0)), Shape::Segment(At(-1, 1), At(1, 1)), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.what;
    // Dispatch depends on argument order, so swapping sends mixed pairs through the other branch;
    // the answer must not change.
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

// The offsets come from the 3-4-5 triangle, so the expected radii are whole numbers: the shifted
// circle gives 5 + 1, the segment max(3, 4) + 1.
TEST(ShapeTest, BoundingRadiusHoldsTheShape) {
  EXPECT_EQ(Shape::Circle({}, Frac(9, 20)).BoundingRadius(), Frac(9, 20));
  EXPECT_EQ(Shape::Circle(At(3, 4), Fixed::One).BoundingRadius(), Fixed::FromInt(6));
  EXPECT_EQ(Shape::Box({}, At(3, 4)).BoundingRadius(), Fixed::FromInt(5));
  EXPECT_EQ(Shape::Segment(At(-3, 0), At(0, 4), Fixed::One).BoundingRadius(), Fixed::FromInt(5));
}

}  // namespace
}  // namespace sim::physics
