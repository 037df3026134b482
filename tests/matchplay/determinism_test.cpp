// Determinism: every step of many matches survives rollback and re-simulation
// with the same checksum, and recorded matches end with the same checksums
// whatever the compiler, its optimisation or the sanitizers.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

#include "platform/log/log.h"

#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/autoplay/rollback_sync.h"
#include "platform/sim/snapshot.h"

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
      {{101, Gameplay::GoalToWin, 2, 2}, 7103, 0x64ff6f1d7e0ab840},
      {{202, Gameplay::Penalty, 1, 2}, 2869, 0x5ab29b74370706ed},
      {{303, Gameplay::RegularTime, 1, 1}, 6699, 0xf181e6e63fcf6971},
  };
  for (const Golden& g : golden) {
    const replay::RecordResult r = autoplay::PlayAgainstBot(g.Options);
    ASSERT_TRUE(r.Error.empty()) << r.Error;
    ASSERT_FALSE(r.Log.Checksums.empty());
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(r.Log.Checksums.back()));
    EXPECT_EQ(static_cast<int32_t>(r.Log.Steps.size()), g.Steps) << "seed " << g.Options.Seed;
    EXPECT_EQ(r.Log.Checksums.back(), g.Checksum) << "seed " << g.Options.Seed << " ends with " << hex;
    EXPECT_EQ(r.LastChecksum, g.Checksum) << "seed " << g.Options.Seed;
    // Played without hashing every step, it is the same match to its last checksum.
    const replay::RecordResult unhashed = autoplay::PlayAgainstBot(g.Options, autoplay::kMaxSteps, false);
    EXPECT_TRUE(unhashed.Log.Checksums.empty());
    EXPECT_EQ(unhashed.Log.Steps, r.Log.Steps) << "seed " << g.Options.Seed;
    EXPECT_EQ(unhashed.LastChecksum, g.Checksum) << "seed " << g.Options.Seed;
    // The log alone gives the same run again, step by step.
    const replay::ReplayResult again = replay::ReplayMatch(r.Log);
    EXPECT_TRUE(again.Ok) << again.Error;
  }
}

std::vector<uint8_t> StateOf(sim::Frame& f) {
  std::vector<uint8_t> bytes;
  sim::StateStream s(&bytes, &f.Heap());
  f.SerializeState(s);
  return bytes;
}

// The frame of a real match some way in (every component kind of a match is on it).
struct MatchFrame : ::testing::Test {
  void SetUp() override {
    recorded = autoplay::PlayAgainstBot({2, Gameplay::GoalToWin, 1, 2});
    ASSERT_TRUE(recorded.Error.empty()) << recorded.Error;
    std::string error;
    runner = replay::MatchRunner::Create(recorded.Log, error);
    ASSERT_NE(runner, nullptr) << error;
  }
  void StepTo(size_t steps) {
    std::string error;
    while (static_cast<size_t>(runner->StepsDone()) < steps) ASSERT_TRUE(runner->Step(recorded.Log.Steps[static_cast<size_t>(runner->StepsDone())], error)) << error;
  }
  replay::RecordResult recorded;
  std::unique_ptr<replay::MatchRunner> runner;
};

TEST_F(MatchFrame, TheChecksumChangesWithAnyBitOfTheStateAndNothingElse) {
  StepTo(recorded.Log.Steps.size() / 2);
  const sim::Frame& frame = runner->Current();
  const uint64_t checksum = frame.CalculateChecksum();
  sim::Frame copy(frame);
  const std::vector<uint8_t> state = StateOf(copy);
  // Every byte of the written state (globals, physics bodies, slots, every component and
  // list): one bit flipped. Where the changed state reads back as a frame, its checksum differs.
  int32_t read = 0;
  for (size_t at = 0; at < state.size(); ++at) {
    std::vector<uint8_t> bad = state;
    bad[at] ^= static_cast<uint8_t>(1u << (at % 8));
    sim::Frame target(frame);
    sim::StateStream reader(bad, &target.Heap());
    {
      dflog::Capture quiet;
      target.SerializeState(reader);
    }
    if (!reader.Ok() || reader.Remaining() != 0) continue;  // a count or index no frame can hold
    if (StateOf(target) != bad) continue;                   // read back as another form of the same state
    ++read;
    ASSERT_NE(target.CalculateChecksum(), checksum) << "the bit at state byte " << at << " is not covered";
  }
  EXPECT_GT(read, static_cast<int32_t>(state.size() * 3 / 4));

  // In place: one bit of every byte of every component held, kind by kind.
  const sim::ComponentRegistry& registry = sim::ComponentRegistry::Instance();
  std::set<std::string> kinds;
  for (int t = 0; t < copy.Store().TypeCount(); ++t) {
    const sim::ComponentTypeInfo& info = registry.Info(t);
    if (!info.StreamIsBytes) continue;  // kinds with lists or padding are covered through the state above
    const uint64_t* holders = copy.Store().Holders(t);
    for (int32_t i = 0; i < copy.Store().Capacity(); ++i) {
      if (((holders[i / 64] >> (i % 64)) & 1u) == 0) continue;
      auto* bytes = static_cast<uint8_t*>(copy.Store().ComponentAt(t, i));
      for (uint32_t b = 0; b < info.Size; ++b) {
        bytes[b] ^= static_cast<uint8_t>(1u << (b % 8));
        EXPECT_NE(copy.CalculateChecksum(), checksum) << info.Name << " of entity " << i << ", byte " << b;
        bytes[b] ^= static_cast<uint8_t>(1u << (b % 8));
      }
      kinds.insert(info.Name);
    }
  }
  EXPECT_EQ(copy.CalculateChecksum(), checksum);
  for (const char* kind : {"Transform2D", "Disc", "CustomDragEffector", "Stadium", "BotHelper"})
    EXPECT_TRUE(kinds.count(kind)) << kind << " is not on the match frame";
}

TEST_F(MatchFrame, RestoredAndCopiedFramesHashAsTheFrameTheyCameFrom) {
  // Restoring rebuilds every pool in entity order and every list afresh; a copy keeps them as
  // they lie. Both must hash as the original, step by step through the match.
  const size_t end = recorded.Log.Steps.size();
  for (const size_t at : {size_t{1}, size_t{60}, end / 3, end / 2, end - 1}) {
    SCOPED_TRACE(at);
    StepTo(at);
    const sim::Frame& frame = runner->Current();
    sim::Frame restored(frame.ContextPtr());
    ASSERT_TRUE(sim::SnapshotCodec::Restore(restored, sim::SnapshotCodec::Save(frame)));
    EXPECT_EQ(restored.CalculateChecksum(), frame.CalculateChecksum());
    EXPECT_EQ(sim::Frame(frame).CalculateChecksum(), frame.CalculateChecksum());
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
