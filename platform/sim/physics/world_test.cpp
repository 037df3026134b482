// Bodies as the rules drive them: impulses, forces, velocities, kinematic
// bodies, drag and sleep.

#include "platform/sim/physics/world.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "platform/log/log.h"
#include "platform/sim/physics/sample_stadium.h"
#include "platform/sim/physics/test_util.h"

namespace sim::physics {
namespace {

using namespace testing;

static_assert(std::is_nothrow_copy_assignable_v<World>, "a frame copies the world with one assignment");

TEST(WorldBodyTest, ImpulseAtTheCentreChangesVelocityByImpulseOverMass) {
  World w;
  BodyDesc d = Disc(1, {});
  d.Mass = Frac(5, 4);
  const BodyId id = w.AddBody(d);
  // (5, -10) divided by a mass of 5/4 gives (4, -8), which Fixed must reach exactly. An impulse
  // acts at once, so no step is needed.
  w.AddLinearImpulse(id, At(5, -10));
  EXPECT_EQ(w.Get(id)->Velocity, At(4, -8));
  EXPECT_EQ(w.Get(id)->AngularVelocity, Fixed::Zero);
}

TEST(WorldBodyTest, ZeroImpulsesAndForcesWakeNothing) {
  World w;
  const sample::Stadium s = sample::Build(w);
  for (int i = 0; i < 60; ++i) w.Step(kDt);
  ASSERT_TRUE(w.AllBodiesSleeping());
  // The checksum covers forces and rest counters as well as motion, so an equal value later shows
  // that none of the zero calls left a trace, even after a step.
  const uint64_t before = w.Checksum();
  for (int slot = 0; slot < w.BodySlotCount(); ++slot) {
    w.AddLinearImpulse(w.BodyAt(slot), {});
    w.AddAngularImpulse(w.BodyAt(slot), {});
    w.AddForce(w.BodyAt(slot), {});
    w.AddTorque(w.BodyAt(slot), {});
    w.SetVelocity(w.BodyAt(slot), {});
  }
  // Writing the position the ball already has is not a move and must not wake it.
  w.SetPosition(s.Ball, w.Get(s.Ball)->Position);
  w.Step(kDt);
  EXPECT_TRUE(w.AllBodiesSleeping());
  EXPECT_EQ(w.Checksum(), before);
}

TEST(WorldBodyTest, KinematicBodiesIgnoreImpulsesAndForces) {
  World w;
  const BodyId id = w.AddBody(KinematicDisc(1, {}));
  w.AddLinearImpulse(id, At(3, 0));
  w.AddForce(id, At(0, 3));
  w.Step(kDt);
  EXPECT_TRUE(w.Get(id)->Velocity.IsZero());
  EXPECT_EQ(w.Get(id)->Position, FixedVector2{});
}

TEST(WorldBodyTest, ForcesAddUpAndActInTheNextStepOnly) {
  World w;
  const BodyId id = w.AddBody(Disc(1, {}));
  w.AddForce(id, At(30, 0));
  w.AddForce(id, At(30, 60));
  w.Step(kDt);
  const FixedVector2 v = w.Get(id)->Velocity;
  // The two forces add up to (60, 60), and one step turns them into velocity over kDt.
  EXPECT_EQ(v, At(60, 60) * kDt);
  w.Step(kDt);
  // A force kept for a second step would have doubled the velocity.
  EXPECT_EQ(w.Get(id)->Velocity, v);
}

TEST(WorldBodyTest, SettingVelocityWakesOnlyWhenItIsNotZero) {
  World w;
  const BodyId id = w.AddBody(Disc(1, {}));
  w.PutToSleep(id);
  w.SetVelocity(id, {});
  EXPECT_TRUE(w.IsSleeping(id));
  w.SetVelocity(id, At(1, 0));
  EXPECT_FALSE(w.IsSleeping(id));
}

// Drag written from outside every step, never quite reaching zero.
TEST(WorldBodyTest, ABodyWhoseSlowSpeedIsWrittenEveryStepStillFallsAsleep) {
  World w;
  // A speed of 1/40 is under the SleepSpeed of 1/20, so the body counts as slow from its first
  // step.
  const BodyId id = w.AddBody(Disc(1, {}, {Fixed::FromFraction(1, 40), Fixed::Zero}));
  int steps = 0;
  for (; steps < 100 && !w.IsSleeping(id); ++steps) {
    w.Step(kDt);
    const FixedVector2 v = w.Get(id)->Velocity;
    // The added raw unit keeps the written speed from rounding down to zero. The check skips a
    // body that has stopped, since writing a non-zero velocity to a sleeper would wake it.
    if (!v.IsZero()) w.SetVelocity(id, v * Fixed::FromFraction(9, 10) + FixedVector2::FromRaw(1, 0));
  }
  EXPECT_TRUE(w.IsSleeping(id));
  // Falling asleep within SleepSteps means that no write started the count of slow steps again.
  EXPECT_LE(steps, w.Settings().SleepSteps);
}

TEST(WorldBodyTest, ClearAllVelocitiesStopsEveryBody) {
  World w;
  const BodyId a = w.AddBody(Disc(1, {}, At(3, 1)));
  const BodyId b = w.AddBody(Disc(2, At(5, 5), At(-2, 0)));
  w.SetAngularVelocity(a, Fixed::FromInt(4));
  w.ClearAllVelocities();
  // A step is run so that any motion left over would show up in a's position.
  w.Step(kDt);
  for (const BodyId id : {a, b}) {
    EXPECT_TRUE(w.Get(id)->Velocity.IsZero());
    EXPECT_EQ(w.Get(id)->AngularVelocity, Fixed::Zero);
  }
  EXPECT_EQ(w.Get(a)->Position, FixedVector2{});
}

TEST(WorldBodyTest, KinematicBodyMovesByItsVelocityAndPushesDynamicOnes) {
  World w;
  const BodyId pusher = w.AddBody(KinematicDisc(1, {}, At(2, 0)));
  const BodyId pushed = w.AddBody(Disc(2, {Frac(6, 5), {}}));
  for (int i = 0; i < 30; ++i) w.Step(kDt);
  // Contact changes the pushed disc only; a kinematic body keeps the velocity it was given.
  EXPECT_EQ(w.Get(pusher)->Velocity, At(2, 0));
  EXPECT_GT(w.Get(pushed)->Velocity.X, Fixed::Zero);
  EXPECT_GT(w.Get(pushed)->Position.X, w.Get(pusher)->Position.X);
}

// A gliding piece is put somewhere new every step: it stays awake until it
// stops, then sleeps like any other.
TEST(WorldBodyTest, AKinematicBodyMovedEveryStepStaysAwake) {
  World w;
  const BodyId id = w.AddBody(KinematicDisc(1, {}));
  for (int i = 1; i <= 60; ++i) {
    // The body has no velocity of its own, so the change of position alone must keep it awake. The
    // last call puts it at 60/10 = 6.
    w.SetPosition(id, {Frac(i, 10), Fixed::Zero});
    w.Step(kDt);
    ASSERT_FALSE(w.IsSleeping(id)) << i;
  }
  // Counting starts once the moves stop, and SleepSteps quiet steps are enough.
  for (int i = 0; i < w.Settings().SleepSteps; ++i) w.Step(kDt);
  EXPECT_TRUE(w.IsSleeping(id));
  EXPECT_EQ(w.Get(id)->Position, At(6, 0));
}

TEST(WorldBodyTest, RotationStaysWithinAHalfTurnEitherWay) {
  World w;
  const BodyId id = w.AddBody(Disc(1, {}));
  // The starts are whole radians, up to 2^40, so the angle must come back into range from very far
  // away in a single step: the check runs from the first step on.
  for (const int64_t start : {int64_t{0}, int64_t{1000000}, int64_t{-1000000}, int64_t{1} << 40}) {
    w.SetRotation(id, Fixed::FromInt(start));
    w.SetAngularVelocity(id, Fixed::FromInt(30));
    for (int i = 0; i < 20; ++i) {
      w.Step(kDt);
      ASSERT_LE(fmath::Abs(w.Get(id)->Rotation), Fixed::Pi) << start << " step " << i;
    }
  }
}

TEST(WorldBodyTest, DragSlowsWithoutReversingAndTheBodyFallsAsleep) {
  World w;
  BodyDesc d = Disc(1, {}, At(10, -4));
  d.LinearDrag = Fixed::FromInt(2);
  d.AngularDrag = Fixed::FromInt(2);
  d.AngularVelocity = Fixed::FromInt(6);
  const BodyId id = w.AddBody(d);
  int steps = 0;
  for (; steps < 600 && !w.IsSleeping(id); ++steps) {
    // A copy, not a reference: Step changes the body in place, and both states are needed below.
    const Body before = *w.Get(id);
    w.Step(kDt);
    const Body& after = *w.Get(id);
    // The disc starts at (10, -4), so drag that overshot zero would turn X negative or Y positive.
    EXPECT_GE(after.Velocity.X, Fixed::Zero);
    EXPECT_LE(after.Velocity.Y, Fixed::Zero);
    EXPECT_LE(after.Velocity.SqrMagnitude(), before.Velocity.SqrMagnitude());
    EXPECT_LE(after.AngularVelocity, before.AngularVelocity);
  }
  EXPECT_TRUE(w.IsSleeping(id));
  // Sleep must leave a velocity of exactly zero, not merely a slow one.
  EXPECT_TRUE(w.Get(id)->Velocity.IsZero());
}

TEST(WorldBodyTest, ASleepingBodyHitByAMovingOneWakesAndMoves) {
  World w;
  const BodyId sleeper = w.AddBody(Disc(1, At(3, 0)));
  w.PutToSleep(sleeper);
  const BodyId mover = w.AddBody(Disc(2, {}, At(5, 0)));
  for (int i = 0; i < 30; ++i) w.Step(kDt);
  EXPECT_FALSE(w.IsSleeping(sleeper));
  EXPECT_GT(w.Get(sleeper)->Position.X, Fixed::FromInt(3));
  // The mover started at 5 and must have given some of its speed to the sleeper.
  EXPECT_LT(w.Get(mover)->Velocity.X, Fixed::FromInt(5));
}

TEST(WorldBodyTest, AKinematicBodyPlacedOntoASleeperPushesItAway) {
  World w;
  const BodyId sleeper = w.AddBody(Disc(1, At(3, 0)));
  w.PutToSleep(sleeper);
  const BodyId placed = w.AddBody(KinematicDisc(2, {}));
  for (int i = 1; i <= 30; ++i) {
    // SetPosition gives the placed disc no velocity, so the overlap itself has to wake and push
    // the sleeper. The last call puts it at x = 3, where the sleeper began.
    w.SetPosition(placed, {Frac(i, 10), Fixed::Zero});
    w.Step(kDt);
  }
  const Fixed gap = w.Get(sleeper)->Position.X - w.Get(placed)->Position.X;
  // The centres must end more than 1 - 1/20 = 0.95 apart, which leaves a little room for overlap
  // not yet corrected.
  EXPECT_GT(gap, Fixed::One - Frac(1, 20));
}

TEST(WorldBodyTest, AStaleHandleDoesNotReachTheBodyThatReusesItsSlot) {
  World w;
  const BodyId old = w.AddBody(Disc(1, {}));
  ASSERT_TRUE(w.RemoveBody(old));
  const BodyId reuse = w.AddBody(Disc(2, {}));
  // The slot is the same for both handles, so only the generation tells the old one from the new.
  EXPECT_EQ(reuse.Index, old.Index);
  EXPECT_FALSE(w.IsValid(old));
  // An old handle is ignored without a fault, and the new body must not feel the impulse.
  w.AddLinearImpulse(old, At(1, 0));
  EXPECT_TRUE(w.Get(reuse)->Velocity.IsZero());
  EXPECT_EQ(w.FindBody(2), reuse);
  EXPECT_TRUE(w.FindBody(1).IsNull());
}

TEST(WorldBodyTest, UnusableDescriptionsAreRefused) {
  struct Case {
    const char* what;
    BodyDesc desc;
  };
  BodyDesc zeroRadius = Disc(1, {});
  zeroRadius.Radius = {};
  BodyDesc negativeMass = Disc(1, {});
  negativeMass.Mass = -Fixed::One;
  BodyDesc badLayer = Disc(1, {});
  // Layers run from 0 to 31, so 32 is the first value outside.
  badLayer.Layer = 32;
  for (const Case& c : {Case{"zero radius", zeroRadius}, Case{"negative mass", negativeMass},
                        Case{"layer 32", badLayer}}) {
    World w;
    // A new capture for each case, so the message found must come from that case's own refusal.
    dflog::Capture log;
    EXPECT_TRUE(w.AddBody(c.desc).IsNull()) << c.what;
    EXPECT_TRUE(log.Contains(dflog::Level::Error, "refused")) << c.what;
  }
  World full;
  // Every disc has the same entity and the same place: AddBody refuses neither duplicates nor
  // overlaps, only a full world.
  for (int i = 0; i < kMaxBodies; ++i) ASSERT_FALSE(full.AddBody(Disc(1, {})).IsNull());
  dflog::Capture log;
  EXPECT_TRUE(full.AddBody(Disc(1, {})).IsNull());
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "the world holds 32 bodies"));
}

TEST(WorldStaticTest, UnusableStaticsAreRefused) {
  World w;
  const Shape box = Shape::Box({}, At(1, 1));
  EXPECT_EQ(w.AddStatic(Wall(box, "a name far too long for the thirty-two bytes")), -1);
  // Sixteen characters are already one too many for a tag.
  EXPECT_EQ(w.AddStatic(Wall(box, "Wall", "a tag too long!!")), -1);
  // Shapes without extent are refused as well: a box of no width, a circle of no radius, a segment
  // whose ends coincide.
  EXPECT_EQ(w.AddStatic(Wall(Shape::Box({}, At(0, 1)))), -1);
  EXPECT_EQ(w.AddStatic(Wall(Shape::Circle({}, {}))), -1);
  EXPECT_EQ(w.AddStatic(Wall(Shape::Segment(At(1, 1), At(1, 1)))), -1);
  EXPECT_EQ(w.StaticCount(), 0);
  // Refused statics take no index, so the first accepted one gets 0.
  EXPECT_EQ(w.AddStatic(Wall(box, "North", "Wall")), 0);
  EXPECT_EQ(w.FindStatic("North"), 0);
  EXPECT_EQ(w.GetStatic(0).TagView(), "Wall");
}

// The broad phase meets statics through the grid: it must offer every static whose bounds
// touch a box, wherever the box lies (on cell edges, past the grid, over all of it).
TEST(WorldStaticTest, TheGridOffersEveryStaticABoxTouches) {
  struct Case {
    const char* what;
    World world;
  };
  std::vector<Case> cases;
  cases.reserve(3);
  cases.push_back({"the sample stadium", World{}});
  sample::Build(cases.back().world);
  cases.push_back({"one small static", World{}});
  cases.back().world.AddStatic(Wall(Shape::Box(At(3, -2), At(1, 1))));
  cases.push_back({"statics on one line", World{}});
  // Segments from x = 2i to 2i + 1, all at y = 0: the grid has to cope with statics that span no
  // height between them.
  for (int i = 0; i < 5; ++i) cases.back().world.AddStatic(Wall(Shape::Segment(At(i * 2, 0), At(i * 2 + 1, 0))));
  // Half sizes: 0 makes the box a single point, while 30 reaches over the whole range of centres
  // from any of them.
  const Fixed sizes[] = {Fixed::Zero, Fixed::FromFraction(1, 4), Fixed::FromFraction(9, 20), Fixed::FromInt(30)};
  for (const Case& c : cases) {
    const World::Layout& l = c.world.StaticLayout();
    int checked = 0;
    // Quarter units: centres run from -14 to 14 in X and from -8 to 8 in Y, with four sizes at
    // each.
    for (int32_t xq = -56; xq <= 56; ++xq) {
      for (int32_t yq = -32; yq <= 32; ++yq) {
        for (const Fixed half : sizes) {
          const FixedVector2 centre{Fixed::FromFraction(xq, 4), Fixed::FromFraction(yq, 4)};
          const Aabb box{centre - FixedVector2{half, half}, centre + FixedVector2{half, half}};
          // The expected answer, found by testing every static without the grid. Bit k stands for
          // place k in StaticOrder, not for static k, to match what StaticsNear returns.
          uint64_t touching = 0;
          for (int32_t k = 0; k < l.StaticCount; ++k) {
            if (l.Statics[static_cast<size_t>(l.StaticOrder[static_cast<size_t>(k)])].Bounds.Overlaps(box)) {
              touching |= uint64_t{1} << k;
            }
          }
          const uint64_t near = l.StaticsNear(box);
          // Only missing bits fail. The grid works by whole cells, so it may offer statics the box
          // doesn't touch.
          ASSERT_EQ(near & touching, touching) << c.what << " at " << centre.ToString() << " half " << half.ToString();
          ++checked;
        }
      }
    }
    // Boxes ending exactly on each static's corners, where a cell edge may fall.
    for (int32_t i = 0; i < l.StaticCount; ++i) {
      const Aabb& b = l.Statics[static_cast<size_t>(i)].Bounds;
      // Boxes of no size at three corners of the bounds; touching at a single point must count.
      for (const Aabb& box : {Aabb{b.Max, b.Max}, Aabb{b.Min, b.Min}, Aabb{{b.Max.X, b.Min.Y}, {b.Max.X, b.Min.Y}}}) {
        // Finds the place of static i in the sweep order, since the mask is by place. The loop
        // ends because each static has a place there.
        int32_t k = 0;
        while (l.StaticOrder[static_cast<size_t>(k)] != i) ++k;
        EXPECT_NE(l.StaticsNear(box) & (uint64_t{1} << k), 0u) << c.what << " static " << i;
      }
    }
    EXPECT_GT(checked, 0);
  }
  EXPECT_EQ(World{}.StaticLayout().StaticsNear({{}, {}}), 0u);  // no statics: nothing near
}

TEST(LayersTest, LayersAreFoundByNameAndTheMatrixIsSymmetric) {
  World w;
  sample::ConfigureLayers(w.MutableLayers());
  const CollisionLayers& l = w.Layers();
  EXPECT_EQ(l.Find("Boarder"), sample::kBoarderLayer);
  EXPECT_EQ(l.Find("Default"), 0);
  EXPECT_EQ(l.Find("Nowhere"), -1);
  // An unknown name adds no bit to the mask, so only the two known layers remain.
  EXPECT_EQ(l.MaskOf({"Disc", "Ball", "Nowhere"}), LayerBit(8) | LayerBit(9));
  for (int a = 0; a < kLayerCount; ++a) {
    // The loop takes in the transition layer itself, so two bodies on it don't collide with each
    // other either.
    EXPECT_FALSE(l.Collide(a, sample::kTransitionLayer)) << a;
    for (int b = 0; b < kLayerCount; ++b) EXPECT_EQ(l.Collide(a, b), l.Collide(b, a)) << a << " " << b;
  }
  EXPECT_TRUE(l.Collide(sample::kDiscLayer, sample::kBoarderLayer));
  EXPECT_FALSE(l.Collide(sample::kBoarderLayer, sample::kGoalLayer));
}

TEST(LayersTest, APieceOnTheTransitionLayerPassesThroughWallsAndPieces) {
  World w;
  sample::ConfigureLayers(w.MutableLayers());
  StaticDesc wall = Wall(Shape::Box(At(3, 0), At(1, 5)));
  wall.Layer = sample::kBoarderLayer;
  w.AddStatic(wall);
  // It starts at the origin and heads along X, through the disc at x = 1 and then the wall at x =
  // 3.
  BodyDesc gliding = Disc(1, {}, At(6, 0));
  gliding.Layer = sample::kTransitionLayer;
  const BodyId id = w.AddBody(gliding);
  BodyDesc other = Disc(2, At(1, 0));
  other.Layer = sample::kDiscLayer;
  const BodyId still = w.AddBody(other);
  Recorder r;
  r.Step(w, 60);
  EXPECT_TRUE(r.contacts.empty());
  // Past x = 5 it is beyond the wall, so the empty contact list isn't due to a path that never
  // reached it.
  EXPECT_GT(w.Get(id)->Position.X, Fixed::FromInt(5));
  // The disc it passed through must not have moved at all.
  EXPECT_EQ(w.Get(still)->Position, At(1, 0));
}

}  // namespace
}  // namespace sim::physics
