#pragma once
// A 15-second cooldown attached to a button, with a label that counts the seconds down.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/text_target.h"

class TimerBasedEvent : public engine::Component {
 public:
  static constexpr int kCooldownSeconds = 15;

  engine::TextTarget* timerText = nullptr;
  std::string textFormat = "{0}";
  engine::Event<> OnTimerStarted;
  engine::Event<> OnTimerEnded;
  bool _isWaiting = false;

  // Starts a cooldown and says yes when none runs; no while one runs.
  bool CanStart();
  // Starts a cooldown without asking; it runs beside any other.
  void ChallengeClicked();

 private:
  engine::Routine StartTimer();
  void SetLabel(const std::string& text);
};
