/*
 * Steps a float down by the time its owner passes in and prints it as clock text; until Start has
 * run, Update changes nothing.
 */
#include "client/services/timer.h"

#include <cmath>
#include <cstdio>

void Timer::reset() {
  isCountdown = false;
  initialize = false;
  startTime = 0;
  currentTime = 0;
}

void Timer::Start(float timeToCount, bool countdown, bool loop) {
  isCountdown = countdown;
  isLoop = loop;
  startTime = timeToCount;
  currentTime = countdown ? timeToCount : 0;
  initialize = true;
}

float Timer::Update(float time) {
  if (!initialize || !isCountdown) return currentTime;
  currentTime -= time;
  if (currentTime <= 0) {
    // The callback runs before the restart or reset, so whatever it writes to currentTime is
    // overwritten.
    if (OnTimerEnd) OnTimerEnd();
    // The overshoot is dropped: a loop of 2 that ends at -0.5 begins again at 2.
    if (isLoop) currentTime = startTime;
    else reset();
  }
  return currentTime;
}

std::string Timer::printInMinutesFormat() const {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(std::floor(currentTime / 60)),
                static_cast<int>(std::floor(std::fmod(currentTime, 60.0f))));
  return text;
}

std::string Timer::printInHoursFormat() const {
  char text[40];
  const int hours = static_cast<int>(std::floor(currentTime / 3600));
  // 3725.5 / 60 floors to 62, and 62 % 60 leaves 2 minutes beside the 1 hour.
  const int minutes = static_cast<int>(std::floor(currentTime / 60)) % 60;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes,
                static_cast<int>(std::floor(std::fmod(currentTime, 60.0f))));
  return text;
}
