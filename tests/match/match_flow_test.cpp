// Whole matches from input logs: to the final result, replayed, and resumed from a snapshot.

#include <cstdio>

#include "tests/match/match_script.h"

namespace matchtest {
namespace {

// The seed is fixed so that the same inputs lead to the same match on each run, which the checksum
// comparisons below rely on.
RuntimeConfig GoalToWin(uint8_t goals) {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = 7;
  c.GameplayConfig.Gameplay = static_cast<uint8_t>(Gameplay::GoalToWin);
  c.GameplayConfig.goalToWin = goals;
  return c;
}

// Slot 0 shoots hard at the ball on a round's first turn and asks for a goal on
// its later turns; slot 1 nudges a disc and never scores.
Script SlotZeroWins() {
  Script s;
  s.onTurn = [](MatchRunner& r, int32_t slot, LoggedStep& step) {
    const Match& m = r.CurrentMatch();
    Script shooter;
    // The power of 25 also marks slot 0's shots in the log: ReplayNoticesAChangedInput looks for
    // exactly this value, so the two must change together.
    shooter.power = slot == 0 ? 25 : 5;
    // The goal is asked for only while a disc is being selected. The return then skips the normal
    // shot, so a turn carries either the command or a shot, never both.
    if (slot == 0 && !rules::IsFirstTurn(m.TurnData) && m.Phase == MatchPhase::DiscSelect) {
      step[0].Command = Encode(CommandGoalScoredDebug{});
      return;
    }
    shooter.DefaultShot(r.Current(), m, slot, step);
  };
  return s;
}

// The match is played once for the whole suite and shared by all its tests. They must treat it as
// read-only; the test that needs a different input works on a copy of the log.
class GoalToWinMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { match_ = new replay::RecordResult(Play(GoalToWin(2), SlotZeroWins(), 40000, 5)); }
  static void TearDownTestSuite() { delete match_; }
  static replay::RecordResult* match_;
};
replay::RecordResult* GoalToWinMatch::match_ = nullptr;

TEST_F(GoalToWinMatch, EndsAtTheGoalLimitWithTheScorerAsWinner) {
  const Match& m = match_->Final;
  EXPECT_EQ(m.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(m.EndReason, MatchEndReason::Normal);
  EXPECT_EQ(m.Winner, PlayerRef::FromSlot(0));
  EXPECT_EQ(m.Players[0].Score, 2);
  EXPECT_EQ(m.Players[1].Score, 0);
  EXPECT_EQ(m.GameplayInfo.CurrentMode, Gameplay::GoalToWin);
  EXPECT_EQ(m.GameplayInfo.P1Score, 2);
  EXPECT_EQ(CountOf(match_->Events, EventGoalScored::kKindId), 2);
}

TEST_F(GoalToWinMatch, PhaseStreamRunsFromWaitingToTheEnd) {
  const auto phases = PhaseStream(match_->Events);
  // Guards the fixed indexes below, which reach up to the eighth entry. Each entry pairs the step
  // at which a phase began with the phase itself.
  ASSERT_GE(phases.size(), 12u);
  const std::vector<MatchPhase> opening = {MatchPhase::WaitingForPlayers, MatchPhase::SetupComplete,
                                           MatchPhase::MatchStart,        MatchPhase::RoundStart,
                                           MatchPhase::TurnStart,         MatchPhase::DiscSelect,
                                           MatchPhase::DiscPrime,         MatchPhase::DiscLaunch};
  for (size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(phases[i].second, opening[i]) << i;
  // Both present with their data from the first step; the start countdown is 5 s.
  EXPECT_EQ(phases[1].first, 1);
  EXPECT_EQ(CountOf(match_->Events, EventWaitingPlayerData::kKindId), 0);
  // 300 steps for 5 seconds means 60 steps to the second.
  EXPECT_EQ(phases[3].first - phases[2].first, 300);
  EXPECT_EQ(phases.back().second, MatchPhase::MatchEnd);

  // Every goal is celebrated; only the goal that does not end the match leads to a formation choice.
  int32_t roundEnds = 0, goalsCelebrated = 0, formationChoices = 0;
  for (size_t i = 0; i < phases.size(); ++i) {
    if (phases[i].second == MatchPhase::EndOfRoundFormationSelect) ++formationChoices;
    if (phases[i].second != MatchPhase::RoundEnd) continue;
    ++roundEnds;
    ASSERT_LT(i + 1, phases.size());
    const MatchPhase next = phases[i + 1].second;
    // A phase lasts until the next one begins, so its length is the difference between the two
    // starting steps.
    const int32_t length = phases[i + 1].first - phases[i].first;
    // What follows a RoundEnd tells its cause: straight into RoundStart is a foul, and anything
    // else is a goal, celebrated for 240 steps, or 4 seconds.
    if (next == MatchPhase::RoundStart) {
      EXPECT_EQ(length, 62) << "foul sequence";
    } else {
      EXPECT_EQ(length, 240) << "goal celebration";
      ++goalsCelebrated;
    }
  }
  EXPECT_EQ(goalsCelebrated, 2);
  // With a limit of two goals, the first leads to a formation choice and the second ends the
  // match, so there is one choice for two celebrations.
  EXPECT_EQ(formationChoices, 1);
  EXPECT_GE(roundEnds, 2);
}

TEST_F(GoalToWinMatch, ReplayFromTheFileGivesTheSameChecksumsAtEveryStep) {
  const std::string path = ::testing::TempDir() + "goal_to_win.dfil";
  std::string error;
  ASSERT_TRUE(replay::SaveInputLog(path, match_->Log, error)) << error;
  const replay::InputLogReadResult loaded = replay::LoadInputLog(path);
  ASSERT_TRUE(loaded.Log) << loaded.Error;
  // The log is fully in memory by now, so the file can go before the replay and does not stay
  // behind if a later check fails.
  std::remove(path.c_str());

  const replay::ReplayResult again = replay::ReplayMatch(*loaded.Log);
  ASSERT_TRUE(again.Ok) << again.Error;
  EXPECT_EQ(again.Checksums, match_->Log.Checksums);
  EXPECT_EQ(again.Final.Winner, match_->Final.Winner);
  EXPECT_EQ(PhaseStream(again.Events), PhaseStream(match_->Events));
}

TEST_F(GoalToWinMatch, ReplayNoticesAChangedInput) {
  InputLog changed = match_->Log;
  // A shot of a different power from the first launch on.
  for (LoggedStep& step : changed.Steps)
    for (replay::SlotStep& s : step)
      if (s.Power == 25) s.Power = 24;
  const replay::ReplayResult again = replay::ReplayMatch(changed);
  EXPECT_FALSE(again.Ok);
  // The start countdown alone takes 300 steps and holds no shot, so the first difference can only
  // come after it.
  EXPECT_GT(again.FirstMismatch, 300);
  EXPECT_NE(again.Error.find("checksum of step"), std::string::npos);
}

TEST_F(GoalToWinMatch, ResumedFromAHalfwaySnapshotMatchesTheWholeRun) {
  const InputLog& log = match_->Log;
  const size_t half = log.Steps.size() / 2;
  std::string error;
  auto first = MatchRunner::Create(log, error);
  ASSERT_TRUE(first) << error;
  // Runs the steps 0 to half - 1. With 1000 steps, half is 500, the last step run is 499, and the
  // snapshot must match Checksums[499].
  for (size_t i = 0; i < half; ++i) ASSERT_TRUE(first->Step(log.Steps[i], error)) << error;
  const std::vector<uint8_t> snapshot = first->Snapshot();

  auto resumed = MatchRunner::Create(log, error);
  ASSERT_TRUE(resumed) << error;
  // The step count is handed over beside the snapshot, so the resumed runner goes on from step
  // half.
  ASSERT_TRUE(resumed->Restore(snapshot, static_cast<int32_t>(half)));
  EXPECT_EQ(resumed->Checksum(), log.Checksums[half - 1]);
  for (size_t i = half; i < log.Steps.size(); ++i) {
    ASSERT_TRUE(resumed->Step(log.Steps[i], error)) << error;
    // An ASSERT stops at the first step that differs; the later ones would differ too and bury the
    // one that matters.
    ASSERT_EQ(resumed->Checksum(), log.Checksums[i]) << "step " << i;
  }
  EXPECT_EQ(resumed->CurrentMatch().Winner, PlayerRef::FromSlot(0));
}

}  // namespace
}  // namespace matchtest
