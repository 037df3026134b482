// Contact-begin and trigger-enter reports, and what a contact does to speeds.

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/sim/physics/test_util.h"
#include "platform/sim/physics/world.h"

namespace sim::physics {
namespace {

using namespace testing;

// Relative speed is taken from before the solve: a closes at 4 - (-1) = 5 and b sees the mirror
// image, -5, although the bodies' own velocities have changed by the time the reports are read.
TEST(ContactReportTest, APairOfBodiesIsReportedOnceFromEachSide) {
  World w;
  const BodyId a = w.AddBody(Disc(7, {}, At(4, 0)));
  const BodyId b = w.AddBody(Disc(9, At(2, 0), At(-1, 0)));
  Recorder r;
  r.Step(w, 30);
  ASSERT_EQ(r.contacts.size(), 2u);
  const ContactReport& first = r.contacts[0];
  const ContactReport& second = r.contacts[1];
  EXPECT_EQ(first.Body, a);
  EXPECT_EQ(first.OtherBody, b);
  EXPECT_EQ(first.Entity, 7u);
  EXPECT_EQ(first.OtherEntity, 9u);
  EXPECT_FALSE(first.OtherIsStatic());
  EXPECT_EQ(second.Body, b);
  EXPECT_EQ(second.OtherBody, a);
  EXPECT_EQ(second.Entity, 9u);
  EXPECT_EQ(second.OtherEntity, 7u);
  // Normals point at the reporting body; relative speeds are the reporter's minus the other's.
  EXPECT_EQ(first.Normal, -FixedVector2::Right);
  EXPECT_EQ(second.Normal, FixedVector2::Right);
  EXPECT_EQ(first.RelativeVelocity, At(5, 0));
  EXPECT_EQ(second.RelativeVelocity, At(-5, 0));
  EXPECT_EQ(first.Point, second.Point);
  EXPECT_GT(first.Point.X, w.Get(a)->Position.X - Fixed::One);
}

TEST(ContactReportTest, ABodyMeetingAStaticComesFirstAndNamesTheStatic) {
  World w;
  const int32_t post = w.AddStatic(Wall(Shape::Circle(At(3, 0), Frac(1, 10)), "PostLeftTop", "GoalPost"));
  BodyDesc d = Disc(11, {}, At(6, 0));
  d.Restitution = Fixed::Half;
  const BodyId ball = w.AddBody(d);
  Recorder r;
  r.Step(w, 30);
  ASSERT_EQ(r.contacts.size(), 1u);
  const ContactReport& c = r.contacts[0];
  EXPECT_EQ(c.Body, ball);
  EXPECT_EQ(c.Entity, 11u);
  EXPECT_EQ(c.OtherEntity, 0u);
  EXPECT_TRUE(c.OtherBody.IsNull());
  ASSERT_EQ(c.Static, post);
  EXPECT_EQ(w.GetStatic(c.Static).NameView(), "PostLeftTop");
  EXPECT_EQ(w.GetStatic(c.Static).TagView(), "GoalPost");
  EXPECT_EQ(c.Normal, -FixedVector2::Right);
  // Near edge of the post, 3 - 1/10 = 2.9: the point lies on the static's surface.
  EXPECT_EQ(c.Point, FixedVector2(Fixed::FromInt(3) - Frac(1, 10), Fixed::Zero));
  EXPECT_EQ(c.RelativeVelocity, At(6, 0));
  EXPECT_LT(w.Get(ball)->Velocity.X, Fixed::Zero);
}

// The floor's top is at y = -2 + 1 = -1, half a unit below the disc's centre. Pressed down for 120
// steps, the disc must keep one unbroken contact; if it flickered open and shut, each new touch
// would add a report.
TEST(ContactReportTest, ARestingContactBeginsOnlyOnce) {
  World w;
  w.AddStatic(Wall(Shape::Box(At(0, -2), At(5, 1))));
  const BodyId leaning = w.AddBody(Disc(1, {Fixed::Zero, -Frac(1, 2)}));
  Recorder r;
  for (int i = 0; i < 120; ++i) {
    w.AddForce(leaning, At(0, -10));
    r.Step(w);
  }
  EXPECT_EQ(r.contacts.size(), 1u);
  EXPECT_GT(w.Get(leaning)->Position.Y, -Frac(1, 2) - Frac(1, 50));
}

// Two pieces and two walls touching in the same step come in slot order, a
// pair of bodies together, bodies before statics.
TEST(ContactReportTest, ReportsOfOneStepComeInAFixedOrder) {
  World w;
  const int32_t right = w.AddStatic(Wall(Shape::Box(At(10, 0), At(1, 5)), "Right"));
  const int32_t left = w.AddStatic(Wall(Shape::Box(At(-10, 0), At(1, 5)), "Left"));
  // Slot 0 sits against the right wall, slot 1 against the left one and
  // slot 2 against slot 0; all at once.
  const BodyId a = w.AddBody(Disc(1, {Frac(17, 2) - Frac(1, 100), {}}, At(1, 0)));
  const BodyId b = w.AddBody(Disc(2, {Frac(1, 100) - Frac(17, 2), {}}, At(-1, 0)));
  // c at 7.48 trails a at 8.49 by 1.01 and closes at 2 - 1 = 1. For discs of radius one half that
  // is the same 0.01 gap and closing speed as a and b have to their walls. Equal arrival matters
  // because reports sort by substep before slot.
  const BodyId c = w.AddBody(Disc(3, {Frac(15, 2) - Frac(2, 100), {}}, At(2, 0)));
  Recorder r;
  r.Step(w, 2);
  ASSERT_EQ(r.contacts.size(), 4u);
  const auto& got = r.contacts;
  // A pair sorts by its lower slot, so a with c comes under slot 0, ahead of slot 0's wall, and
  // slot 1 follows although slot 2 has already appeared.
  EXPECT_EQ(got[0].Body, a);
  EXPECT_EQ(got[0].OtherBody, c);
  EXPECT_EQ(got[1].Body, c);
  EXPECT_EQ(got[1].OtherBody, a);
  EXPECT_EQ(got[2].Body, a);
  EXPECT_EQ(got[2].Static, right);
  EXPECT_EQ(got[3].Body, b);
  EXPECT_EQ(got[3].Static, left);
}

TEST(ContactReportTest, ABodyThatDoesNotReportGivesOnlyTheOtherSide) {
  World w;
  BodyDesc quiet = Disc(1, {}, At(4, 0));
  // Silences this body's own side alone; the contact still happens and the other body still
  // reports it.
  quiet.ReportContacts = false;
  w.AddBody(quiet);
  const BodyId loud = w.AddBody(Disc(2, At(2, 0)));
  Recorder r;
  r.Step(w, 30);
  ASSERT_EQ(r.contacts.size(), 1u);
  EXPECT_EQ(r.contacts[0].Body, loud);
}

TEST(ContactReportTest, ReportsBeyondTheRoomAreCountedAndLogged) {
  World w;
  // Centres 1/100 apart overlap pairwise as long as the whole row is shorter than a disc's
  // diameter. n bodies then make n(n - 1) / 2 pairs with two reports each, so 3 bodies would give
  // 6; the excess over kMaxContacts must show up in Dropped.
  for (int i = 0; i < kMaxBodies; ++i) w.AddBody(Disc(static_cast<uint32_t>(i + 1), {Frac(i, 100), Fixed::Zero}));
  dflog::Capture log;
  StepReports reports;
  w.Step(kDt, &reports);
  EXPECT_EQ(reports.ContactCount, StepReports::kMaxContacts);
  EXPECT_EQ(reports.Dropped, kMaxBodies * (kMaxBodies - 1) - StepReports::kMaxContacts);
  EXPECT_TRUE(log.Contains(dflog::Level::Warning, "dropped"));
}

struct Collision {
  const char* what;
  Fixed massA, massB;
  FixedVector2 velA, velB;
  Fixed restitution;
};

// Sums m v^2 / 2 over linear motion; spin is left out. Each slot up to BodySlotCount must hold a
// live body, as the result of Get is dereferenced directly. The first table row gives 18 + 18 =
// 36.
Fixed Energy(const World& w) {
  Fixed e;
  for (int slot = 0; slot < w.BodySlotCount(); ++slot) {
    const Body* b = w.Get(w.BodyAt(slot));
    e += b->Mass * b->Velocity.SqrMagnitude() * Fixed::Half;
  }
  return e;
}

TEST(ContactSolveTest, EnergyNeverGrowsInAContact) {
  const Collision cases[] = {
      {"equal, elastic, head-on", Fixed::One, Fixed::One, At(6, 0), At(-6, 0), Fixed::One},
      {"equal, elastic, one still", Fixed::One, Fixed::One, At(20, 0), {}, Fixed::One},
      {"disc on ball", Frac(5, 4), Frac(3, 5), At(20, 0), {}, Frac(9, 10)},
      {"ball on disc, glancing", Frac(3, 5), Frac(5, 4), {Fixed::FromInt(24), Frac(1, 3)}, At(-1, 2), Frac(9, 10)},
      {"heavy on light, dead", Fixed::FromInt(10), Frac(1, 10), At(9, 0), At(-9, 0), Fixed::Zero},
      {"slow touch", Fixed::One, Fixed::One, {Frac(1, 5), {}}, {}, Fixed::One},
  };
  for (const Collision& c : cases) {
    World w;
    BodyDesc a = Disc(1, {}, c.velA);
    a.Mass = c.massA;
    a.Restitution = c.restitution;
    BodyDesc b = Disc(2, {Frac(11, 10), {}}, c.velB);
    b.Mass = c.massB;
    b.Restitution = c.restitution;
    w.AddBody(a);
    w.AddBody(b);
    const Fixed before = Energy(w);
    Fixed previous = before;
    Recorder r;
    for (int i = 0; i < 60; ++i) {
      r.Step(w);
      // Compared with the previous step, not just the start, so a gain that is lost again later is
      // caught too. There is no tolerance: rounding may lose energy but not add it.
      EXPECT_LE(Energy(w), previous) << c.what << " step " << i;
      previous = Energy(w);
    }
    EXPECT_EQ(r.contacts.size(), 2u) << c.what;
    // Leaves out the slow touch, which has restitution One but at speed 1/5 is not held to keeping
    // its energy. In the head-on row, 36 must stay above 35.64.
    if (c.restitution == Fixed::One && c.velA.X > Fixed::One) {
      EXPECT_GT(previous, before * Frac(99, 100)) << c.what << ": an elastic contact keeps its energy";
    }
  }
}

// Momentum and energy together leave one outcome for equal masses at restitution 1: speeds 5 and 0
// become 0 and 5, here within 0.01.
TEST(ContactSolveTest, EqualMassesSwapSpeedsInAnElasticHeadOnContact) {
  World w;
  BodyDesc a = Disc(1, {}, At(5, 0));
  a.Restitution = Fixed::One;
  BodyDesc b = Disc(2, At(2, 0));
  b.Restitution = Fixed::One;
  const BodyId ia = w.AddBody(a);
  const BodyId ib = w.AddBody(b);
  for (int i = 0; i < 30; ++i) w.Step(kDt);
  EXPECT_LT(fmath::Abs(w.Get(ia)->Velocity.X), Frac(1, 100));
  EXPECT_GT(w.Get(ib)->Velocity.X, Frac(499, 100));
}

// The hardest shots there are, straight at the thinnest obstacles from every
// distance: nothing ends up on the far side.
TEST(ContactSolveTest, NoFullPowerShotPassesThroughAnything) {
  struct Obstacle {
    const char* what;
    Shape shape;  // right of the shooter, at x = 3
    bool isBody;
  };
  const Obstacle obstacles[] = {
      {"thin segment", Shape::Segment(At(3, -5), At(3, 5)), false},
      {"post", Shape::Circle(At(3, 0), Frac(1, 10)), false},
      {"thin box", Shape::Box(At(3, 0), {Frac(1, 100), Fixed::FromInt(5)}), false},
      {"ball", Shape::Circle(At(3, 0), Frac(3, 10)), true},
  };
  struct Shooter {
    const char* what;
    Fixed radius;
    Fixed mass;
  };
  const Shooter shooters[] = {{"disc", Frac(9, 20), Frac(5, 4)}, {"ball", Frac(3, 10), Frac(3, 5)}};
  for (const Obstacle& o : obstacles) {
    for (const Shooter& sh : shooters) {
      // Takes 23 gaps from 0.01 to 1.55, so that the hit falls at different moments within a step.
      for (int gap = 1; gap <= 160; gap += 7) {  // hundredths of a unit
        World w;
        BodyId target;
        if (o.isBody) {
          BodyDesc t = Disc(2, o.shape.A);
          t.Radius = o.shape.Radius;
          t.Mass = Frac(3, 5);
          target = w.AddBody(t);
        } else {
          w.AddStatic(Wall(o.shape));
        }
        // The disc before the post at gap 1 starts at 3 - 0.45 - 0.1 - 0.01 = 2.44. A box has
        // Radius 0, so the thin box's gap counts to its centre line and its near face, at 2.99, is
        // 0.01 closer.
        BodyDesc d = Disc(1, {Fixed::FromInt(3) - sh.radius - o.shape.Radius - Frac(gap, 100), Fixed::Zero});
        d.Radius = sh.radius;
        d.Mass = sh.mass;
        d.Restitution = Frac(9, 10);
        const BodyId shot = w.AddBody(d);
        // Impulse over mass: 25 / 1.25 = 20 for the disc and about 41.7 for the lighter ball.
        w.AddLinearImpulse(shot, At(25, 0));
        for (int i = 0; i < 60; ++i) {
          w.Step(kDt);
          // A struck body moves off, so the shot is measured against its present centre, while a
          // static stays at 3. Checking after each step also catches a shot that crosses and comes
          // back.
          const Fixed limit = o.isBody ? w.Get(target)->Position.X : Fixed::FromInt(3);
          ASSERT_LT(w.Get(shot)->Position.X, limit) << sh.what << " through " << o.what << ", gap " << gap;
        }
      }
    }
  }
}

TEST(TriggerReportTest, EnteringATriggerIsReportedOnceWithTheTriggerFirst) {
  World w;
  const int32_t trigger = w.AddStatic(Trigger(Shape::Box(At(4, 0), At(1, 1)), 42));
  const BodyId ball = w.AddBody(Disc(11, {}, At(4, 0)));
  Recorder r;
  r.Step(w, 120);  // in, through and out
  ASSERT_EQ(r.triggers.size(), 1u);
  EXPECT_EQ(r.triggers[0].TriggerEntity, 42u);
  EXPECT_EQ(r.triggers[0].Entity, 11u);
  EXPECT_EQ(r.triggers[0].Trigger, trigger);
  EXPECT_EQ(r.triggers[0].Body, ball);
  EXPECT_TRUE(r.contacts.empty());
  EXPECT_EQ(w.Get(ball)->Velocity, At(4, 0));  // a trigger never pushes
  // Back in again: a new entry.
  w.SetVelocity(ball, At(-4, 0));
  r.Step(w, 60);
  EXPECT_EQ(r.triggers.size(), 2u);
}

TEST(TriggerReportTest, ALayerThatDoesNotMeetTheTriggersLayerEntersNothing) {
  World w;
  // Clears the pair in both directions. The disc starts on the same path as in the test above, so
  // it is the matrix that keeps it from entering.
  w.MutableLayers().SetCollision(3, 12, false);
  w.AddStatic(Trigger(Shape::Box(At(4, 0), At(1, 1)), 42, 12));
  BodyDesc d = Disc(1, {}, At(4, 0));
  d.Layer = 3;
  w.AddBody(d);
  Recorder r;
  r.Step(w, 60);
  EXPECT_TRUE(r.triggers.empty());
}

}  // namespace
}  // namespace sim::physics
