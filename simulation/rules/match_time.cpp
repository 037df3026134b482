/*
 * Turns step counts into whole seconds left, answering 0 for a rate of 0 instead of dividing by
 * it.
 */
#include "simulation/rules/match_time.h"

namespace rules {

sim::Fixed WholeSecondsLeft(int32_t totalTicks, int32_t elapsedTicks, int32_t rate) {
  if (rate == 0) return sim::Fixed::Zero;
  // Subtracting in 64 bits cannot overflow. At rate 60, 600 total and 90 elapsed leave 510 steps,
  // which gives 8.
  return sim::Fixed::FromInt((int64_t{totalTicks} - elapsedTicks) / rate);
}

int32_t WaitingSecondsLeft(int32_t waitedTicks, int32_t rate) {
  if (rate == 0) return 0;
  return kWaitForPlayersSeconds - waitedTicks / rate;
}

}  // namespace rules
