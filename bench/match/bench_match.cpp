// The match frame and the step, measured on real matches against the bot: the
// frame's size, copy + checksum against memcpy of the same bytes, the cost of
// a step simulated and played, a whole 3-goal match, and rolling back and
// re-simulating 8 steps; each beside its goal.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/log/log.h"
#include "platform/sim/frame_ring.h"
#include "simulation/autoplay/autopilot.h"
#include "simulation/autoplay/bot_match.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The best of `runs` timings of fn, in microseconds.
template <class Fn>
double Best(int runs, Fn&& fn) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    fn();
    best = std::min(best, MicrosecondsSince(start));
  }
  return best;
}

void Line(const char* what, double value, const char* unit, const char* goal, bool met) {
  std::printf("%-40s %10.2f %-6s goal %-14s %s\n", what, value, unit, goal, met ? "met" : "not met");
}

std::unique_ptr<replay::MatchRunner> Runner(const replay::InputLog& log) {
  std::string error;
  auto runner = replay::MatchRunner::Create(log, error);
  if (!runner) std::fprintf(stderr, "bench_match: %s\n", error.c_str());
  return runner;
}

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  dflog::SetThreshold(dflog::Level::Error);
  // A 3-goal match against the bot: the match the goals are set for.
  const autoplay::MatchOptions options{2, Gameplay::GoalToWin, 3, 2};
  replay::RecordResult recorded;
  const double play = Best(5, [&] { recorded = autoplay::PlayAgainstBot(options); });
  if (!recorded.Error.empty() || recorded.Final.Phase != MatchPhase::MatchEnd) {
    std::fprintf(stderr, "bench_match: the match did not end: %s\n", recorded.Error.c_str());
    return 1;
  }
  const replay::InputLog& log = recorded.Log;
  const double steps = static_cast<double>(log.Steps.size());

  // Simulated: the recorded inputs again, one checksum at the end.
  const double simulate = Best(5, [&] {
    std::string error;
    auto runner = Runner(log);
    for (const replay::LoggedStep& step : log.Steps) runner->Step(step, error);
    if (runner->Checksum() != log.Checksums.back()) std::fprintf(stderr, "bench_match: the replay ended elsewhere\n");
  });

  // The frame of the middle of the match.
  auto runner = Runner(log);
  if (!runner) return 1;
  std::string error;
  const int32_t middle = static_cast<int32_t>(log.Steps.size() / 2);
  for (int32_t i = 0; i < middle; ++i) runner->Step(log.Steps[static_cast<size_t>(i)], error);
  const Frame& frame = runner->Current();
  const size_t bytes = frame.ByteSize();
  Frame copy(frame);
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  constexpr int kRepeats = 20000;
  uint64_t sink = 0;
  const double copyAndChecksum = Best(5, [&] {
                                   for (int i = 0; i < kRepeats; ++i) {
                                     copy.CopyFrom(frame);
                                     sink += copy.CalculateChecksum();
                                   }
                                 }) / kRepeats;
  // The two halves apart, to show which one a change moved.
  const double copyAlone = Best(5, [&] {
                             for (int i = 0; i < kRepeats; ++i) {
                               copy.CopyFrom(frame);
                               sink += static_cast<uint64_t>(copy.Number());
                             }
                           }) / kRepeats;
  const double checksumAlone = Best(5, [&] {
                                 for (int i = 0; i < kRepeats; ++i) sink += copy.CalculateChecksum();
                               }) / kRepeats;
  const double memcpyTime = Best(5, [&] {
                              for (int i = 0; i < kRepeats; ++i) {
                                from[static_cast<size_t>(i) % bytes] = static_cast<uint8_t>(i);
                                std::memcpy(to.data(), from.data(), bytes);
                                sink += to[static_cast<size_t>(i) % bytes];
                              }
                            }) / kRepeats;

  // Rollback: back to the frame of 8 steps ago (kept in the frame ring) and the 8 steps again.
  constexpr int kDepth = 8;
  sim::FrameRing ring(kDepth + 1);
  runner->Save(ring);
  for (int s = 0; s < kDepth; ++s) runner->Step(log.Steps[static_cast<size_t>(middle + s)], error);
  const uint64_t expected = runner->Checksum();
  constexpr int kRollbacks = 2000;
  const double rollback = Best(3, [&] {
                            for (int r = 0; r < kRollbacks; ++r) {
                              runner->Restore(ring, middle);
                              for (int s = 0; s < kDepth; ++s)
                                runner->Step(log.Steps[static_cast<size_t>(middle + s)], error);
                              if (runner->Checksum() != expected) std::fprintf(stderr, "bench_match: rollback differs\n");
                            }
                          }) / kRollbacks;

  std::printf("match: goal-to-win 3 against the bot (seed %d), %.0f steps, %.1f s of game time; best of 5, one core\n",
              options.Seed, steps, steps / 60.0);
  std::printf("  simulated: the recorded inputs again, one checksum at the end\n");
  std::printf("  played: the autopilot, the bot, the log and a checksum after every step\n");
  std::printf("  copy + checksum: Frame::CopyFrom of the middle step's frame (as the frame ring saves a step)\n"
              "  then Frame::CalculateChecksum of the copy (as a checksum step hashes the frame); memcpy moves\n"
              "  as many bytes as the frame holds\n");
  std::printf("  times swing on a shared machine; instruction counts do not: valgrind --tool=callgrind\n"
              "  --toggle-collect='replay::MatchRunner::Step*' (or 'sim::Frame::CalculateChecksum*') on this binary\n\n");
  Line("match frame (state a copy moves)", static_cast<double>(bytes), "bytes", "< 16384", bytes < 16384);
  Line("copy + checksum of the frame", copyAndChecksum, "us", "", true);
  Line("  the copy alone", copyAlone, "us", "", true);
  Line("  the checksum alone", checksumAlone, "us", "", true);
  Line("memcpy of the same bytes", memcpyTime, "us", "", true);
  Line("  copy + checksum / memcpy", copyAndChecksum / memcpyTime, "x", "<= 3", copyAndChecksum <= 3 * memcpyTime);
  Line("step, simulated", simulate / steps, "us", "~1.1", simulate / steps <= 1.1);
  Line("step, played", play / steps, "us", "", true);
  Line("whole match, simulated", simulate / 1000.0, "ms", "< 10", simulate < 10000.0);
  Line("whole match, played", play / 1000.0, "ms", "", true);
  Line("roll back 8 steps and simulate them again", rollback, "us", "< 25", rollback < 25.0);
  return sink == 42 ? 2 : 0;  // keeps the measured work from being optimised away
}
