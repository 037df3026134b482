/*
 * Runs real transitions on one disc of a stadium frame and watches its position, layer, kinematic
 * flag and velocity. Each test begins a move through Start or by adding the component directly,
 * steps the frame, and checks the piece during the move or after it. The counts assume 60 steps
 * per second, so a one-second move takes sixty steps. A recurring check is that the disc gets its
 * own layer back and is no longer kinematic.
 */
#include "simulation/rules/smooth_transition.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "simulation/rules/entity_position.h"
#include "simulation/rules/stadium_frame_fixture.h"

namespace rules {
namespace {

constexpr int32_t kDiscLayer = 8;
constexpr int32_t kTransitionLayer = 13;

class SmoothTransitionTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared: the disc needs the stadium, and start
  // needs both.
  SmoothTransitionTest() : disc(stadium.Disc(0, 1)), start(*GetEntityPosition(stadium.f(), disc)) {}
  FixedVector2 Position() { return *GetEntityPosition(stadium.f(), disc); }
  const sim::physics::Body& Body() { return stadium.BodyOf(disc); }

  testing::StadiumFrame stadium;
  EntityRef disc;
  FixedVector2 start;
  const FixedVector2 target = FixedVector2::FromInt(-3, 2);
};

TEST_F(SmoothTransitionTest, AOneSecondMoveIsHalfwayAfterThirtyStepsAndEndsExactlyOnTargetInStepSixty) {
  SmoothTransitions::Start(stadium.f(), disc, target, Fixed::One);
  EXPECT_TRUE(SmoothTransitions::AnyActive(stadium.f()));
  // Adding the component already applies progress zero, so the piece has not moved before the
  // first step.
  EXPECT_EQ(Position(), start);
  EXPECT_TRUE(Body().Kinematic());
  EXPECT_EQ(Body().Layer, kTransitionLayer);

  stadium.Step(30);
  const FixedVector2 halfway{start.X + (target.X - start.X) * Fixed::Half, start.Y + (target.Y - start.Y) * Fixed::Half};
  EXPECT_EQ(Position(), halfway);
  EXPECT_EQ(stadium.f().Get<sim::Transform2D>(disc)->Position, halfway) << "transform and body move together";

  // Step 59 is the last one below the full second; the single step after it removes the component
  // and lands on the target.
  stadium.Step(29);
  EXPECT_TRUE(SmoothTransitions::IsActiveOn(stadium.f(), disc)) << "step 59 is still under way";
  stadium.Step(1);
  EXPECT_FALSE(SmoothTransitions::AnyActive(stadium.f()));
  EXPECT_EQ(Position(), target);
  EXPECT_FALSE(Body().Kinematic());
  EXPECT_EQ(Body().Layer, kDiscLayer);
  EXPECT_EQ(Body().Velocity, FixedVector2::Zero);
}

TEST_F(SmoothTransitionTest, StoppingHalfwayLeavesThePieceThereOrSnapsItToTheTarget) {
  for (const bool snap : {false, true}) {
    // The start point is passed explicitly because the first round leaves the disc halfway; both
    // rounds then cover the same path.
    SmoothTransitions::Start(stadium.f(), disc, start, target, Fixed::One);
    stadium.Step(30);
    const FixedVector2 halfway = Position();
    SmoothTransitions::Stop(stadium.f(), disc, snap);
    EXPECT_FALSE(SmoothTransitions::IsActiveOn(stadium.f(), disc));
    EXPECT_EQ(Position(), snap ? target : halfway);
    EXPECT_FALSE(Body().Kinematic());
    EXPECT_EQ(Body().Layer, kDiscLayer);
  }
  SmoothTransitions::Stop(stadium.f(), disc);  // without a move: nothing happens
  // The snapping round ran last, so the disc rests on the target, and the idle Stop must not move
  // it.
  EXPECT_EQ(Position(), target);
}

TEST_F(SmoothTransitionTest, AMoveWithoutDurationTeleportsAndLeavesTheBodyAsItWas) {
  // Start sets the position without ever adding the component, so the layer and the kinematic flag
  // are not touched.
  SmoothTransitions::Start(stadium.f(), disc, target, Fixed::Zero);
  EXPECT_FALSE(SmoothTransitions::AnyActive(stadium.f()));
  EXPECT_EQ(Position(), target);
  EXPECT_EQ(Body().Layer, kDiscLayer);
  EXPECT_FALSE(Body().Kinematic());
}

TEST_F(SmoothTransitionTest, ANewMoveOnAMovingPieceRestartsFromTheGivenPointAndKeepsTheSavedState) {
  SmoothTransitions::Start(stadium.f(), disc, target, Fixed::One);
  stadium.Step(10);
  const FixedVector2 from = FixedVector2::FromInt(0, -3);
  SmoothTransitions::Start(stadium.f(), disc, from, start, Fixed::Half);
  EXPECT_EQ(Position(), from);
  // A count of one shows that the running component was redirected, not joined by a second.
  EXPECT_EQ(SmoothTransitions::ActiveCount(stadium.f()), 1);
  // Half a second is thirty steps counted from the restart; the ten steps of the first move no
  // longer matter.
  stadium.Step(30);
  EXPECT_FALSE(SmoothTransitions::IsActiveOn(stadium.f(), disc));
  EXPECT_EQ(Position(), start);
  EXPECT_EQ(Body().Layer, kDiscLayer) << "the layer from before the first move comes back";
  EXPECT_FALSE(Body().Kinematic());

  // A zero duration on a running move ends it at the new target.
  SmoothTransitions::Start(stadium.f(), disc, target, Fixed::One);
  stadium.Step(5);
  // This overload takes the target, not a start point, so the disc must end at the point named
  // from.
  SmoothTransitions::Start(stadium.f(), disc, from, Fixed::Zero);
  EXPECT_FALSE(SmoothTransitions::IsActiveOn(stadium.f(), disc));
  EXPECT_EQ(Position(), from);
}

TEST_F(SmoothTransitionTest, EntitiesWithoutATransformAreRefusedAndBadDurationsWarned) {
  // Must exist before the calls below so that it catches their messages.
  dflog::Capture log;
  const EntityRef bare = stadium.f().Create();
  SmoothTransitions::Start(stadium.f(), bare, target, Fixed::One);
  EXPECT_FALSE(SmoothTransitions::IsActiveOn(stadium.f(), bare));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "cannot be applied to entity"));

  SmoothTransition raw;
  raw.To = target;
  // Added directly because Start would teleport on a zero duration, and OnAdded would never see
  // the component or log its warning.
  stadium.f().Add(disc, raw);
  EXPECT_TRUE(log.Contains(dflog::Level::Warning,
                           "SmoothTransition added to entity with a duration of 0, consider just setting the transform "
                           "position instead."));
  // One step is enough: no elapsed time is below a duration of zero, so the first update removes
  // the component and the piece goes to To.
  stadium.Step(1);
  EXPECT_FALSE(SmoothTransitions::IsActiveOn(stadium.f(), disc));
  EXPECT_EQ(Position(), target);
}

}  // namespace
}  // namespace rules
