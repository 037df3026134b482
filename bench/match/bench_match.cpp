// Whole matches against the bot: how long one takes to simulate, against the
// game time it covers; and the cost of rolling back and re-simulating 8 steps,
// against one ordinary step and against the 60 Hz frame budget.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/log/log.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Mode {
  const char* Name;
  autoplay::MatchOptions Options;
};

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  dflog::SetThreshold(dflog::Level::Error);
  const std::vector<Mode> modes = {
      {"goal-to-win 1", {1, Gameplay::GoalToWin, 1, 2}},
      {"goal-to-win 3", {2, Gameplay::GoalToWin, 3, 2}},
      {"regular time 2 min", {3, Gameplay::RegularTime, 1, 2}},
      {"penalty shoot-out", {4, Gameplay::Penalty, 1, 2}},
  };
  std::printf("whole match against the bot (slot 0 by the autopilot), best of 5 runs, one core\n");
  std::printf("  play: autopilot, recording and a checksum after every step (what a replay log needs)\n");
  std::printf("  simulate: the recorded inputs again, one checksum at the end\n");
  std::printf("%-20s %8s %8s %10s %12s %12s\n", "match", "steps", "game s", "play ms", "simulate ms", "x real time");
  replay::InputLog sample;
  for (const Mode& mode : modes) {
    double play = 1e300;
    double simulate = 1e300;
    replay::RecordResult r;
    for (int run = 0; run < 5; ++run) {
      const Clock::time_point start = Clock::now();
      r = autoplay::PlayAgainstBot(mode.Options);
      play = std::min(play, MillisecondsSince(start));
    }
    if (!r.Error.empty()) {
      std::fprintf(stderr, "bench_match: %s\n", r.Error.c_str());
      return 1;
    }
    for (int run = 0; run < 5; ++run) {
      std::string error;
      const Clock::time_point start = Clock::now();
      std::unique_ptr<replay::MatchRunner> runner = replay::MatchRunner::Create(r.Log, error);
      for (const replay::LoggedStep& step : r.Log.Steps) runner->Step(step, error);
      if (runner->Checksum() != r.Log.Checksums.back()) {
        std::fprintf(stderr, "bench_match: the simulation of %s ended elsewhere\n", mode.Name);
        return 1;
      }
      simulate = std::min(simulate, MillisecondsSince(start));
    }
    const double steps = static_cast<double>(r.Log.Steps.size());
    const double gameSeconds = steps / 60.0;
    std::printf("%-20s %8.0f %8.1f %10.2f %12.2f %12.0f\n", mode.Name, steps, gameSeconds, play, simulate,
                gameSeconds * 1000.0 / simulate);
    if (sample.Steps.size() < r.Log.Steps.size()) sample = r.Log;
  }

  // Rollback: restore the state of 8 steps ago and simulate them again, mid-match.
  std::string error;
  std::unique_ptr<replay::MatchRunner> runner = replay::MatchRunner::Create(sample, error);
  if (!runner) {
    std::fprintf(stderr, "bench_match: %s\n", error.c_str());
    return 1;
  }
  const int32_t from = static_cast<int32_t>(sample.Steps.size() / 2);
  for (int32_t i = 0; i < from; ++i) runner->Step(sample.Steps[static_cast<size_t>(i)], error);
  const std::vector<uint8_t> snapshot = runner->Snapshot();
  constexpr int kRepeats = 2000;
  constexpr int kDepth = 8;

  Clock::time_point start = Clock::now();
  for (int r = 0; r < kRepeats; ++r) {
    runner->Restore(snapshot, from);
    runner->Step(sample.Steps[static_cast<size_t>(from)], error);
  }
  const double oneStep = MillisecondsSince(start) / kRepeats;

  start = Clock::now();
  for (int r = 0; r < kRepeats; ++r) {
    runner->Restore(snapshot, from);
    for (int s = 0; s < kDepth; ++s) runner->Step(sample.Steps[static_cast<size_t>(from + s)], error);
    (void)runner->Checksum();
  }
  const double rollback = MillisecondsSince(start) / kRepeats;
  std::printf("\nrollback mid-match (step %d, snapshot %zu bytes), mean of %d\n", from, snapshot.size(), kRepeats);
  std::printf("restore + 1 step:             %8.1f us\n", oneStep * 1000.0);
  std::printf("restore + 8 steps + checksum: %8.1f us  (%.1f x restore + 1 step, %.2f%% of a 16.7 ms frame)\n",
              rollback * 1000.0, rollback / oneStep, rollback / (1000.0 / 60.0) * 100.0);
  return 0;
}
