// The numbers the match's views compute, as tables: the charge arrow and the
// drag visuals, the pull's angle and power, the stadium camera, and the texts of
// the panel, the turn timer and the deadline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/match_play/charge_arrow.h"
#include "client/match_play/disc_interactor.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/match_texts.h"

namespace {

// The angle is an unsigned value that may exceed a full turn, while the pivot is expected below
// 360. Length is power * 3 / 25, so 10 gives 1.2.
TEST(ChargeArrow, PowerSetsTheLengthAndTheAngleTurnsThePivot) {
  struct Case {
    uint16_t angle, power;
    float rotation, length;
  } cases[] = {
      {0, 0, 0, 0},          // no power: nothing long, the thickness stays
      {90, 25, 90, 3},       // full power: three units
      {450, 25, 90, 3},      // the drag's 180..540 turn as their value less 360
      {270, 10, 270, 1.2f},  // power / 25 * 3
      {539, 30, 179, 3.6f},  // the arrow shows the power as given; the simulation clamps it
  };
  for (const Case& c : cases) {
    // Names the table row in a failure message, since an EXPECT that fails lets the loop go on.
    SCOPED_TRACE(std::to_string(c.angle) + "/" + std::to_string(c.power));
    ChargeArrow arrow;
    arrow.Apply(c.angle, c.power);
    EXPECT_FLOAT_EQ(arrow.pivotRotationZ, c.rotation);
    EXPECT_FLOAT_EQ(arrow.arrow.x, c.length);
    // Thickness stays at 1.3 on both other axes at any power in the table, zero included. The
    // circle differs: its three axes all follow the length.
    EXPECT_FLOAT_EQ(arrow.arrow.y, 1.3f);
    EXPECT_FLOAT_EQ(arrow.arrow.z, 1.3f);
    for (float v : {arrow.circle.x, arrow.circle.y, arrow.circle.z}) EXPECT_FLOAT_EQ(v, c.length);
  }
}

// Straight down must come out as 270, not as the -90 that ArrowRotationZ returns for the same
// direction in the next test.
TEST(ChargeArrow, TheBotsAimPointsThePivotAlongItsDirection) {
  ChargeArrow arrow;
  // Power comes first in this overload, followed by the direction's x and y.
  arrow.Apply(25, 0.0f, -1.0f);
  EXPECT_FLOAT_EQ(arrow.pivotRotationZ, 270);
  EXPECT_FLOAT_EQ(arrow.arrow.x, 3);
}

TEST(AimVisual, DistanceClampRotationScaleAndDots) {
  EXPECT_FLOAT_EQ(aim_visual::CurrentDistance(0, 0, 20), 0);
  // A negative third argument still has to yield a positive distance.
  EXPECT_FLOAT_EQ(aim_visual::CurrentDistance(0, 40, -10), 10);
  struct Clamp {
    float distance, safe;
  } clamps[] = {{-1, -1}, {0, 0}, {4.9f, 4.9f}, {5, 5}, {12, 5}};
  for (const Clamp& c : clamps) EXPECT_FLOAT_EQ(aim_visual::SafeDistance(c.distance), c.safe) << c.distance;

  struct Turn {
    float dx, dy, degrees;
  } turns[] = {{0, 1, 90}, {1, 0, 0}, {0, -1, -90}, {-1, 0, 180}, {1, 1, 45}};
  for (const Turn& t : turns) EXPECT_NEAR(aim_visual::ArrowRotationZ(t.dx, t.dy), t.degrees, 1e-4) << t.dx << "," << t.dy;

  // Both scales add 0.5 to the distance, the arrow on one axis and the circle on two. Exact
  // comparison works here because 5.5 and 2.5 have exact binary forms.
  EXPECT_EQ(aim_visual::ArrowPlaneScale(5), (ArrowScale{5.5f, 1, 0.001f}));
  EXPECT_EQ(aim_visual::CircleScale(2), (ArrowScale{2.5f, 2.5f, 0.001f}));

  struct Dots {
    float scaleX;
    int shown;
  } dots[] = {{2.2f, 4}, {1.25f, 2}, {1.75f, 4}, {0.01f, 0}, {0, 0}, {9, 10}};
  for (const Dots& d : dots) EXPECT_EQ(aim_visual::ActiveDotCount(d.scaleX, 10), d.shown) << d.scaleX;
  const float sizes[] = {0.025f, 0.022f, 0.020f, 0.018f, 0.016f};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(aim_visual::DotSize(k), sizes[k], 1e-6) << k;
}

// The pulse advances in steps, so its peak may land slightly past 0.2. The test therefore brackets
// the highest value between 0.2 and 0.22 instead of asking for an exact one.
TEST(AimVisual, TheGoalGlowPulsesBetweenNothingAndAFifth) {
  aim_visual::GlowPulse glow;
  float highest = 0;
  bool fell = false;
  for (int i = 0; i < 50; ++i) {
    glow.Advance(0.1f, 0.1f);
    highest = std::max(highest, glow.intensity);
    if (!glow.rising) fell = true;
  }
  EXPECT_TRUE(fell);
  EXPECT_GE(highest, 0.2f);
  EXPECT_LT(highest, 0.22f);
}

// The angle is the pull's own direction, taken in 0..360, plus 180. A pull straight down points to
// 270 and so gives 450, not 90. Power is 8 per unit of distance up to 25: one unit gives 8, and
// ten units would give 80 but stop at 25.
TEST(DiscAim, ThePullAimsTheDiscTheOtherWayAndSetsItsPower) {
  const disc_aim::Vec centre{1, 1};
  struct Case {
    disc_aim::Vec t;
    float angle, power;
  } cases[] = {
      {{2, 1}, 180, 8},      // pulled to the right: shot to the left
      {{1, 2}, 270, 8},      // pulled up: shot down
      {{0, 1}, 360, 8},      // pulled left: shot right (the value lies in 180..540)
      {{1, 1}, 180, 0},      // no pull
      {{1, -2.125f}, 450, 25},  // 3.125 units: full power
      {{1, 11}, 270, 25},    // far off the pitch: still full power, no more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t.x) + "," + std::to_string(c.t.y));
    EXPECT_NEAR(disc_aim::CalculateAngle(centre, c.t), c.angle, 1e-3);
    EXPECT_NEAR(disc_aim::CalculatePower(centre, c.t), c.power, 1e-4);
  }
  EXPECT_TRUE(disc_aim::IsOnRight({0, 1}, {1, 0}));
  // Half a unit to the right is not enough although a whole unit is, so the check has a threshold
  // and does not just look at the sign.
  EXPECT_FALSE(disc_aim::IsOnRight({0, 1}, {0.5f, 0}));
  EXPECT_FALSE(disc_aim::IsOnRight({0, 1}, {-2, 0}));
  // In this overload the flag only chooses the sign, and the size of the power is kept.
  EXPECT_FLOAT_EQ(disc_aim::CalculatePower(0.5f, true), 0.5f);
  EXPECT_FLOAT_EQ(disc_aim::CalculatePower(0.5f, false), -0.5f);
  // A radius of 0.35 gives the disc back below power 0.35 * 25 / 3.
  EXPECT_TRUE(disc_aim::ReselectionPossible(2.9f, 0.35f));
  // The limit works out to 0.35 * 25 / 3 = 2.917, so 2.9 and 3 lie just on either side of it.
  EXPECT_FALSE(disc_aim::ReselectionPossible(3, 0.35f));
}

TEST(StadiumCamera, TheWholeStadiumFitsWhereTheHudAndButtonsLeaveRoom) {
  using engine::ui::Rect;
  // The stadium's outer walls, as the shipped map has them.
  const render::WorldPoint lo{-10.55f, -6}, hi{10.55f, 6};
  const auto hud = [](float w) { return Rect{0, 0, w, 150}; };
  // Two boxes of 220 by 80, each 30 from its side edge and 20 above the bottom.
  const auto buttons = [](float w, float h) {
    return std::vector<Rect>{{30, h - 100, 220, 80}, {w - 250, h - 100, 220, 80}};
  };
  struct Case {
    const char* name;
    float w, h;
    bool hudShown, buttonsShown, turned;
    // A lower bound in pixels for one world unit. In the first row, 86 makes the 21.1 units of
    // length take about 1815 of the 1920 pixels.
    float minPixelsPerUnit;  // the stadium is not made smaller than it must be
    bool halfTurned = false;  // flipped and mirrored, as the second player of an online match sees it
  } cases[] = {
      {"16:9, nothing over it", 1920, 1080, false, false, false, 86},
      {"16:9, the HUD", 1920, 1080, true, false, false, 74},
      {"16:9, the HUD and buttons", 1920, 1080, true, true, false, 66},
      {"20:9, the HUD and buttons", 2400, 1080, true, true, false, 74},
      {"portrait, the HUD and buttons", 1080, 1920, true, true, false, 48},
      {"portrait turned, the HUD", 1080, 1920, true, false, true, 80},
      {"portrait turned, the HUD and buttons", 1080, 1920, true, true, true, 75},
      {"20:9 upright turned, the HUD", 1080, 2400, true, false, true, 85},
      {"16:9 half turned, the HUD and buttons", 1920, 1080, true, true, false, 66, true},
      {"portrait turned and half turned, the HUD and buttons", 1080, 1920, true, true, true, 75, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect screen{0, 0, c.w, c.h};
    std::vector<Rect> covers;
    if (c.hudShown) covers.push_back(hud(c.w));
    if (c.buttonsShown)
      for (const Rect& b : buttons(c.w, c.h)) covers.push_back(b);
    // The margin is added on both sides of each axis before dividing, so the ratio is that of the
    // padded stadium. When turned, the length runs down the screen and the ratio is inverted.
    float aspect = (hi.x - lo.x + 2 * match_play::kCameraMargin) / (hi.y - lo.y + 2 * match_play::kCameraMargin);
    if (c.turned) aspect = 1 / aspect;
    // The last flag is passed twice because a half turn is a flip and a mirroring together.
    const render::OrthoCamera camera =
        match_play::FitInto(lo, hi, screen, match_play::FreeArea(screen, covers, aspect), c.turned, c.halfTurned, c.halfTurned);
    const render::Rect view{0, 0, c.w, c.h};
    const render::WorldPoint a = camera.ToScreen(lo, view), b = camera.ToScreen(hi, view);
    // Turning and flipping change which corner ends up at the top left, so the box is built from
    // minima and absolute differences.
    const Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    // Turned, the stadium's length runs down the screen.
    EXPECT_EQ(box.height > box.width, c.turned) << box.width << "x" << box.height;
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.Right(), c.w + 0.01f);
    EXPECT_LE(box.Bottom(), c.h + 0.01f);
    // The stadium's box may not overlap the HUD or a button at all, which is stricter than staying
    // on the screen.
    for (const Rect& cover : covers) EXPECT_TRUE(box.Intersect(cover).Empty()) << cover.x << "," << cover.y;
    EXPECT_GE(camera.PixelsPerUnit(view), c.minPixelsPerUnit);
    // Centred in the room it was given: as far from the left edge as from the right.
    EXPECT_NEAR(box.x, c.w - box.Right(), 1);
    // Half turned, the stadium's low corner lies where the high one does otherwise.
    const render::WorldPoint low = camera.ToScreen(lo, view), high = camera.ToScreen(hi, view);
    // Screen y grows downward, so the low corner normally lies at the bottom left. Turning alone
    // puts it bottom right, a half turn alone top right, and both together top left. That is why x
    // flips when exactly one flag is set, while y depends on the half turn only.
    EXPECT_EQ(low.x > high.x, c.halfTurned != c.turned);
    EXPECT_EQ(low.y < high.y, c.halfTurned);
  }
}

// The expected deadline and phase lines are English, so these tests depend on what Localize
// returns for the keys as well as on the arithmetic.
TEST(MatchTexts, ClocksTimersAndTheDeadline) {
  EXPECT_EQ(match_texts::Clock(65), "00:01:05");
  EXPECT_EQ(match_texts::Clock(3 * 3600 + 7), "03:00:07");
  EXPECT_EQ(match_texts::PanelClock(Fixed::FromInt(65)), "00:01:05");
  EXPECT_EQ(match_texts::PanelClock(Fixed::FromRaw(65536 - 1)), "") << "under a second left: the clock keeps its text";
  EXPECT_EQ(match_texts::PanelClock(Fixed::FromInt(-3)), "");

  struct Timer {
    float seconds;
    const char* text;
  } timers[] = {{45, "00:45"}, {75.4f, "01:15"}, {74.5f, "01:14"}, {75.5f, "01:16"}, {0.4f, "00:00"}, {-2, "00:00"}, {600, "10:00"}};
  // Of the rows, 74.5 and 75.5 show halves going to the even second, and -2 shows the stop at
  // zero.
  for (const Timer& t : timers) EXPECT_EQ(match_texts::TurnTimer(t.seconds), t.text) << t.seconds;

  EXPECT_EQ(match_texts::Deadline(Fixed::FromRaw(83 * 65536 + 32768)), "End in 00:01:23.5000000");
  EXPECT_EQ(match_texts::Deadline(Fixed::FromInt(90)), "End in 00:01:30");
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a mistake in any single division would
  // show.
  EXPECT_EQ(match_texts::Deadline(Fixed::FromInt(90061)), "End in 1.01:01:01");
  EXPECT_EQ(match_texts::FormationTimer(14), "14 s");
}

TEST(MatchTexts, TheLineUnderTheLoserSaysHowTheMatchEnded) {
  const struct {
    MatchEndReason reason;
    const char* line;
  } cases[] = {
      {MatchEndReason::Normal, ""},
      {MatchEndReason::None, ""},
      {MatchEndReason::Forfeit, "Left the match"},
      {MatchEndReason::DisconnectTime, "Did not come back in time"},
      {MatchEndReason::TurnDisconnectCount, "Lost the connection too often"},
      {MatchEndReason::SingleTurnDisconnectCount, "Lost the connection too often in one turn"},
      {MatchEndReason::Timeout, "The match ran out of time"},
  };
  // The reason's number is printed on failure to identify the row.
  for (const auto& c : cases) EXPECT_EQ(match_texts::EndReasonText(c.reason), c.line) << static_cast<int>(c.reason);
}

TEST(MatchTexts, ThePanelNamesTheModeAndItsPhase) {
  EXPECT_EQ(match_texts::GameplayText(Gameplay::Knockout), "Knockout");
  EXPECT_EQ(match_texts::GameplayText(Gameplay::Penalty), "Penalty");
  EXPECT_EQ(match_texts::GameplayText(Gameplay::RegularTime), "Arena");
  EXPECT_EQ(match_texts::GameplayText(Gameplay::GoalToWin), "");
  struct Phase {
    Gameplay mode;
    int phase;
    const char* text;
  } phases[] = {{Gameplay::Penalty, 0, "Last Round"},  {Gameplay::Penalty, 1, "Deciding Winner"},
                {Gameplay::RegularTime, 1, "Extra Time"}, {Gameplay::RegularTime, 0, ""},
                {Gameplay::Knockout, 1, ""}};
  for (const Phase& p : phases) EXPECT_EQ(match_texts::PhaseText(p.mode, p.phase), p.text);
  // Two consecutive turns share a marker through integer division: turns 3 and 4 both give 1, and
  // turn 9 gives 8 / 2 = 4.
  const int markers[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {9, 4}};
  for (const auto& m : markers) EXPECT_EQ(match_texts::PenaltyMarker(m[0]), m[1]) << m[0];
}

}  // namespace
