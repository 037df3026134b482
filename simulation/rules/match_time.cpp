#include "simulation/rules/match_time.h"

namespace rules {

sim::Fixed TicksToSeconds(int32_t ticks, int32_t rate) {
  if (rate == 0) return sim::Fixed::Zero;
  return sim::Fixed::FromRaw(int64_t{ticks} * sim::Fixed::kOneRaw / rate);
}

int32_t SecondsToTicks(sim::Fixed seconds, int32_t rate) {
  return static_cast<int32_t>((seconds.Raw * rate) >> sim::Fixed::kFractionBits);
}

sim::Fixed WholeSecondsLeft(int32_t totalTicks, int32_t elapsedTicks, int32_t rate) {
  if (rate == 0) return sim::Fixed::Zero;
  return sim::Fixed::FromInt((int64_t{totalTicks} - elapsedTicks) / rate);
}

int32_t WaitingSecondsLeft(int32_t waitedTicks, int32_t rate) {
  if (rate == 0) return 0;
  return kWaitForPlayersSeconds - waitedTicks / rate;
}

}  // namespace rules
