/*
 * Turns a 32-bit seed into generator state and draws integers and fixed-point numbers from it.
 * Each draw goes through NextUInt32, which advances the state, so the number of earlier draws
 * decides every later value.
 */
#include "platform/sim/rng.h"

namespace sim {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

RngSession RngSession::FromSeed(int32_t seed) {
  // The unsigned 32-bit cast keeps a negative seed from being sign-extended: -1 becomes
  // 0xFFFFFFFF.
  uint64_t x = static_cast<uint32_t>(seed);
  RngSession r;
  r.Increment = SplitMix64(x) | 1u;  // PCG needs an odd increment
  r.State = 0;
  r.NextUInt32();
  r.State += SplitMix64(x);
  r.NextUInt32();
  return r;
}

uint32_t RngSession::NextUInt32() {
  const uint64_t old = State;
  State = old * 6364136223846793005ULL + Increment;
  const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // Rotates right by rot; when rot is 0, the mask turns a left shift by 32, undefined in C++, into
  // 0.
  return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int32_t RngSession::Next(int32_t min, int32_t maxExclusive) {
  // An empty range returns before any draw, so it leaves the state as it was.
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int32_t>(min + static_cast<int64_t>(NextUInt32() % span));
}

Fixed RngSession::NextFixed() { return Fixed::FromRaw(NextUInt32() >> 16); }

Fixed RngSession::Next(Fixed min, Fixed maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(maxExclusive.Raw - min.Raw);
  const uint64_t draw = (static_cast<uint64_t>(NextUInt32()) << 32) | NextUInt32();
  return Fixed::FromRaw(min.Raw + static_cast<int64_t>(draw % span));
}

}  // namespace sim
