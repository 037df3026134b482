// Matches against the bot: they end normally, the bot scores in some, it shoots
// at where the pieces stand when it shoots, and it never needs a countdown to
// leave formation selection.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/messages/events.h"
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

TEST(BotMatch, LevelMatchesWhoseExtraTimeEndsDuringTheBotsShotEnd) {
  // These seeds have the clock run out while the bot's shot still rolls.
  for (const int32_t seed : {26, 318, 321}) {
    const replay::RecordResult r = autoplay::PlayAgainstBot({seed, Gameplay::RegularTime, 1, 1});
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd) << "seed " << seed;
    EXPECT_EQ(r.Final.EndReason, MatchEndReason::Normal) << "seed " << seed;
  }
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
  int32_t outsideItsTurn = 0;  // shots in any phase but its prime phase
  uint16_t lastPower = 0;
  void operator()(replay::MatchRunner& r) {
    Frame& f = r.Current();
    const BotInput* in = f.GetSingleton<BotInput>();
    if (in == nullptr) return;
    if (lastPower == 25 && in->Power == 0) {
      ++shots;
      if (r.CurrentMatch().Phase != MatchPhase::DiscPrime) ++outsideItsTurn;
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
  for (const Gameplay mode : {Gameplay::GoalToWin, Gameplay::Penalty}) {
    ShotWatch watch;
    const autoplay::Autopilot pilot(0);
    const replay::RecordResult r = replay::RecordMatch(
        autoplay::BotMatchHeader(autoplay::BotMatchConfig({5, mode, 2, 2})),
        [&](replay::MatchRunner& runner) {
          watch(runner);
          return pilot(runner);
        },
        60000);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd);
    EXPECT_GT(watch.shots, 0) << rules::NameOf(mode);
    EXPECT_EQ(watch.offTarget, 0) << rules::NameOf(mode);
  }
}

TEST(BotMatch, ShootOutsAgainstTheBotEndAndItsKicksBothScoreAndMiss) {
  int32_t botGoals = 0;
  int32_t botKicks = 0;
  for (const int32_t seed : {20, 1, 2, 3, 4, 5}) {
    ShotWatch watch;
    const autoplay::Autopilot pilot(0, seed);
    const replay::RecordResult r = replay::RecordMatch(
        autoplay::BotMatchHeader(autoplay::BotMatchConfig({seed, Gameplay::Penalty, 1, 1})),
        [&](replay::MatchRunner& runner) {
          watch(runner);
          return pilot(runner);
        },
        autoplay::kMaxSteps);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    ASSERT_EQ(r.Final.Phase, MatchPhase::MatchEnd) << "seed " << seed;
    EXPECT_EQ(std::abs(r.Final.Players[0].Score - r.Final.Players[1].Score), 1) << "seed " << seed;
    botKicks += watch.shots;
    for (const replay::EventRecord& e : r.Events)
      botGoals += e.Kind == EventGoalScored::kKindId && e.Player == PlayerRef::FromSlot(1) ? 1 : 0;
  }
  EXPECT_GT(botGoals, 0);
  EXPECT_LT(botGoals, botKicks);
}

TEST(BotMatch, BotPlaysOnAfterTheShootOutTakesAwayTheTurnItWasAimingIn) {
  // A clock so short that the switch to penalties falls in the middle of a
  // turn; some seeds make it the bot's turn, while it waits to shoot. The
  // aimed shot must not go off in the new round, and the bot must take its
  // next turn.
  int32_t interrupted = 0;
  for (int32_t seed = 1; seed <= 6; ++seed) {
    RuntimeConfig c = autoplay::BotMatchConfig({seed, Gameplay::RegularTime, 1, 1});
    c.GameplayConfig.MatchTimerDuration = Fixed::Half;
    c.GameplayConfig.MatchExtraTimeDuration = Fixed::Half;
    const autoplay::Autopilot pilot(0, seed);
    ShotWatch watch;
    bool botWasAiming = false;
    int32_t switchedAt = -1;
    int32_t shotsAtSwitch = 0;
    const replay::RecordResult r = replay::RecordMatch(
        autoplay::BotMatchHeader(c),
        [&](replay::MatchRunner& runner) {
          watch(runner);
          const Match& m = runner.CurrentMatch();
          if (switchedAt < 0 && m.GameplayInfo.CurrentMode == Gameplay::Penalty) {
            switchedAt = runner.StepsDone();
            shotsAtSwitch = watch.shots;
          }
          if (switchedAt < 0) botWasAiming = rules::IsBotTurn(runner.Current()) && m.Phase == MatchPhase::DiscPrime;
          return pilot(runner);
        },
        60000);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    // Every seed ends, whether or not the bot was aiming when the clock ran out.
    EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd) << "seed " << seed;
    if (switchedAt < 0 || !botWasAiming) continue;
    ++interrupted;
    EXPECT_GT(watch.shots, shotsAtSwitch) << "seed " << seed << ": the bot never shot again";
    EXPECT_EQ(watch.outsideItsTurn, 0) << "seed " << seed;
  }
  EXPECT_GT(interrupted, 0);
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
