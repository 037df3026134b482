// Overlap queries: the wall test of the curve shot and the free-place test
// of relocation.

#include <gtest/gtest.h>

#include "platform/sim/physics/sample_stadium.h"
#include "platform/sim/physics/test_util.h"

namespace sim::physics {
namespace {

using testing::At;
using testing::Frac;

class QueryTest : public ::testing::Test {
 protected:
  // Build fills world while stadium is being initialised, so world must stay declared before
  // stadium: members are constructed in declaration order.
  QueryTest() : stadium(sample::Build(world)) {}
  World world;
  sample::Stadium stadium;
};

TEST_F(QueryTest, ACircleFindsTheWallsOnlyOnTheirLayer) {
  const uint32_t boarder = world.Layers().MaskOf({"Boarder"});
  const FixedVector2 nearTop{Fixed::Zero, Frac(9, 2)};
  std::array<QueryHit, 4> hits;
  // The top wall's inner face is at y = 5. From 4.5 a radius of 1 reaches 5.5 and touches it,
  // while 1/4 reaches just 4.75.
  ASSERT_EQ(world.OverlapCircleStatics(nearTop, Fixed::One, boarder, hits), 1);
  EXPECT_EQ(world.GetStatic(hits[0].Index).NameView(), "SideWallTop");
  EXPECT_EQ(world.OverlapCircleStatics(nearTop, Frac(1, 4), boarder), 0);
  EXPECT_EQ(world.OverlapCircleStatics(nearTop, Fixed::One, world.Layers().MaskOf({"Goal", "Disc"})), 0);
  // Inside a goal: the trigger is no wall.
  EXPECT_EQ(world.OverlapCircleStatics(At(10, 0), Frac(1, 10), UINT32_MAX), 0);
}

TEST_F(QueryTest, AShapeAtAPointCountsEveryKindOfCollider) {
  BodyDesc k = testing::KinematicDisc(50, At(-8, 3));
  k.Layer = sample::kDiscLayer;
  world.AddBody(k);
  const Shape disc = Shape::Circle({}, sample::kDiscRadius);
  struct Case {
    const char* what;
    FixedVector2 at;
    QueryFilter filter;
    int count;
  };
  const uint32_t pieces = LayerBit(sample::kDiscLayer) | LayerBit(sample::kBallLayer);
  // Counts follow from the stadium's measures. At x = 10.1 a disc of radius 0.45 spans 9.65 to
  // 10.55 and meets the trigger (9.6 to 10.2) and the back net (10.2 to 10.4). At (9, 1.5) it
  // meets the post, the end wall 0.2 away and the side net 0.1 away, but not the trigger, about
  // 0.61 away.
  const Case cases[] = {
      {"open pitch", At(0, 3), {}, 0},
      {"on the ball", {Frac(1, 2), {}}, {}, 1},
      {"on the ball, discs only", {Frac(1, 2), {}}, {LayerBit(sample::kDiscLayer), kQueryAll}, 0},
      {"on a dynamic disc", At(-5, 2), {pieces, kQueryAll}, 1},
      {"dynamic ones not asked", At(-5, 2), {pieces, kQueryStatic | kQueryKinematic | kQueryTrigger}, 0},
      {"on the kinematic disc", At(-8, 3), {pieces, kQueryKinematic}, 1},
      {"in the goal: trigger and back net", {Frac(101, 10), {}}, {}, 2},
      {"in the goal, triggers only", {Frac(101, 10), {}}, {UINT32_MAX, kQueryTrigger}, 1},
      {"in the goal, pieces' layers", {Frac(101, 10), {}}, {pieces, kQueryAll}, 0},
      {"on a post", {Fixed::FromInt(9), Frac(3, 2)}, {}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(world.Overlap(disc, c.at, c.filter), c.count) << c.what;
}

TEST_F(QueryTest, HitsAreListedAsFarAsThereIsRoom) {
  std::array<QueryHit, 2> hits;
  const int count = world.Overlap(Shape::Box({}, At(20, 20)), {}, {}, hits);
  // The box covers the whole stadium: its statics plus ten discs and the ball. Statics are scanned
  // first, so they take both places in hits.
  EXPECT_EQ(count, world.StaticCount() + 11);
  EXPECT_EQ(hits[0].Kind, HitKind::Static);
  EXPECT_EQ(hits[0].Index, 0);
  EXPECT_EQ(hits[1].Index, 1);
}

}  // namespace
}  // namespace sim::physics
