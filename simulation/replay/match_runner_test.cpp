/*
 * Checks that a bad header, step or checksum list is refused with a telling message, and that
 * rolling back leads to the same states again. The headers start from the shipped stadium's
 * configuration and two players, and each test then spoils one part or plays on. Refusals are
 * matched by a piece of their message, so these tests depend on the runner's wording.
 */
#include "simulation/replay/match_runner.h"

#include <gtest/gtest.h>

#include "simulation/messages/commands.h"

namespace replay {
namespace {

std::vector<RuntimePlayer> TwoPlayers() {
  RuntimePlayer a;
  a.Nickname = "Ana";
  RuntimePlayer b;
  b.Nickname = "Ben";
  return {a, b};
}

TEST(MatchRunnerTest, RefusesAMatchThatCannotBePlayed) {
  struct Case {
    const char* name;
    InputLog header;
    const char* error;
  };
  // Each header below breaks one thing and leaves the rest valid, so the message shows which check
  // refused it.
  InputLog zeroRate = NewInputLog(StadiumRuntimeConfig(), TwoPlayers(), 0);
  RuntimeConfig noFormations = StadiumRuntimeConfig();
  noFormations.Formations.Id = 0;
  RuntimeConfig noSettings = StadiumRuntimeConfig();
  noSettings.SimulationConfig.Id = 12345;
  InputLog badConfig = NewInputLog(StadiumRuntimeConfig(), TwoPlayers());
  badConfig.Config.resize(10);
  InputLog badPlayer = NewInputLog(StadiumRuntimeConfig(), TwoPlayers());
  badPlayer.Players[1].Data = {0};
  const Case cases[] = {
      {"zero rate", zeroRate, "positive update rate, not 0"},
      {"no formations", NewInputLog(noFormations, TwoPlayers()), "formation list 0 is not among"},
      {"no settings", NewInputLog(noSettings, TwoPlayers()), "simulation settings 12345"},
      {"config bytes", badConfig, "runtime configuration cannot be read"},
      {"player bytes", badPlayer, "slot 1 cannot be read"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MatchRunner::Create(c.header, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(MatchRunnerTest, RefusesPlayerDataAndACommandOfOneSlotInOneStep) {
  std::string error;
  auto runner = MatchRunner::Create(NewInputLog(StadiumRuntimeConfig(), TwoPlayers()), error);
  ASSERT_TRUE(runner) << error;
  LoggedStep step;
  CommandForfeit forfeit;
  // The header's players arrive at step 0, so slot 1 already has data going with that step; a
  // command beside it gets the whole step refused, and the count stays 0.
  step[1].Command = EncodeCommand(forfeit);
  EXPECT_FALSE(runner->Step(step, error));
  EXPECT_NE(error.find("slot 1 sends both its data and a command in step 0"), std::string::npos) << error;
  EXPECT_EQ(runner->StepsDone(), 0);
}

TEST(MatchRunnerTest, ReplayRefusesChecksumsThatDoNotMatchTheSteps) {
  InputLog log = NewInputLog(StadiumRuntimeConfig(), TwoPlayers());
  log.Steps.resize(3);
  // The number of checksums is at fault here, so their values need not be real.
  log.Checksums = {1, 2};
  const ReplayResult r = ReplayMatch(log);
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.Error.find("2 checksums for 3 steps"), std::string::npos) << r.Error;
}

}  // namespace
}  // namespace replay

namespace replay {
namespace {

TEST(MatchRunnerTest, RollsBackThroughTheFrameRingToTheSameChecksums) {
  std::string error;
  auto runner = MatchRunner::Create(NewInputLog(StadiumRuntimeConfig(), TwoPlayers()), error);
  ASSERT_TRUE(runner) << error;
  sim::FrameRing ring(3);
  LoggedStep step;
  std::vector<uint64_t> first;
  for (int i = 0; i < 5; ++i) {
    // Saved before the step, so the frame kept in pass i is the state after i steps, while
    // first[i] is the checksum after i + 1.
    runner->Save(ring);
    ASSERT_TRUE(runner->Step(i == 0 ? step : LoggedStep{}, error)) << error;
    first.push_back(runner->Checksum());
  }
  // Frames 2, 3 and 4 are kept; 0 and 1 were replaced.
  EXPECT_FALSE(runner->Restore(ring, 1));
  ASSERT_TRUE(runner->Restore(ring, 2));
  EXPECT_EQ(runner->StepsDone(), 2);
  // Two steps are done, so the next checksum must equal first[2], and so on up to first[4].
  for (int i = 2; i < 5; ++i) {
    ASSERT_TRUE(runner->Step(LoggedStep{}, error)) << error;
    EXPECT_EQ(runner->Checksum(), first[static_cast<size_t>(i)]) << i;
  }
}

}  // namespace
}  // namespace replay
