/*
 * Plays a match step by step, keeping a sliding window of snapshots, inputs and checksums. After
 * each step it restores the oldest snapshot and replays the window, which brings the runner back
 * to the step just played, so the match goes on from replayed state. A failure returns early with
 * Ok still false.
 */
#include "simulation/autoplay/rollback_sync.h"

#include <algorithm>
#include <deque>

namespace autoplay {

SyncTestResult RunSyncTest(const replay::InputLog& header, const replay::Driver& driver, int32_t maxSteps,
                           int32_t rollbackSteps) {
  SyncTestResult out;
  std::unique_ptr<replay::MatchRunner> runner = replay::MatchRunner::Create(header, out.Error);
  if (!runner) return out;
  struct Saved {
    std::vector<uint8_t> Before;  // the state before the step
    replay::LoggedStep Step;
    uint64_t Checksum = 0;  // after the step, first run
  };
  std::deque<Saved> window;
  while (runner->StepsDone() < maxSteps && runner->CurrentMatch().Phase != MatchPhase::MatchEnd) {
    const int32_t step = runner->StepsDone();
    // Braces evaluate left to right, so the snapshot is taken before the driver is handed the
    // runner.
    Saved saved{runner->Snapshot(), driver(*runner), 0};
    if (!runner->Step(saved.Step, out.Error)) return out;
    saved.Checksum = runner->Checksum();
    window.push_back(std::move(saved));
    // Needs rollbackSteps of at least 1, so that the step just played stays in the window.
    if (static_cast<int32_t>(window.size()) > rollbackSteps) window.pop_front();

    // After step 5 with three entries, from is 5 + 1 - 3 = 3, and steps 3, 4 and 5 are replayed.
    const int32_t from = step + 1 - static_cast<int32_t>(window.size());
    if (!runner->Restore(window.front().Before, from)) {
      out.Error = "the snapshot before step " + std::to_string(from) + " was refused";
      return out;
    }
    for (size_t i = 0; i < window.size(); ++i) {
      if (!runner->Step(window[i].Step, out.Error)) return out;
      if (runner->Checksum() != window[i].Checksum) {
        out.FirstMismatch = from + static_cast<int32_t>(i);
        out.Error = "step " + std::to_string(out.FirstMismatch) + " simulated again gives another checksum";
        return out;
      }
    }
  }
  out.Steps = runner->StepsDone();
  out.FinalChecksum = runner->Checksum();
  out.Final = runner->CurrentMatch();
  out.Ok = true;
  return out;
}

}  // namespace autoplay
