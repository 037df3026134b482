/*
 * Pins the rules' arithmetic to known numbers: launch impulses, clock readings, the goal box, the
 * kick formation and, at the end, the event chosen for a contact. The functions are called
 * directly with plain values, so no frame is set up. Where rounding matters the expectations are
 * in raw units, 65536 to one.
 */
#include <gtest/gtest.h>

#include "simulation/rules/launch_vector.h"
#include "simulation/rules/match_time.h"
#include "simulation/rules/pitch_geometry.h"

namespace rules {
namespace {

using sim::Fixed;
using sim::FixedVector2;

TEST(LaunchVectorTest, AngleAndPowerGiveTheImpulse) {
  // Along +x the direction is exact; power beyond 25 counts as 25.
  EXPECT_EQ(LaunchVector(0, 10), FixedVector2::FromInt(10, 0));
  EXPECT_EQ(LaunchVector(0, 0), FixedVector2::Zero);
  EXPECT_EQ(LaunchVector(180, 0), FixedVector2::Zero);

  // 90 degrees is 90 * 1143 raw, 0.064 degrees short of a quarter turn.
  const FixedVector2 up = LaunchVector(90, 30);
  // The tolerance of 64 raw is about 0.001 units.
  EXPECT_NEAR(static_cast<double>(up.Magnitude().Raw), 25.0 * 65536, 64);
  EXPECT_GT(up.X.Raw, 0);
  // Multiplying across checks X / Y < 0.002 in whole numbers, without a division.
  EXPECT_LT(up.X.Raw * 1000, up.Y.Raw * 2);  // within 0.07 degrees of +y (tan 0.07deg ~ 0.0012)

  // 360 degrees falls short of a full turn: the shot leans below +x.
  const FixedVector2 full = LaunchVector(360, 25);
  EXPECT_LT(full.Y.Raw, 0);
  // 360 * 1143 is 411480 raw, while a full turn is about 411775. The missing 295 raw is roughly
  // the sine, which power 25 scales to about -7375.
  EXPECT_NEAR(static_cast<double>(full.Y.Raw), -25.0 * 295, 25 * 8);
}

// The display drops only when a whole second has passed: step 59 still shows 60, step 60 shows 59,
// and step 3600 has used up all sixty.
TEST(MatchTimeTest, WaitingCountsSixtyDownToZero) {
  EXPECT_EQ(WaitingSecondsLeft(1, 60), 60);
  EXPECT_EQ(WaitingSecondsLeft(59, 60), 60);
  EXPECT_EQ(WaitingSecondsLeft(60, 60), 59);
  EXPECT_EQ(WaitingSecondsLeft(3600, 60), 0);
}

TEST(MatchTimeTest, DeadlineShowsWholeSecondsLeft) {
  // With 59 steps left at 60 per second, less than a whole second remains, which shows as zero.
  EXPECT_EQ(WholeSecondsLeft(216000, 216000 - 59, 60), Fixed::Zero);
  EXPECT_EQ(WholeSecondsLeft(216000, 0, 60), Fixed::FromInt(3600));
  // An update rate of 0 must give zero rather than a division by it.
  EXPECT_EQ(WholeSecondsLeft(216000, 0, 0), Fixed::Zero);
}

TEST(PitchGeometryTest, GoalBoxHoldsCirclesWithinItsExtents) {
  const FixedVector2 centre = FixedVector2::FromInt(9, 0);
  const FixedVector2 extents = FixedVector2::FromInt(1, 2);
  EXPECT_TRUE(IsInsideBox(centre, extents, FixedVector2::FromInt(10, 2), Fixed::Zero));  // on the corner
  EXPECT_FALSE(IsInsideBox(centre, extents, FixedVector2::FromInt(10, 2), Fixed::Half));
  // The box spans x from 8 to 10. A circle of radius 0.5 at x = 9.5 just reaches the edge and
  // still counts as inside.
  EXPECT_TRUE(IsInsideBox(centre, extents, FixedVector2::FromRaw(9 * 65536 + 32768, 0), Fixed::Half));
  // A radius beyond the half-size fits nowhere, not even at the centre.
  EXPECT_FALSE(IsInsideBox(centre, extents, centre, Fixed::FromInt(3)));
}

TEST(PitchGeometryTest, KickFormationLinesUpBehindTheKicker) {
  const auto p = KickFormationPositions();
  EXPECT_EQ(p[0], FixedVector2::FromRaw(32768, 32768));
  // 21626 and 43253 raw are about 0.33 and 0.66 units.
  EXPECT_EQ(p[2].Y.Raw, 21626);
  EXPECT_EQ(p[3].Y.Raw, 43253);
  EXPECT_EQ(p[4], FixedVector2::FromRaw(0, 65536));
}

}  // namespace
}  // namespace rules

#include "simulation/rules/contact_rules.h"

namespace rules {
namespace {

TEST(ContactRulesTest, FlagsOfTheTwoPartiesChooseTheEvent) {
  // Disc and ball are separate bits, so a disc and a ball combine to 3 whichever comes first,
  // while two discs stay 1 and two balls stay 2.
  const int32_t disc = 1, ball = 2;
  struct Case {
    int32_t first;
    const char* staticTag;  // null: the other party is a piece
    int32_t otherPiece;
    ContactEvent event;
  };
  const Case cases[] = {
      {disc, nullptr, disc, ContactEvent::DiscOnDisc}, {disc, nullptr, ball, ContactEvent::DiscOnBall},
      {ball, nullptr, disc, ContactEvent::DiscOnBall}, {disc, "Wall", 0, ContactEvent::DiscOnWall},
      {ball, "Wall", 0, ContactEvent::BallOnWall},     {ball, "GoalPost", 0, ContactEvent::BallOnPost},
      {disc, "GoalPost", 0, ContactEvent::None},       {ball, "GoalNet", 0, ContactEvent::None},
      {disc, "GoalNet", 0, ContactEvent::None},        {ball, nullptr, ball, ContactEvent::None},
  };
  for (const Case& c : cases) {
    const int32_t other = c.staticTag ? StaticCollisionFlag(c.staticTag) : c.otherPiece;
    EXPECT_EQ(ContactEventFor(c.first | other), c.event) << c.first << " " << (c.staticTag ? c.staticTag : "piece");
  }
  EXPECT_EQ(StaticCollisionFlag("Ground"), 0);
  EXPECT_EQ(StaticCollisionFlag("Fence"), 0);
}

}  // namespace
}  // namespace rules
