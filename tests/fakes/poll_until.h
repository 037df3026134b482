#pragma once
// Runs a main loop's per-frame poll until a condition holds, for tests that talk
// over real sockets. Bounded, so a fault fails the test instead of hanging it.

#include <chrono>
#include <thread>

namespace fakes {

template <typename Poll, typename Done>
bool PollUntil(Poll&& poll, Done&& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace fakes
