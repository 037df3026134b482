#pragma once
// Q48.16 fixed-point number: the only number type of the simulation.
// Products use a 128-bit intermediate and an arithmetic shift; quotients are
// truncated toward zero. Nothing here touches floating point.

#include <compare>
#include <cstdint>
#include <string>

namespace sim {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

struct Fixed {
  static constexpr int kFractionBits = 16;
  static constexpr int64_t kOneRaw = int64_t{1} << kFractionBits;

  int64_t Raw = 0;

  constexpr Fixed() = default;

  static constexpr Fixed FromRaw(int64_t raw) {
    Fixed f;
    f.Raw = raw;
    return f;
  }
  static constexpr Fixed FromInt(int64_t value) {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(value) << kFractionBits));
  }
  // num/den as the nearest representable value toward zero; for constants in code.
  static constexpr Fixed FromFraction(int64_t num, int64_t den) {
    return FromRaw(static_cast<int64_t>((static_cast<Int128>(num) << kFractionBits) / den));
  }

  // Integer part, rounded toward negative infinity (arithmetic shift).
  constexpr int64_t AsInt() const { return Raw >> kFractionBits; }
  // Integer part, rounded toward zero.
  constexpr int64_t AsIntTruncated() const { return Raw / kOneRaw; }

  constexpr Fixed operator-() const { return FromRaw(static_cast<int64_t>(0ULL - static_cast<uint64_t>(Raw))); }
  constexpr Fixed operator+(Fixed o) const {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(Raw) + static_cast<uint64_t>(o.Raw)));
  }
  constexpr Fixed operator-(Fixed o) const {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(Raw) - static_cast<uint64_t>(o.Raw)));
  }
  constexpr Fixed operator*(Fixed o) const {
    return FromRaw(static_cast<int64_t>((static_cast<Int128>(Raw) * o.Raw) >> kFractionBits));
  }
  // Multiplying by a plain integer scales the raw value (no shift).
  constexpr Fixed operator*(int64_t k) const {
    return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(Raw) * static_cast<uint64_t>(k)));
  }
  Fixed operator/(Fixed o) const;  // defined in fixed_math.cpp: division by zero is logged

  constexpr Fixed& operator+=(Fixed o) { return *this = *this + o; }
  constexpr Fixed& operator-=(Fixed o) { return *this = *this - o; }
  constexpr Fixed& operator*=(Fixed o) { return *this = *this * o; }
  Fixed& operator/=(Fixed o) { return *this = *this / o; }

  constexpr auto operator<=>(const Fixed&) const = default;
  constexpr bool operator==(const Fixed&) const = default;

  // Decimal text with up to 5 fraction digits, e.g. "1.5", "-0.25".
  std::string ToString() const;

  static const Fixed Zero;
  static const Fixed One;
  static const Fixed Half;
  static const Fixed Pi;       // raw 205887
  static const Fixed Deg2Rad;  // raw 1143
  static const Fixed Rad2Deg;  // raw 3754936
  static const Fixed MaxValue;
  static const Fixed MinValue;
};

inline constexpr Fixed Fixed::Zero = Fixed::FromRaw(0);
inline constexpr Fixed Fixed::One = Fixed::FromRaw(Fixed::kOneRaw);
inline constexpr Fixed Fixed::Half = Fixed::FromRaw(Fixed::kOneRaw / 2);
inline constexpr Fixed Fixed::Pi = Fixed::FromRaw(205887);
inline constexpr Fixed Fixed::Deg2Rad = Fixed::FromRaw(1143);
inline constexpr Fixed Fixed::Rad2Deg = Fixed::FromRaw(3754936);
inline constexpr Fixed Fixed::MaxValue = Fixed::FromRaw(INT64_MAX);
inline constexpr Fixed Fixed::MinValue = Fixed::FromRaw(INT64_MIN);

// Free-function maths, the same on every peer and compiler.
namespace fmath {

constexpr Fixed Abs(Fixed a) { return a.Raw < 0 ? -a : a; }
// -1 below zero, +1 otherwise (zero counts as positive).
constexpr Fixed Sign(Fixed a) { return a.Raw < 0 ? -Fixed::One : Fixed::One; }
constexpr Fixed Min(Fixed a, Fixed b) { return a < b ? a : b; }
constexpr Fixed Max(Fixed a, Fixed b) { return a > b ? a : b; }
constexpr Fixed Clamp(Fixed v, Fixed lo, Fixed hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr Fixed Clamp01(Fixed v) { return Clamp(v, Fixed::Zero, Fixed::One); }
// a + (b - a) * t with t clamped to 0..1.
constexpr Fixed Lerp(Fixed a, Fixed b, Fixed t) { return a + (b - a) * Clamp01(t); }
constexpr Fixed LerpUnclamped(Fixed a, Fixed b, Fixed t) { return a + (b - a) * t; }

// floor(sqrt(raw * 65536)): exact to the raw unit. Negative input gives 0.
Fixed Sqrt(Fixed a);
// Any angle in radians; error below 2^-14 over the whole int64 range.
Fixed Sin(Fixed radians);
Fixed Cos(Fixed radians);
// Input clamped to -1..1; result in 0..pi, within 1e-4 rad.
Fixed Acos(Fixed x);

}  // namespace fmath
}  // namespace sim
