#pragma once
// A countdown owned by a screen component, which advances it every frame with the
// frame's scaled step and shows what is left.

#include <functional>
#include <string>

class Timer {
 public:
  Timer() = default;
  explicit Timer(std::function<void()> onTimerEnd) : OnTimerEnd(std::move(onTimerEnd)) {}

  float startTime = 0;
  float currentTime = 0;
  bool isCountdown = false;
  bool initialize = false;
  bool isLoop = false;
  std::function<void()> OnTimerEnd;

  void reset();
  void Start(float timeToCount, bool countdown, bool loop);
  // One step of a started countdown; calls OnTimerEnd (with the overshoot still in
  // currentTime) when it runs out, then restarts or resets. Returns currentTime.
  float Update(float time);
  // "62:05": whole minutes (not limited to 59) and seconds.
  std::string printInMinutesFormat() const;
  // "01:02:05"
  std::string printInHoursFormat() const;
};
