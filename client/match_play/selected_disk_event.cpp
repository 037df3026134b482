/*
 * Turns phase changes into target updates and the onSelected and onReleased events, doing nothing
 * while enableEvent is false.
 */
#include "client/match_play/selected_disk_event.h"

void SelectedDiskEvent::SetTarget(bool active, int player_, int discIndex_, engine::GameObject* newTarget) {
  if (active) {
    player = player_;
    discIndex = discIndex_;
    selectedTarget = newTarget;
  } else {
    player = 0;
    discIndex = 0;
    selectedTarget = nullptr;
  }
}

void SelectedDiskEvent::OnMatchPhase(bool entered, MatchPhase phase, int turnPlayer, int selectedDisc,
                                     engine::GameObject* discView) {
  if (!enableEvent) return;
  if (entered && phase == MatchPhase::DiscPrime) {
    SetTarget(true, turnPlayer, selectedDisc, discView);
    onSelected.Invoke();
  } else if (entered && phase == MatchPhase::DiscLaunch) {
    // With false, SetTarget ignores the other arguments and clears the target, so onReleased
    // listeners here already see a null selectedTarget.
    SetTarget(false, player, discIndex, selectedTarget.Get());
    onReleased.Invoke();
  } else if (!entered && phase == MatchPhase::DiscPrime) {
    // Leaving priming does not clear the target.
    onReleased.Invoke();
  }
}
