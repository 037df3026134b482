// Matches against the bot: they end normally, the bot scores in some, it shoots
// at where the pieces stand when it shoots, and it never needs a countdown to
// leave formation selection.

#include <gtest/gtest.h>

#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/rules/bot_system.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace {

using autoplay::MatchOptions;

TEST(BotMatch, MatchesEndNormallyAndTheBotScoresInSome) {
  int32_t botGoals = 0;
  int32_t botWins = 0;
  for (int32_t seed = 1; seed <= 6; ++seed) {
    const replay::RecordResult r = autoplay::PlayAgainstBot({seed, Gameplay::GoalToWin, 1, 2});
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd) << "seed " << seed;
    EXPECT_EQ(r.Final.EndReason, MatchEndReason::Normal) << "seed " << seed;
    EXPECT_EQ(std::max(r.Final.Players[0].Score, r.Final.Players[1].Score), 1) << "seed " << seed;
    botGoals += r.Final.Players[1].Score;
    botWins += r.Final.Winner == PlayerRef::FromSlot(1) ? 1 : 0;
  }
  EXPECT_GT(botGoals, 0);
  EXPECT_GT(botWins, 0);
}

TEST(BotMatch, BotConfirmsItsFormationWhenThereIsNoCountdown) {
  RuntimeConfig c = autoplay::BotMatchConfig({3, Gameplay::GoalToWin, 1, 2});
  c.FormationSelectCountdownEnabled = false;
  const replay::RecordResult r = replay::RecordMatch(autoplay::BotMatchHeader(c), autoplay::Autopilot(0, 3), 40000);
  ASSERT_TRUE(r.Error.empty()) << r.Error;
  EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(r.Final.EndReason, MatchEndReason::Normal);
}

// Watches each step for the bot's shot (its power going from 25 to 0) and
// checks the shot against the positions the pieces had at that moment.
struct ShotWatch {
  int32_t shots = 0;
  int32_t offTarget = 0;
  uint16_t lastPower = 0;
  void operator()(replay::MatchRunner& r) {
    Frame& f = r.Current();
    const BotInput* in = f.GetSingleton<BotInput>();
    if (in == nullptr) return;
    if (lastPower == 25 && in->Power == 0) {
      ++shots;
      const EntityRef disc = rules::GetDiscEntity(f, 1, f.GetSingleton<BotHelper>()->SelectedDisc);
      const FixedVector2 toBall = rules::GetBallPosition(f) - rules::PositionOf(f, disc);
      const FixedVector2 v = sim::PhysicsWorld(f)->Get(sim::BodyOf(f, disc))->Velocity;
      // Parallel and the same way: the shot goes straight at the ball's centre.
      const Fixed sine = v.Normalized().Cross(toBall.Normalized());
      if (sim::fmath::Abs(sine) > Fixed::FromRaw(66) || v.Dot(toBall) <= Fixed::Zero) ++offTarget;
    }
    lastPower = in->Power;
  }
};

TEST(BotMatch, BotShootsAtTheBallWhereItStandsAfterAKickSetUp) {
  // A shoot-out that stays level can last long: a few kicks are enough here.
  for (const Gameplay mode : {Gameplay::GoalToWin, Gameplay::Penalty}) {
    ShotWatch watch;
    const autoplay::Autopilot pilot(0);
    const replay::RecordResult r = replay::RecordMatch(
        autoplay::BotMatchHeader(autoplay::BotMatchConfig({5, mode, 2, 2})),
        [&](replay::MatchRunner& runner) {
          watch(runner);
          return pilot(runner);
        },
        mode == Gameplay::Penalty ? 4000 : 60000);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    if (mode == Gameplay::GoalToWin) {
      EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd);
    }
    EXPECT_GT(watch.shots, 0) << rules::NameOf(mode);
    EXPECT_EQ(watch.offTarget, 0) << rules::NameOf(mode);
  }
}

TEST(BotMatch, DataClaimingTheBotForSlotZeroMakesNoBot) {
  RuntimePlayer a;
  a.ID = "a";
  a.IsBot = true;
  RuntimePlayer b;
  b.ID = "b";
  std::string error;
  auto runner = replay::MatchRunner::Create(replay::NewInputLog(autoplay::BotMatchConfig({}), {a, b}), error);
  ASSERT_TRUE(runner) << error;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner->Step({}, error)) << error;
  EXPECT_TRUE(SetupBotSystem::BotEntity(runner->Current()).IsNone());
}

}  // namespace
