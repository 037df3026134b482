// The cooled button, the timed match's countdown and the rolling ball.

#include <gtest/gtest.h>

#include <cmath>

#include "client/match_play/ball_entity_view.h"
#include "client/match_play/small_match_widgets.h"
#include "platform/engine/test_support.h"

namespace {

TEST(CooldownUi, APressedButtonStaysLockedUntilTheCooldownHasPassed) {
  engine::FakeLoop loop;
  engine::GameObject* o = loop.runtime.CreateObject("Cooled");
  auto* button = o->AddComponent<engine::ui::Button>();
  auto* cooled = o->AddComponent<CooldownUi>();
  cooled->_button = button;
  loop.runtime.RunFrame();
  button->Press();
  EXPECT_FALSE(button->Interactable());
  for (int i = 0; i < 29; ++i) {
    loop.clock->Advance(0.1);
    loop.runtime.RunFrame();
  }
  EXPECT_FALSE(button->Interactable()) << "2.9 s of 3";
  for (int i = 0; i < 3; ++i) {
    loop.clock->Advance(0.1);
    loop.runtime.RunFrame();
  }
  EXPECT_TRUE(button->Interactable());
  EXPECT_FALSE(cooled->IsCooling());
}

TEST(TimeBasedGameplay, TheCountdownRunsOnTheRoomsClockAcrossItsWrap) {
  TimeBasedGameplay timed;
  int32_t now = 10'000;
  timed.serverTimestamp = [&] { return now; };
  timed.roomProperty = [](const std::string& key) -> std::optional<double> {
    if (key == "MatchStart") return 4'000;
    return std::nullopt;
  };
  timed.startTime = timed.StartTime();
  EXPECT_DOUBLE_EQ(timed.TimeRemaining(60, timed.startTime), 54);
  now = INT32_MAX;
  const double before = timed.TimeRemaining(120'000, 2147480000.0);
  now = INT32_MIN + 1000;  // the clock wrapped: 1.001 s later
  EXPECT_NEAR(timed.TimeRemaining(120'000, 2147480000.0), before - 1.001, 1e-9);
  EXPECT_EQ(MatchEndText(1234.4), "Match end in 1,234s");
  EXPECT_EQ(MatchEndText(59.6), "Match end in 60s");
  TimeBasedGameplay missing;
  EXPECT_DOUBLE_EQ(missing.StartTime(), 0) << "no start time in the room";
}

}  // namespace

namespace {

TEST(BallEntityView, TheBallRollsByTheDistanceOverItsRadiusAndOnlyWhenItMoves) {
  BallEntityView ball;
  ball._ballRadius = 0.5f;
  const Quat spin = Quat::AxisAngle(0, 0, 1, 30);
  ball.UpdateTransform({0, 0, 0}, spin, {}, {});
  ball.UpdateTransform({0, 0, 0}, spin, {}, {});
  EXPECT_NEAR(ball.rotation.w, spin.w, 1e-6) << "standing still: only the simulated turn";
  EXPECT_NEAR(ball.rotation.z, spin.z, 1e-6);

  BallEntityView rolling;
  rolling._ballRadius = 0.5f;
  rolling.UpdateTransform({0.5f, 0, 0}, {}, {}, {});  // half a unit along +x: one radian about -y
  const float half = 0.5f;
  EXPECT_NEAR(rolling.rotation.w, std::cos(half), 1e-5);
  EXPECT_NEAR(rolling.rotation.y, -std::sin(half), 1e-5);
  EXPECT_NEAR(rolling.position.x, 0.5f, 1e-6);
  rolling.UpdateTransform({0.5f, 0, 0}, Quat::AxisAngle(0, 0, 1, 90), {0.1f, 0, 0}, {});
  EXPECT_NEAR(rolling.position.x, 0.6f, 1e-6) << "the position error correction is added";
}

}  // namespace
