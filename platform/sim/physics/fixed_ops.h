#pragma once
// A fast path for the Fixed division the solver runs in its inner loops.
// It gives exactly the result of the operator in fixed.h.

#include <cstdint>

#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"

namespace sim::physics::detail {

// The same as a / b, except that a zero divisor gives zero without a log line
// (callers check for it first).
inline Fixed Div(Fixed a, Fixed b) {
  if (b.Raw == 0) return Fixed::Zero;
  constexpr int64_t kLimit = int64_t{1} << 46;
  if (a.Raw >= kLimit || a.Raw <= -kLimit) return a / b;
  return Fixed::FromRaw(a.Raw * Fixed::kOneRaw / b.Raw);
}

}  // namespace sim::physics::detail
