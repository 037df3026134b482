// The curve's force over the steps of a shot, on the shipped stadium's ball.

#include <gtest/gtest.h>

#include "platform/sim/assertion.h"
#include "simulation/rules/curve_shot_config.h"
#include "simulation/rules/curve_shot_system.h"
#include "simulation/rules/stadium_frame_fixture.h"

namespace {

struct CurveFixture {
  rules::testing::StadiumFrame s;
  CurveShotEffector* effector = nullptr;
  const CurveShotConfig* config = nullptr;
  CurveShotFilter filter;

  CurveFixture() {
    const EntityRef ball = s.Ball();
    effector = s.f().Get<CurveShotEffector>(ball);
    config = effector->Config.Resolve(s.f());
    filter = {ball, effector, sim::BodyOf(s.f(), ball)};
    s.World().SetVelocity(filter.Body, FixedVector2(Fixed::FromInt(6), Fixed::Zero));
    effector->Enabled = true;
    effector->Active = true;
    effector->State.ForceMultiplier = Fixed::FromInt(3);
  }

  int32_t WallIndex() {
    for (int32_t i = 0; i < s.World().StaticCount(); ++i)
      if (s.World().GetStatic(i).TagView() == StaticCollisionTags::Wall) return i;
    return -1;
  }
};

TEST(CurveShotEffect, TheCurveTimeRunsAndAWallContactAimsItAgain) {
  CurveFixture c;
  ASSERT_NE(c.config, nullptr);
  curveshot::ApplyEffect(*c.config, c.s.f(), c.filter);
  curveshot::ApplyEffect(*c.config, c.s.f(), c.filter);
  CurveShotState& state = c.effector->State;
  EXPECT_EQ(state.TickCount, 2);
  // Counter-clockwise of the ball's heading (+x), and fading.
  EXPECT_EQ(state.ForceDirection, FixedVector2(Fixed::Zero, Fixed::One));
  EXPECT_LT(state.ForceMultiplier, Fixed::FromInt(3));
  EXPECT_GT(state.ForceMultiplier, Fixed::Zero);

  sim::physics::ContactReport wall;
  wall.Static = c.WallIndex();
  ASSERT_GE(wall.Static, 0);
  curveshot::OnCollisionEnter(*c.config, c.s.f(), c.filter, wall);
  EXPECT_EQ(state.ForceDirection, FixedVector2::Zero);
  EXPECT_EQ(state.TickCount, 2);  // the shipped curve keeps its time over a wall
  // The next step aims across the heading the wall gave the ball.
  c.s.World().SetVelocity(c.filter.Body, FixedVector2(Fixed::Zero, Fixed::FromInt(-6)));
  curveshot::ApplyEffect(*c.config, c.s.f(), c.filter);
  EXPECT_EQ(state.ForceDirection, FixedVector2(Fixed::One, Fixed::Zero));
  EXPECT_EQ(state.TickCount, 3);
}

TEST(CurveShotEffect, AForceOnAnInactiveEffectorIsTheEnginesAssertionError) {
  CurveFixture c;
  c.effector->Active = false;
  EXPECT_THROW(curveshot::ApplyEffect(*c.config, c.s.f(), c.filter), sim::AssertionError);
}

}  // namespace
