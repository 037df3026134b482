#pragma once
// For tests that wait on a real server's answers while the game runs on a fake clock.

#include <chrono>
#include <functional>
#include <thread>

namespace engine {

// Runs `frame` (one frame of `dt` on the fake clock) until `done`. The fake clock is kept
// at most `lead` seconds ahead of real time: run flat out it races ahead of a slow answer
// on a busy machine, and a timeout on the game's clock (a loading overlay giving up after
// 20 s) fires long before the answer comes, which no player sees. False when `done` has
// not come within `bound` real seconds.
inline bool FramesUntil(const std::function<bool()>& done, const std::function<void()>& frame, double dt,
                        double lead = 5.0, double bound = 60.0) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto seconds = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  double run = 0;  // on the fake clock
  while (!done()) {
    if (Clock::now() - start > seconds(bound)) return done();
    std::this_thread::sleep_until(start + seconds(run - lead));
    // A moment for the answers' threads even while the clock is behind.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frame();
    run += dt;
  }
  return true;
}

}  // namespace engine
