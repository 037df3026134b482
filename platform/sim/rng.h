#pragma once
// The frame's random-number session: PCG32 seeded through splitmix64. Plain
// data, so it is copied, streamed and checksummed with the globals.

#include <cstdint>

#include "platform/sim/fixed.h"

namespace sim {

struct RngSession {
  uint64_t State = 0;
  uint64_t Increment = 0;

  static RngSession FromSeed(int32_t seed);

  uint32_t NextUInt32();
  // Uniform in [min, maxExclusive); returns min when the range is empty.
  int32_t Next(int32_t min, int32_t maxExclusive);
  // Uniform in [0, 1).
  Fixed NextFixed();
  // Uniform in [min, maxExclusive) for Fixed bounds; min when the range is empty.
  Fixed Next(Fixed min, Fixed maxExclusive);

  bool operator==(const RngSession&) const = default;
};

}  // namespace sim
