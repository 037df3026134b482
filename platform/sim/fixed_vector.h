/*
 * Builds two- and three-component vectors out of Fixed, so each component follows its rules: sums
 * wrap, products round down and quotients truncate toward zero. The plain arithmetic is constexpr
 * and inline, while lengths, rotation, angles and text are worked out in fixed_math.cpp.
 */
#pragma once
// Vectors of Fixed.

#include <string>

#include "platform/sim/fixed.h"

namespace sim {

struct FixedVector2 {
  Fixed X;
  Fixed Y;

  constexpr FixedVector2() = default;
  constexpr FixedVector2(Fixed x, Fixed y) : X(x), Y(y) {}
  static constexpr FixedVector2 FromRaw(int64_t x, int64_t y) { return {Fixed::FromRaw(x), Fixed::FromRaw(y)}; }
  static constexpr FixedVector2 FromInt(int64_t x, int64_t y) { return {Fixed::FromInt(x), Fixed::FromInt(y)}; }

  constexpr FixedVector2 operator+(FixedVector2 o) const { return {X + o.X, Y + o.Y}; }
  constexpr FixedVector2 operator-(FixedVector2 o) const { return {X - o.X, Y - o.Y}; }
  constexpr FixedVector2 operator-() const { return {-X, -Y}; }
  constexpr FixedVector2 operator*(Fixed k) const { return {X * k, Y * k}; }
  // Scales the raw values without a shift, so nothing is rounded; a launch power is applied this
  // way.
  constexpr FixedVector2 operator*(int64_t k) const { return {X * k, Y * k}; }
  // Dividing by zero logs an error for each component and gives the zero vector.
  FixedVector2 operator/(Fixed k) const { return {X / k, Y / k}; }
  constexpr FixedVector2& operator+=(FixedVector2 o) { return *this = *this + o; }
  constexpr FixedVector2& operator-=(FixedVector2 o) { return *this = *this - o; }
  constexpr FixedVector2& operator*=(Fixed k) { return *this = *this * k; }
  constexpr bool operator==(const FixedVector2&) const = default;

  // The two products are rounded down separately, so the sum can lie almost two raw units below
  // the exact value.
  constexpr Fixed Dot(FixedVector2 o) const { return X * o.X + Y * o.Y; }
  // x1*y2 - y1*x2: positive when o lies counter-clockwise of this.
  constexpr Fixed Cross(FixedVector2 o) const { return X * o.Y - Y * o.X; }
  // Squares go back to Q16 before they are added, so small vectors vanish: 255 raw squared is
  // 65025, which shifts to 0. Magnitude keeps the full 128-bit squares and still gives 255 there.
  constexpr Fixed SqrMagnitude() const { return X * X + Y * Y; }
  Fixed Magnitude() const;
  // Unit vector in the same direction; the zero vector stays zero.
  FixedVector2 Normalized() const;
  // Counter-clockwise by the angle in radians.
  FixedVector2 Rotate(Fixed radians) const;
  // A quarter turn counter-clockwise.
  constexpr FixedVector2 Perpendicular() const { return {-Y, X}; }
  // Exact test on the raw values, with no tolerance.
  constexpr bool IsZero() const { return X.Raw == 0 && Y.Raw == 0; }

  std::string ToString() const;

  // Only declared here, because the type is still incomplete inside its own body.
  static const FixedVector2 Zero;
  static const FixedVector2 Right;
  static const FixedVector2 Up;
};

inline constexpr FixedVector2 FixedVector2::Zero = {};
inline constexpr FixedVector2 FixedVector2::Right = {Fixed::One, Fixed::Zero};
inline constexpr FixedVector2 FixedVector2::Up = {Fixed::Zero, Fixed::One};

// An aggregate without constructors: braces fill X, Y, Z in that order, and empty braces give
// zeros.
struct FixedVector3 {
  Fixed X;
  Fixed Y;
  Fixed Z;

  constexpr FixedVector3 operator+(FixedVector3 o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  constexpr FixedVector3 operator-(FixedVector3 o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  constexpr FixedVector3 operator*(Fixed k) const { return {X * k, Y * k, Z * k}; }
  constexpr bool operator==(const FixedVector3&) const = default;
  constexpr Fixed Dot(FixedVector3 o) const { return X * o.X + Y * o.Y + Z * o.Z; }
  Fixed Magnitude() const;
  FixedVector3 Normalized() const;
};

namespace fmath {
// The subtraction wraps in 64 bits before the length is taken, so the coordinate differences must
// fit.
Fixed Distance(FixedVector2 a, FixedVector2 b);
// Component-wise lerp with t clamped to 0..1.
constexpr FixedVector2 Lerp(FixedVector2 a, FixedVector2 b, Fixed t) {
  return {Lerp(a.X, b.X, t), Lerp(a.Y, b.Y, t)};
}
// Unsigned angle between two vectors in radians (0..pi); zero vectors give 0.
Fixed Angle(FixedVector2 a, FixedVector2 b);
}  // namespace fmath

}  // namespace sim
