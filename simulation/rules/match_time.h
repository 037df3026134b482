#pragma once
// The seconds left of the match's waits, as the client shows them.

#include <cstdint>

#include "platform/sim/fixed.h"

namespace rules {

// Whole seconds left of `totalTicks` after `elapsedTicks`, as Fixed; the fraction is dropped.
sim::Fixed WholeSecondsLeft(int32_t totalTicks, int32_t elapsedTicks, int32_t rate);

// The wait for both players lasts this long.
inline constexpr int32_t kWaitForPlayersSeconds = 60;
// Seconds of that wait left after `waitedTicks` steps (integer division).
int32_t WaitingSecondsLeft(int32_t waitedTicks, int32_t rate);

}  // namespace rules
