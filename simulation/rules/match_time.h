#pragma once
// Step counts and the seconds the match shows for them.

#include <cstdint>

#include "platform/sim/fixed.h"

namespace rules {

// ticks / rate as Fixed seconds (raw ticks * 65536 / rate); 0 when the rate is 0.
sim::Fixed TicksToSeconds(int32_t ticks, int32_t rate);

// The whole number of steps `seconds` covers: (raw * rate) >> 16, kept to 32 bits.
int32_t SecondsToTicks(sim::Fixed seconds, int32_t rate);

// Whole seconds left of `totalTicks` after `elapsedTicks`, as Fixed; the fraction is dropped.
sim::Fixed WholeSecondsLeft(int32_t totalTicks, int32_t elapsedTicks, int32_t rate);

// The wait for both players lasts this long.
inline constexpr int32_t kWaitForPlayersSeconds = 60;
// Seconds of that wait left after `waitedTicks` steps (integer division).
int32_t WaitingSecondsLeft(int32_t waitedTicks, int32_t rate);

}  // namespace rules
