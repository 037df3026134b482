// Determinism: every step of many matches survives rollback and re-simulation
// with the same checksum, and recorded matches end with the same checksums
// whatever the compiler, its optimisation or the sanitizers.

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/log/log.h"

#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/autoplay/rollback_sync.h"

namespace {

using autoplay::MatchOptions;

TEST(SyncTest, EveryStepOfManyMatchesSimulatesAgainToTheSameChecksum) {
  // A whole match in every mode (the soak check plays many more on the release build).
  const MatchOptions matches[] = {
      {1, Gameplay::GoalToWin, 1, 2}, {4, Gameplay::RegularTime, 1, 1}, {5, Gameplay::Penalty, 1, 2},
      {6, Gameplay::Knockout, 1, 2},
  };
  for (const MatchOptions& o : matches) {
    const autoplay::SyncTestResult r = autoplay::RunSyncTest(autoplay::BotMatchHeader(autoplay::BotMatchConfig(o)),
                                                             autoplay::Autopilot(0, o.Seed), autoplay::kMaxSteps);
    EXPECT_TRUE(r.Ok) << "seed " << o.Seed << ": " << r.Error;
    EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd) << "seed " << o.Seed;
  }
}

// Recorded matches and the checksum each ends with. The values were produced
// by one build; every other build (gcc and clang, optimised or not, with the
// sanitizers) must give the same.
struct Golden {
  MatchOptions Options;
  int32_t Steps;
  uint64_t Checksum;
};

TEST(GoldenChecksums, RecordedMatchesEndWithTheSameChecksumOnEveryBuild) {
  const Golden golden[] = {
      {{101, Gameplay::GoalToWin, 2, 2}, 7103, 0xdda1636d32fc2d46},
      {{202, Gameplay::Penalty, 1, 2}, 2869, 0x4d9fdf4e82e32123},
      {{303, Gameplay::RegularTime, 1, 1}, 6699, 0xbd8fac800e4f6c19},
  };
  for (const Golden& g : golden) {
    const replay::RecordResult r = autoplay::PlayAgainstBot(g.Options);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    ASSERT_FALSE(r.Log.Checksums.empty());
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(r.Log.Checksums.back()));
    EXPECT_EQ(static_cast<int32_t>(r.Log.Steps.size()), g.Steps) << "seed " << g.Options.Seed;
    EXPECT_EQ(r.Log.Checksums.back(), g.Checksum) << "seed " << g.Options.Seed << " ends with " << hex;
    // The log alone gives the same run again, step by step.
    const replay::ReplayResult again = replay::ReplayMatch(r.Log);
    EXPECT_TRUE(again.Ok) << again.Error;
  }
}

}  // namespace

namespace {

// The simulation's traces would bury the test output (and slow the sanitized build).
class QuietLog : public ::testing::Environment {
 public:
  void SetUp() override { dflog::SetConsoleEnabled(false); }
  void TearDown() override { dflog::SetConsoleEnabled(true); }
};
::testing::Environment* const kQuietLog = ::testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace
