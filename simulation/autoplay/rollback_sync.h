#pragma once
// The sync test: plays a match and, after every step, rolls back a few steps,
// simulates them again from the same inputs and compares each step's checksum
// with the first run's. Any rule state kept outside the frame, or any rule that
// is not a pure function of frame and input, shows up as a mismatch at once.

#include <cstdint>
#include <string>

#include "simulation/replay/match_runner.h"

namespace autoplay {

struct SyncTestResult {
  bool Ok = false;
  std::string Error;
  int32_t Steps = 0;
  int32_t FirstMismatch = -1;  // the re-simulated step whose checksum differed
  uint64_t FinalChecksum = 0;
  Match Final;
};

SyncTestResult RunSyncTest(const replay::InputLog& header, const replay::Driver& driver, int32_t maxSteps,
                           int32_t rollbackSteps = 3);

}  // namespace autoplay
