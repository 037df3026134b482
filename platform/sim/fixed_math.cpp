#include <array>
#include <string>

#include "platform/log/log.h"
#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"

namespace sim {
namespace {

using i128 = Int128;
using u128 = UInt128;

// Angles inside the trigonometry are carried with 48 fraction bits for the
// range reduction and 30 bits for the polynomials, so the Q16 result is exact
// to well under one raw unit even for angles of thousands of radians.
constexpr int64_t kHalfPiQ48 = 442139859501778;
constexpr int64_t kQuarterPiQ48 = kHalfPiQ48 / 2;
constexpr int64_t kOneQ30 = int64_t{1} << 30;
constexpr int64_t kPiQ30 = 3373259426;

constexpr int64_t MulQ30(int64_t a, int64_t b) { return static_cast<int64_t>((static_cast<i128>(a) * b) >> 30); }

// sin and cos of t in [0, pi/4], Q30, by Horner over the Taylor series.
void SinCosSmall(int64_t t, int64_t& s, int64_t& c) {
  const int64_t t2 = MulQ30(t, t);
  s = kOneQ30 - MulQ30(t2, kOneQ30 / 110);
  s = kOneQ30 - MulQ30(MulQ30(t2, s), kOneQ30 / 72);
  s = kOneQ30 - MulQ30(MulQ30(t2, s), kOneQ30 / 42);
  s = kOneQ30 - MulQ30(MulQ30(t2, s), kOneQ30 / 20);
  s = kOneQ30 - MulQ30(MulQ30(t2, s), kOneQ30 / 6);
  s = MulQ30(t, s);
  c = kOneQ30 - MulQ30(t2, kOneQ30 / 132);
  c = kOneQ30 - MulQ30(MulQ30(t2, c), kOneQ30 / 90);
  c = kOneQ30 - MulQ30(MulQ30(t2, c), kOneQ30 / 56);
  c = kOneQ30 - MulQ30(MulQ30(t2, c), kOneQ30 / 30);
  c = kOneQ30 - MulQ30(MulQ30(t2, c), kOneQ30 / 12);
  c = kOneQ30 - MulQ30(t2, c) / 2;
}

// 2*pi with 64 fraction bits, for reducing angles of any size without drift.
constexpr i128 kTwoPiQ64 = (static_cast<i128>(6) << 64) | static_cast<i128>(5223846886976655782ULL);

// sin and cos (Q30) of an angle given in Q48, already within 0..2pi.
void SinCosQ48(i128 r, int64_t& s, int64_t& c) {
  // Within 0..2pi it fits 64 bits: the processor's division, not the 128-bit routine.
  const int64_t r64 = static_cast<int64_t>(r);
  const int quadrant = static_cast<int>(r64 / kHalfPiQ48);
  int64_t rem = r64 - static_cast<int64_t>(quadrant) * kHalfPiQ48;
  int64_t ls;
  int64_t lc;
  if (rem <= kQuarterPiQ48) {
    SinCosSmall(rem >> 18, ls, lc);
  } else {
    SinCosSmall((kHalfPiQ48 - rem) >> 18, lc, ls);
  }
  switch (quadrant & 3) {
    case 0: s = ls; c = lc; break;
    case 1: s = lc; c = -ls; break;
    case 2: s = -ls; c = -lc; break;
    default: s = -lc; c = ls; break;
  }
}

// sin and cos (Q30) of a Q16 angle of any size.
void SinCosRaw(int64_t raw, int64_t& s, int64_t& c) {
  // Most angles are within a turn either way: there the remainder is the angle itself,
  // without the 128-bit division.
  constexpr int64_t kTurnRaw = static_cast<int64_t>(kTwoPiQ64 >> 48);  // 2pi in Q16, rounded down
  i128 r = static_cast<i128>(raw) << 48;
  if (raw < -kTurnRaw || raw > kTurnRaw) r %= kTwoPiQ64;
  if (r < 0) r += kTwoPiQ64;
  SinCosQ48(r >> 16, s, c);
}

constexpr int64_t Q30ToQ16(int64_t v) { return (v + (int64_t{1} << 13)) >> 14; }

// sqrt(m) * 16 for m = 64..255, rounded: the first 8 bits of a root.
constexpr std::array<uint16_t, 192> MakeRootStarts() {
  std::array<uint16_t, 192> t{};
  for (uint32_t m = 64; m < 256; ++m) {
    uint32_t r = 0;
    while ((r + 1) * (r + 1) <= m * 256) ++r;
    t[m - 64] = static_cast<uint16_t>(r);
  }
  return t;
}
constexpr auto kRootStarts = MakeRootStarts();

uint64_t ISqrt64(uint64_t n) {
  if (n < 2) return n;
  // A start from the top 8 bits (within 1% of the root), then Newton: its first step from any
  // start lands at or above the root, and from there each step falls to floor(sqrt(n)), so the
  // answer is exact whatever the start; a close one saves three divisions of the bare loop.
  const int bits = 64 - __builtin_clzll(n);
  const int shift = bits <= 8 ? 0 : (bits - 7) & ~1;  // even, leaving 7 or 8 bits
  const uint64_t top = n >> shift;
  uint64_t x = top >= 64 ? (uint64_t{kRootStarts[top - 64]} << (shift / 2)) >> 4 : uint64_t{1} << ((bits + 1) / 2);
  x = (x + n / x) / 2;
  for (;;) {
    const uint64_t y = (x + n / x) / 2;
    if (y >= x) return x;
    x = y;
  }
}

uint64_t ISqrt128(u128 n) {
  if (n <= UINT64_MAX) return ISqrt64(static_cast<uint64_t>(n));
  const int hiBits = 64 - __builtin_clzll(static_cast<uint64_t>(n >> 64));
  u128 x = u128{1} << ((hiBits + 64 + 1) / 2);
  for (;;) {
    const u128 y = (x + n / x) / 2;
    if (y >= x) return static_cast<uint64_t>(x);
    x = y;
  }
}

}  // namespace

Fixed Fixed::operator/(Fixed o) const {
  if (o.Raw == 0) {
    dflog::Error("[DEBUG] Fixed division by zero: " + ToString() + " / 0 gives 0");
    return Zero;
  }
  // Under 2^47 either way the shifted value fits 64 bits: the processor's division, which
  // truncates as the 128-bit one does.
  constexpr int64_t kNarrow = int64_t{1} << (63 - kFractionBits);
  if (Raw > -kNarrow && Raw < kNarrow) return FromRaw(Raw * kOneRaw / o.Raw);
  return FromRaw(static_cast<int64_t>((static_cast<i128>(Raw) << kFractionBits) / o.Raw));
}

std::string Fixed::ToString() const {
  const bool negative = Raw < 0;
  const uint64_t magnitude = negative ? 0ULL - static_cast<uint64_t>(Raw) : static_cast<uint64_t>(Raw);
  std::string out = negative ? "-" : "";
  out += std::to_string(magnitude >> kFractionBits);
  uint64_t frac = ((magnitude & 0xFFFF) * 100000 + 32768) >> kFractionBits;
  if (frac >= 100000) frac = 99999;
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    digits.insert(0, 5 - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

namespace fmath {

Fixed Sqrt(Fixed a) {
  if (a.Raw <= 0) return Fixed::Zero;
  return Fixed::FromRaw(static_cast<int64_t>(ISqrt128(static_cast<u128>(a.Raw) << Fixed::kFractionBits)));
}

Fixed Sin(Fixed radians) {
  int64_t s;
  int64_t c;
  SinCosRaw(radians.Raw, s, c);
  return Fixed::FromRaw(Q30ToQ16(s));
}

Fixed Cos(Fixed radians) {
  int64_t s;
  int64_t c;
  SinCosRaw(radians.Raw, s, c);
  return Fixed::FromRaw(Q30ToQ16(c));
}

Fixed Acos(Fixed x) {
  const int64_t target = Clamp(x, -Fixed::One, Fixed::One).Raw << 14;  // Q30
  // cos falls monotonically on 0..pi: bisect for the angle whose cosine is the target.
  int64_t lo = 0;
  int64_t hi = kPiQ30;
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    int64_t s;
    int64_t c;
    SinCosQ48(static_cast<i128>(mid) << 18, s, c);
    if (c > target) lo = mid; else hi = mid;
  }
  return Fixed::FromRaw(Q30ToQ16(lo));
}

Fixed Distance(FixedVector2 a, FixedVector2 b) { return (a - b).Magnitude(); }

Fixed Angle(FixedVector2 a, FixedVector2 b) {
  if (a.IsZero() || b.IsZero()) return Fixed::Zero;
  return Acos(a.Normalized().Dot(b.Normalized()));
}

}  // namespace fmath

Fixed FixedVector2::Magnitude() const {
  // Summed in 128 bits so that long vectors do not overflow before the root.
  const u128 sq = static_cast<u128>(static_cast<i128>(X.Raw) * X.Raw) +
                  static_cast<u128>(static_cast<i128>(Y.Raw) * Y.Raw);
  return Fixed::FromRaw(static_cast<int64_t>(ISqrt128(sq)));
}

FixedVector2 FixedVector2::Normalized() const {
  const Fixed m = Magnitude();
  if (m.Raw == 0) return Zero;
  return {X / m, Y / m};
}

FixedVector2 FixedVector2::Rotate(Fixed radians) const {
  const Fixed s = fmath::Sin(radians);
  const Fixed c = fmath::Cos(radians);
  return {X * c - Y * s, X * s + Y * c};
}

std::string FixedVector2::ToString() const {
  std::string out = "(";
  out += X.ToString();
  out += ", ";
  out += Y.ToString();
  out += ")";
  return out;
}

Fixed FixedVector3::Magnitude() const {
  const u128 sq = static_cast<u128>(static_cast<i128>(X.Raw) * X.Raw) +
                  static_cast<u128>(static_cast<i128>(Y.Raw) * Y.Raw) +
                  static_cast<u128>(static_cast<i128>(Z.Raw) * Z.Raw);
  return Fixed::FromRaw(static_cast<int64_t>(ISqrt128(sq)));
}

FixedVector3 FixedVector3::Normalized() const {
  const Fixed m = Magnitude();
  if (m.Raw == 0) return {};
  return {X / m, Y / m, Z / m};
}

}  // namespace sim
