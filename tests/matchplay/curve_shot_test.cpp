// The curve shot over the stadium: the same human shot with and without the
// switch, near a wall and in midfield, and the bot's shots, which never curve.

#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/rules/curve_shot_system.h"
#include "simulation/rules/entity_position.h"
#include "tests/match/match_script.h"

namespace matchtest {
namespace {

FixedVector2 At(double x, double y) {
  return FixedVector2(Fixed::FromRaw(static_cast<int64_t>(x * 65536)), Fixed::FromRaw(static_cast<int64_t>(y * 65536)));
}

struct Shot {
  bool everActive = false;
  Fixed multiplier;                // the strength the contact gave
  std::vector<FixedVector2> ball;  // the ball's position after each step from the launch on
};

// Slot 0 shoots its disc 0 along +x from `disc` at a ball placed at `ball`, at
// full power; slot 1 passes its turns with a shot of power 0.
Shot Shoot(FixedVector2 disc, FixedVector2 ball, bool curve) {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = 7;
  Shot out;
  std::string error;
  std::unique_ptr<MatchRunner> runner = MatchRunner::Create(Header(c), error);
  EXPECT_TRUE(runner) << error;
  if (!runner) return out;
  int32_t launchedAt = -1;
  while (runner->StepsDone() < 20000 && (launchedAt < 0 || runner->StepsDone() < launchedAt + 40)) {
    Frame& f = runner->Current();
    const Match& m = runner->CurrentMatch();
    LoggedStep step;
    const bool choosing = m.Phase == MatchPhase::SetupComplete || m.Phase == MatchPhase::EndOfRoundFormationSelect;
    for (int s = 0; s < 2; ++s)
      if (choosing && !m.Players[static_cast<size_t>(s)].FormationSelected)
        step[static_cast<size_t>(s)].Command = Encode(CommandKeepFormation{});
    const int32_t turn = m.TurnData.Player.Slot();
    if (launchedAt < 0 && turn >= 0 && m.Phase == MatchPhase::DiscSelect) {
      if (turn == 0 && curve && m.Players[0].CurveShot == 0) {
        CommandEnableCurveShot on;
        on.IsCurveShot = 1;
        step[0].Command = Encode(on);
      } else {
        step[static_cast<size_t>(turn)].Command = SelectDisc(0);
      }
    } else if (launchedAt < 0 && turn >= 0 && m.Phase == MatchPhase::DiscPrime) {
      auto& s = step[static_cast<size_t>(turn)];
      s.Command = Encode(CommandReleaseDisc{});
      if (turn == 0) {
        const EntityRef d = rules::GetDiscEntity(f, 0, 0);
        rules::SetEntityPosition(f, d, disc);
        rules::ClearVelocity(f, d);
        rules::SetEntityPosition(f, rules::GetStadium(f).BallEntity, ball);
        rules::ClearBallVelocity(f);
        s.Angle = 0;
        s.Power = 25;
        launchedAt = runner->StepsDone();
      }
    }
    EXPECT_TRUE(runner->Step(step, error)) << error;
    if (launchedAt < 0) continue;
    Frame& now = runner->Current();
    out.ball.push_back(rules::GetBallPosition(now));
    const CurveShotEffector* e = now.Get<CurveShotEffector>(rules::GetStadium(now).BallEntity);
    if (e->Active && !out.everActive) out.multiplier = e->State.ForceMultiplier;
    out.everActive = out.everActive || e->Active;
  }
  EXPECT_GE(launchedAt, 0) << "slot 0 never had a turn";
  return out;
}

// How far the curved path lies to the left (+) or right (-) of the straight one.
Fixed SidewaysDeviation(const Shot& straight, const Shot& curved, size_t step) {
  const FixedVector2 travel = (straight.ball[step] - straight.ball[step - 1]).Normalized();
  return travel.Cross(curved.ball[step] - straight.ball[step]);
}

TEST(CurveShot, BendsTheBallStruckNearAWallTowardsTheSideOfTheStrength) {
  const struct {
    const char* what;
    FixedVector2 disc, ball;
    int sign;
  } cases[] = {
      // Struck below its centre near the bottom wall: the angle is positive, the ball bends left.
      {"bottom wall", At(-3, -4.3), At(-1, -3.95), +1},
      // The mirror image near the top wall: negative strength, the ball bends right (clockwise).
      {"top wall", At(-3, 4.3), At(-1, 3.95), -1},
  };
  for (const auto& c : cases) {
    const Shot straight = Shoot(c.disc, c.ball, false);
    const Shot curved = Shoot(c.disc, c.ball, true);
    EXPECT_FALSE(straight.everActive) << c.what << ": no switch, no effect";
    ASSERT_TRUE(curved.everActive) << c.what;
    EXPECT_EQ(curved.multiplier > Fixed::Zero ? 1 : -1, c.sign) << c.what;
    ASSERT_GE(curved.ball.size(), 16u);
    const Fixed deviation = SidewaysDeviation(straight, curved, 15);
    EXPECT_GT(sim::fmath::Abs(deviation), Fixed::FromRaw(200)) << c.what;
    EXPECT_EQ(deviation > Fixed::Zero ? 1 : -1, c.sign) << c.what;
  }
}

TEST(CurveShot, DoesNothingInMidfield) {
  const Shot straight = Shoot(At(-3, -0.35), At(-1, 0), false);
  const Shot curved = Shoot(At(-3, -0.35), At(-1, 0), true);
  EXPECT_FALSE(curved.everActive);
  EXPECT_EQ(curved.ball, straight.ball);
}

TEST(CurveShot, TheBotsShotsNeverCurveEvenWithTheSwitchOn) {
  const autoplay::Autopilot pilot(0, 9);
  int32_t botShotSteps = 0;
  int32_t curvedSteps = 0;
  const replay::RecordResult r = replay::RecordMatch(
      autoplay::BotMatchHeader(autoplay::BotMatchConfig({9, Gameplay::GoalToWin, 2, 2})),
      [&](MatchRunner& runner) {
        Frame& f = runner.Current();
        LoggedStep step = pilot(runner);
        if (runner.StepsDone() == 1) {  // the bot's slot switches the curve shot on
          CommandEnableCurveShot on;
          on.IsCurveShot = 1;
          step[1].Command = Encode(on);
        }
        const Match& m = runner.CurrentMatch();
        if (m.Phase == MatchPhase::DiscLaunch && m.TurnData.Player == PlayerRef::FromSlot(1)) {
          ++botShotSteps;
          const CurveShotEffector* e = f.Get<CurveShotEffector>(rules::GetStadium(f).BallEntity);
          if (f.SystemIsEnabledSelf<CurveShotSystem>() || e->Active) ++curvedSteps;
        }
        return step;
      },
      40000);
  ASSERT_TRUE(r.Error.empty()) << r.Error;
  EXPECT_EQ(r.Final.Players[1].CurveShot, 1);
  EXPECT_GT(botShotSteps, 0);
  EXPECT_EQ(curvedSteps, 0);
}

}  // namespace
}  // namespace matchtest
