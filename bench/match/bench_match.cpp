// The match frame and the step, measured on real matches against the bot: the
// frame's size, copy + checksum against memcpy of the same bytes, the cost of
// a step simulated and played, a whole 3-goal match, and rolling back and
// re-simulating 8 steps; each beside its goal.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/memory/block_copy.h"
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
  // Tenths of a nanosecond show on the small figures: a ratio of two of them is judged.
  std::printf(value < 10 ? "%-40s %10.3f %-6s goal %-14s %s\n" : "%-40s %10.2f %-6s goal %-14s %s\n", what, value, unit, goal,
              met ? "met" : "not met");
}

// Bytes on a 64-byte boundary: where the heap puts a buffer moves memcpy's time by a factor
// of thirty on some processors, and the anchor must not pass or fail on that.
struct AlignedBytes {
  explicit AlignedBytes(size_t n)
      : bytes(static_cast<uint8_t*>(std::aligned_alloc(64, (n + 63) / 64 * 64)), &std::free) {}
  uint8_t* data() const { return bytes.get(); }
  std::unique_ptr<uint8_t, decltype(&std::free)> bytes;
};

// The median wall time of `runs` starts of the match runner beside this program playing
// a 3-goal match quietly, in milliseconds; negative when it cannot be run.
double MatchProcessMs(int runs) {
  std::error_code ec;
  const std::filesystem::path runner = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "discfootball-sim";
  if (ec || !std::filesystem::exists(runner)) return -1;
  std::string path = runner.string(), goals = "--goals", three = "3", quiet = "--quiet";
  char* argv[] = {path.data(), goals.data(), three.data(), quiet.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return -1;
    times.push_back(MicrosecondsSince(start) / 1000.0);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<size_t>(runs / 2)];
}

unsigned PageOffset(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p) % 4096); }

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
  const uint64_t hashed = frame.ChecksumBytes();
  Frame copy(frame);
  AlignedBytes from(bytes), to(bytes);
  std::memset(from.data(), 1, bytes);
  std::memset(to.data(), 0, bytes);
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
  // The same bytes between the aligned buffers, by a copy function.
  const auto copyTime = [&](auto&& copyBytes) {
    return Best(5, [&] {
             for (int i = 0; i < kRepeats; ++i) {
               from.data()[static_cast<size_t>(i) % bytes] = static_cast<uint8_t>(i);
               copyBytes(to.data(), from.data(), bytes);
               sink += to.data()[static_cast<size_t>(i) % bytes];
             }
           }) / kRepeats;
  };
  const auto libraryCopy = [](void* t, const void* f, size_t n) { std::memcpy(t, f, n); };
  const double memcpyTime = copyTime(libraryCopy);
  const double blockCopyTime = copyTime(memory::CopyBlock);
  // The same bytes to every 16th place of a 4 KB page from the start of one: the slowest and
  // fastest place for each copy.
  struct Spread {
    double fastest = 1e300, slowest = 0;
  };
  const auto spread = [&](auto&& copyBytes) {
    AlignedBytes page(bytes + 4096);
    Spread out;
    for (size_t at = 0; at < 4096; at += 16) {
      const double t = Best(3, [&] {
                         for (int i = 0; i < 200; ++i) copyBytes(page.data() + at, from.data(), bytes);
                       }) / 200;
      out.fastest = std::min(out.fastest, t), out.slowest = std::max(out.slowest, t);
    }
    return out;
  };
  const Spread memcpySpread = spread(libraryCopy), blockCopySpread = spread(memory::CopyBlock);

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

  constexpr int kProcessRuns = 21;
  const double process = MatchProcessMs(kProcessRuns);

  std::printf("match: goal-to-win 3 against the bot (seed %d), %.0f steps, %.1f s of game time; best of 5, one core\n",
              options.Seed, steps, steps / 60.0);
  std::printf("  simulated: the recorded inputs again, one checksum at the end\n");
  std::printf("  played: the autopilot, the bot, the log and a checksum after every step\n");
  std::printf("  copy + checksum: Frame::CopyFrom of the middle step's frame (as the frame ring saves a step)\n"
              "  then Frame::CalculateChecksum of the copy (as a checksum step hashes the frame); memcpy moves\n"
              "  as many bytes as the frame holds\n");
  std::printf("  memcpy's two buffers are 64-byte aligned (at +%u and +%u in their 4 KB pages); the block copy is\n"
              "  the frame copy's own loop (%s) over the same buffers\n",
              PageOffset(from.data()), PageOffset(to.data()), memory::CopyKernelName().c_str());
  std::printf("  times swing on a shared machine; instruction counts do not: valgrind --tool=callgrind\n"
              "  --toggle-collect='replay::MatchRunner::Step*' (or 'sim::Frame::CalculateChecksum*') on this binary\n\n");
  Line("match frame (state a copy moves)", static_cast<double>(bytes), "bytes", "< 16384", bytes < 16384);
  Line("bytes the checksum hashes", static_cast<double>(hashed), "bytes", "", true);
  std::printf("  (of the %zu bytes the frame holds: the slots and pool places not in use are left out)\n", bytes);
  Line("copy + checksum of the frame", copyAndChecksum, "us", "", true);
  Line("  the copy alone", copyAlone, "us", "", true);
  Line("  the checksum alone", checksumAlone, "us", "", true);
  Line("memcpy of the same bytes", memcpyTime, "us", "", true);
  Line("block copy of the same bytes", blockCopyTime, "us", "", true);
  std::printf("  over 256 places of the target in a page: memcpy %.2f to %.2f us, block copy %.2f to %.2f us\n",
              memcpySpread.fastest, memcpySpread.slowest, blockCopySpread.fastest, blockCopySpread.slowest);
  Line("  slowest place, block copy / memcpy's fastest", blockCopySpread.slowest / memcpySpread.fastest, "x", "<= 1.5",
       blockCopySpread.slowest <= 1.5 * memcpySpread.fastest);
  Line("  copy + checksum / memcpy", copyAndChecksum / memcpyTime, "x", "<= 3", copyAndChecksum <= 3 * memcpyTime);
  Line("step, simulated", simulate / steps, "us", "~1.1", simulate / steps <= 1.1);
  Line("step, played", play / steps, "us", "", true);
  Line("whole match, simulated", simulate / 1000.0, "ms", "< 10", simulate < 10000.0);
  Line("whole match, played", play / 1000.0, "ms", "", true);
  Line("roll back 8 steps and simulate them again", rollback, "us", "< 25", rollback < 25.0);
  if (process < 0) std::printf("the match as a process: discfootball-sim beside this program did not run\n");
  else Line("a 3-goal match as a process (median of 21)", process, "ms", "< 10", process < 10.0);
  return sink == 42 ? 2 : 0;  // keeps the measured work from being optimised away
}
