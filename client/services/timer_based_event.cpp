/*
 * Runs the cooldown as a routine that rewrites the label once a second, with _isWaiting as the
 * flag CanStart checks to turn down a second start.
 */
#include "client/services/timer_based_event.h"

#include "client/services/text_format.h"

bool TimerBasedEvent::CanStart() {
  if (_isWaiting) return false;
  ChallengeClicked();
  return true;
}

void TimerBasedEvent::ChallengeClicked() { StartRoutine(StartTimer()); }

void TimerBasedEvent::SetLabel(const std::string& text) {
  if (timerText) timerText->SetText(text);
}

engine::Routine TimerBasedEvent::StartTimer() {
  _isWaiting = true;
  OnTimerStarted.Invoke();
  SetLabel("");
  // The label shows 15 down to 1, each for one second, so the wait totals 15 seconds.
  for (int left = kCooldownSeconds; left >= 1; --left) {
    SetLabel(FormatText(textFormat, {std::to_string(left)}));
    co_await engine::WaitForSeconds(1);
  }
  _isWaiting = false;
  SetLabel("");
  OnTimerEnded.Invoke();
}
