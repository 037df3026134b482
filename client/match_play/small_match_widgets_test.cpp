// The cooled button, the timed match's countdown, the rolling ball and a copied
// formation card.

#include <gtest/gtest.h>

#include <cmath>

#include "client/match_play/ball_entity_view.h"
#include "client/match_play/formation_widget.h"
#include "client/match_play/match_scene.h"
#include "client/match_play/small_match_widgets.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

// The component gets its button before the first frame runs, and the press comes after that frame.
// The lock is then checked on both sides of the limit: 29 steps of 0.1 s make 2.9 s, still locked,
// and three more make 3.2 s.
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
  // Three steps, not one: the extra 0.2 s keeps rounding in the summed tenths from deciding the
  // result.
  for (int i = 0; i < 3; ++i) {
    loop.clock->Advance(0.1);
    loop.runtime.RunFrame();
  }
  EXPECT_TRUE(button->Interactable());
  EXPECT_FALSE(cooled->IsCooling());
}

// The clock and the start time are in milliseconds, the duration and the remainder in seconds:
// 10,000 - 4,000 is 6 s gone, so 54 of 60 remain.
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
  // INT32_MAX is 3,647 ms past this start, so 119,996.353 s remain. The next clock value is 1 ms
  // to wrap plus 1,000 ms further on; a plain subtraction of the negative value would instead add
  // weeks to the remainder.
  const double before = timed.TimeRemaining(120'000, 2147480000.0);
  now = INT32_MIN + 1000;  // the clock wrapped: 1.001 s later
  EXPECT_NEAR(timed.TimeRemaining(120'000, 2147480000.0), before - 1.001, 1e-9);
  // The text rounds to the nearest second and groups thousands: 1234.4 drops to 1,234 while 59.6
  // rises to 60.
  EXPECT_EQ(MatchEndText(1234.4), "Match end in 1,234s");
  EXPECT_EQ(MatchEndText(59.6), "Match end in 60s");
  TimeBasedGameplay missing;
  EXPECT_DOUBLE_EQ(missing.StartTime(), 0) << "no start time in the room";
}

}  // namespace

namespace {

// The view's rotation combines the simulated turn with the roll worked out from movement.
// Repeating a call with the same place and spin must give that spin once, not add it up.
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
  // A new view measures its first move from the origin. A distance of 0.5 over a radius of 0.5 is
  // one radian, and a quaternion stores half the angle, hence the cosine and sine of 0.5 below.
  rolling.UpdateTransform({0.5f, 0, 0}, {}, {}, {});  // half a unit along +x: one radian about -y
  const float half = 0.5f;
  EXPECT_NEAR(rolling.rotation.w, std::cos(half), 1e-5);
  EXPECT_NEAR(rolling.rotation.y, -std::sin(half), 1e-5);
  EXPECT_NEAR(rolling.position.x, 0.5f, 1e-6);
  rolling.UpdateTransform({0.5f, 0, 0}, Quat::AxisAngle(0, 0, 1, 90), {0.1f, 0, 0}, {});
  EXPECT_NEAR(rolling.position.x, 0.6f, 1e-6) << "the position error correction is added";
}

}  // namespace

namespace {

// A formation card copied from one on screen draws into its own parts and presses
// its own button; the original keeps what it showed.
TEST(FormationView, ACopiedCardShowsItsFormationInItsOwnParts) {
  RegisterFormationComponents();
  engine::FakeLoop loop;
  engine::GameObject* card = engine::ui::InstantiateTemplate("FormationView", nullptr, loop.runtime);
  ASSERT_NE(card, nullptr);
  auto* original = card->GetComponent<FormationView>();
  ASSERT_NE(original, nullptr);
  original->ApplyFormation("Balance", {{0.5f, 0.5f}}, 1);
  // Taken before the copy is made and changed, so a write that reaches the original shows up as a
  // difference.
  const std::string shown = original->__nameText->GetText();
  engine::GameObject* copy = loop.runtime.Instantiate(*card);
  auto* view = copy->GetComponent<FormationView>();
  view->ApplyFormation("Attacking", {{0.1f, 0.9f}, {0.2f, 0.2f}}, 7);
  EXPECT_EQ(view->GetIndex(), 7);
  EXPECT_EQ(view->__nameText.Get(), copy->Find("Name")->GetComponent<engine::ui::Text>());
  EXPECT_NE(view->__nameText->GetText(), shown);
  EXPECT_EQ(original->__nameText->GetText(), shown) << "the copy wrote its name on the original";
  EXPECT_EQ(view->__positionsRoot.Get(), copy->Find("Positions"));
  // Equal counts show that the copy lost no targets and gained none before their parents are
  // checked one by one.
  ASSERT_EQ(view->__positionTargets.size(), original->__positionTargets.size());
  for (size_t k = 0; k < view->__positionTargets.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(view->__positionTargets[k].Get()->Parent(), copy->Find("Positions"));
  }
  // The x share given for a position must arrive as the target's left anchor: 0.1 on the copy,
  // while the original keeps 0.5.
  const auto anchor = [](const engine::Ref<engine::GameObject>& o) { return o->GetComponent<engine::ui::RectTransform>()->geometry.anchorMin; };
  EXPECT_FLOAT_EQ(anchor(view->__positionTargets[0]).x, 0.1f);
  EXPECT_FLOAT_EQ(anchor(original->__positionTargets[0]).x, 0.5f);
  EXPECT_EQ(view->_button.Get(), copy->GetComponent<engine::ui::Button>());
}

}  // namespace
