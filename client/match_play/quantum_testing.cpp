/*
 * On waking, hands LocalP1 and LocalP2 to the QuantumSimulation on the same object and sets its
 * mode to LocalPlay, or to Observer when this harness has another mode.
 */
#include "client/match_play/quantum_testing.h"

#include "platform/log/log.h"

void QuantumTesting::Awake() {
  QuantumSimulation* runner = GetComponent<QuantumSimulation>();
  if (!runner) {
    dflog::Error("the match test harness needs the runner on its object");
    return;
  }
  if (Mode != TestMode::LocalPlay) {
    dflog::Error("the match test harness plays locally only; online modes need the room client");
    runner->Mode = TestMode::Observer;  // starts nothing
    return;
  }
  runner->Mode = TestMode::LocalPlay;
  runner->harnessPlayers = std::array<RuntimePlayer, 2>{LocalP1, LocalP2};
}
