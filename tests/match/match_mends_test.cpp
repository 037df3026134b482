// Rules that whole-match play showed wrong or untested: a goal against a time-out
// in one step, the curve flag across rounds, the debug goal's device rule, the
// wrong side's release, a drop while priming and the disc-on-disc report.

#include "tests/match/match_script.h"

namespace matchtest {
namespace {

RuntimeConfig Config() {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = 11;
  c.StartCountdownEnabled = false;
  c.GameplayConfig.goalToWin = 5;
  return c;
}

Script Idle() {
  Script s;
  s.shoot = false;
  return s;
}

bool AtTurn(const Match& m, int32_t number) { return m.Phase == MatchPhase::DiscSelect && m.TurnData.Number == number; }
size_t TurnSlot(const Match& m) { return static_cast<size_t>(m.TurnData.Player.Slot()); }

TEST(MatchMendsTest, AGoalInTheStepTheTurnRunsOutEndsTheRound) {
  LiveMatch live(Config(), Idle());
  const int32_t limit = Config().GetTurnTimerDurationTicks(live.f());
  ASSERT_TRUE(live.RunUntil([&](const Match& m) { return AtTurn(m, 2) && m.TurnData.TimerTicks == limit - 1; }, 4000));
  const size_t scorer = TurnSlot(live.m());
  live.StepWith([&](LoggedStep& s) { s[scorer].Command = Encode(CommandGoalScoredDebug{}); });
  EXPECT_EQ(live.m().Phase, MatchPhase::RoundEnd);
  EXPECT_EQ(live.m().Players[scorer].Score, 1);
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::EndOfRoundFormationSelect), 400));
}

TEST(MatchMendsTest, TheCurveFlagEndsWithTheRound) {
  LiveMatch live(Config(), Idle());
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 4000));
  const size_t turn = TurnSlot(live.m());
  const EntityRef disc = rules::GetDiscEntity(live.f(), static_cast<int32_t>(turn), 1);
  live.f().Get<Disc>(disc)->CurveShotActive = true;
  live.StepWith([&](LoggedStep& s) { s[turn].Command = Encode(CommandGoalScoredDebug{}); });
  ASSERT_EQ(live.m().Phase, MatchPhase::RoundEnd);
  EXPECT_FALSE(live.f().Get<Disc>(disc)->CurveShotActive);
}

// Whether a debug goal counts is the session's setting, shared by every peer and
// replay, not which slots this device happens to play.
TEST(MatchMendsTest, TheDebugGoalFollowsTheSessionNotTheDevicesSlots) {
  struct Case {
    bool oneDevice;
    uint32_t localSlots;
    bool counts;
  };
  for (const Case c : {Case{true, 0x1, true}, Case{true, 0x0, true}, Case{false, 0x3, false}}) {
    LiveMatch live(Config(), Idle(), c.oneDevice);
    ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 4000));
    live.f().SetLocalPlayers(c.localSlots);
    const size_t turn = TurnSlot(live.m());
    live.StepWith([&](LoggedStep& s) { s[turn].Command = Encode(CommandGoalScoredDebug{}); });
    EXPECT_EQ(live.m().Players[turn].Score, c.counts ? 1 : 0) << c.oneDevice << " " << c.localSlots;
  }
}

TEST(MatchMendsTest, OnlyTheTurnPlayerReleasesAndADropWhilePrimingGoesBackToSelection) {
  LiveMatch live(Config(), Idle());
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 4000));
  const size_t turn = TurnSlot(live.m());
  const size_t other = 1 - turn;
  live.StepWith([&](LoggedStep& s) { s[turn].Command = SelectDisc(2); });
  ASSERT_EQ(live.m().Phase, MatchPhase::DiscPrime);
  dflog::Capture log;
  live.StepWith([&](LoggedStep& s) {
    s[other].Power = 25;
    s[other].Command = Encode(CommandReleaseDisc{});
  });
  EXPECT_EQ(live.m().Phase, MatchPhase::DiscPrime);
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "tried to release the selected disc while not their turn"));
  live.StepWith([&](LoggedStep& s) { s[turn].Present = false; });
  EXPECT_EQ(live.m().Phase, MatchPhase::DiscSelect);
}

// Two discs meeting are reported once, by the disc of the higher priority.
TEST(MatchMendsTest, ADiscOnDiscContactIsReportedOnceByTheHigherPriority) {
  Script s;  // every shot: the nearest disc straight at the ball, full power
  std::string error;
  auto runner = MatchRunner::Create(Header(Config()), error);
  ASSERT_TRUE(runner) << error;
  int32_t reports = 0;
  int32_t lowerFirst = 0;
  runner->Session().Events().Subscribe(EventDiscOnDiscCollisionFX::kKindId, [&](const sim::EventBase& e) {
    const auto& fx = static_cast<const EventDiscOnDiscCollisionFX&>(e);
    const Disc* a = runner->Current().Get<Disc>(fx.Entity);
    const Disc* b = runner->Current().Get<Disc>(fx.Other);
    ASSERT_TRUE(a && b);
    ++reports;
    lowerFirst += a->CollisionPriority < b->CollisionPriority ? 1 : 0;
  });
  for (int i = 0; i < 6000 && reports < 3; ++i) ASSERT_TRUE(runner->Step(s(*runner), error)) << error;
  EXPECT_GT(reports, 0);
  EXPECT_EQ(lowerFirst, 0);
}

}  // namespace
}  // namespace matchtest
