/*
 * Checks the Q48.16 number, its roots and trigonometry, and the vectors built on it. Arithmetic
 * and square roots are held to exact raw integers, while sines, arc cosines and launch vectors are
 * compared with the C++ maths library within a stated tolerance. The inputs crowd around the
 * places where the implementation changes its path, such as 2^47 for division, powers of two for
 * roots and one full turn for angles.
 */
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"

// Tests compare against floating point as the reference; the code under test uses none.
namespace {
using sim::Fixed;
using sim::FixedVector2;
namespace fm = sim::fmath;

double ToDouble(Fixed f) { return static_cast<double>(f.Raw) / 65536.0; }

TEST(Fixed, ArithmeticFollowsTheRawRules) {
  // All four columns are raw values, so 65536 stands for 1.0. For 7 and -2 the product -14 shifts
  // down to -1, and the quotient is 7 * 65536 / -2 = -229376.
  struct Case { int64_t a, b, product, quotient; };
  const Case cases[] = {
      {65536 * 3, 65536 * 2, 65536 * 6, 98304},   // 3*2, 3/2 = 1.5
      {-65536, 1, -1, -65536LL * 65536},          // product of -1.0 and the smallest step floors to -1 raw
      {-3, 65536 * 2, -6, -1},                    // -3/2 raw truncates toward zero
      {-1, 32768, -1, -2},                        // -1 * 0.5 = -0.5 raw floors to -1 (arithmetic shift)
      {7, -2, -1, -229376},
      // Either side of 2^47, where the shifted dividend stops fitting 64 bits.
      {140737488355327, 3, 6442450943, 3074457345618236757},
      {-140737488355327, 7, -15032385536, -1317624576693530038},
      {140737488355328, 3, 6442450944, 3074457345618258602},
      {-140737488355328, -5, 10737418240, 1844674407370955161},
      {140737488355327, -1, -2147483648, -9223372036854710272},
      {-140737488355327, 1, -2147483648, -9223372036854710272},
  };
  // The large rows straddle the limit: (2^47 - 1) * 65536 is 2^63 - 65536 and still fits, while
  // 2^47 * 65536 is 2^63 and does not.
  for (const auto& c : cases) {
    const Fixed a = Fixed::FromRaw(c.a), b = Fixed::FromRaw(c.b);
    EXPECT_EQ((a * b).Raw, c.product) << c.a << " * " << c.b;
    EXPECT_EQ((a / b).Raw, c.quotient) << c.a << " / " << c.b;
  }
}

TEST(Fixed, DivisionByZeroIsLoggedAndGivesZero) {
  dflog::Capture capture;
  EXPECT_EQ((Fixed::FromInt(5) / Fixed::Zero).Raw, 0);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "division by zero"));
}

TEST(Fixed, LargeProductsDoNotOverflowTheIntermediate) {
  // The raw value is 2^36, so the raw product is 2^72, too wide for 64 bits until the shift brings
  // it to 2^56.
  const Fixed big = Fixed::FromInt(1 << 20);
  EXPECT_EQ((big * big).Raw, Fixed::FromInt(int64_t{1} << 40).Raw);
}

TEST(Fixed, SqrtIsExactToTheRawUnit) {
  const int64_t raws[] = {1, 2, 3, 65536, 65536 * 2, 65536 * 25, 123456789, INT64_MAX / 3, INT64_MAX};
  for (int64_t raw : raws) {
    const int64_t r = fm::Sqrt(Fixed::FromRaw(raw)).Raw;
    const sim::UInt128 n = static_cast<sim::UInt128>(raw) << 16;
    // r is the floored root exactly when r^2 <= n < (r + 1)^2. For raw 2, n is 131072 and r is
    // 362, as 362^2 = 131044 and 363^2 = 131769.
    const sim::UInt128 lo = static_cast<sim::UInt128>(r) * r;
    const sim::UInt128 hi = static_cast<sim::UInt128>(r + 1) * (r + 1);
    EXPECT_TRUE(lo <= n && n < hi) << raw;
  }
  // Every length of the root's argument, at and beside each power of two and each square
  // near it: the start taken from the top bits must never move the result.
  const auto exact = [](sim::UInt128 n, uint64_t r) {
    return static_cast<sim::UInt128>(r) * r <= n && n < static_cast<sim::UInt128>(r + 1) * (r + 1);
  };
  for (int bits = 1; bits < 64; ++bits) {
    const uint64_t p = uint64_t{1} << bits;
    // This floating-point root only picks probes near a perfect square; the verdict comes from the
    // integer bounds in exact.
    const uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<long double>(p)));
    for (const uint64_t m : {p - 1, p, p + 1, s * s - 1, s * s, s * s + 1, (s + 1) * (s + 1) - 1, p + p / 3}) {
      // Halving keeps x inside int64 even when m is above INT64_MAX. The negated y checks that the
      // sign vanishes in the square.
      const uint64_t x = m >> 1, y = m / 5;
      const FixedVector2 v{Fixed::FromRaw(static_cast<int64_t>(x)), Fixed::FromRaw(-static_cast<int64_t>(y))};
      const sim::UInt128 n = static_cast<sim::UInt128>(x) * x + static_cast<sim::UInt128>(y) * y;
      EXPECT_TRUE(exact(n, static_cast<uint64_t>(v.Magnitude().Raw))) << "magnitude of (" << x << ", -" << y << ")";
      // Such an m would turn negative in the cast, and Sqrt gives 0 for negative input.
      if (m > static_cast<uint64_t>(INT64_MAX)) continue;
      const int64_t root = fm::Sqrt(Fixed::FromRaw(static_cast<int64_t>(m))).Raw;
      EXPECT_TRUE(exact(static_cast<sim::UInt128>(m) << 16, static_cast<uint64_t>(root))) << "sqrt of raw " << m;
    }
  }
  EXPECT_EQ(fm::Sqrt(Fixed::FromInt(4)).Raw, Fixed::FromInt(2).Raw);
  EXPECT_EQ(fm::Sqrt(Fixed::FromInt(-4)).Raw, 0);
}

TEST(Fixed, SinCosWithinBoundOverTheWholeLaunchRange) {
  // Launch angles are u16 degrees times 1143 raw; sweep all of them and beyond.
  double worst = 0;
  for (int64_t deg = -70000; deg <= 70000; deg += 7) {
    const Fixed a = Fixed::FromRaw(deg * 1143);
    const double x = ToDouble(a);
    worst = std::max(worst, std::fabs(ToDouble(fm::Sin(a)) - std::sin(x)));
    worst = std::max(worst, std::fabs(ToDouble(fm::Cos(a)) - std::cos(x)));
  }
  // The bound of 2^-14 is four raw units.
  EXPECT_LT(worst, 1.0 / 16384);
  // Past a turn either way the angle is reduced by division, within one it is not: both sides.
  for (int64_t raw : {INT64_MAX / 7, INT64_MIN / 5, int64_t{1} << 40, int64_t{411774}, int64_t{411775}, int64_t{411776},
                      int64_t{-411775}, int64_t{-411776}, int64_t{-823550}}) {
    // One turn is about 411774.83 raw, so 411774 is used as it stands and 411775 is reduced first.
    // The reference is worked out in long double because a double's 53 bits cannot hold the
    // largest of these inputs exactly.
    const long double x = static_cast<long double>(raw) / 65536.0L;
    const long double ref = std::sin(std::fmod(x, 2 * 3.14159265358979323846264338327950288L));
    EXPECT_NEAR(ToDouble(fm::Sin(Fixed::FromRaw(raw))), static_cast<double>(ref), 1.0 / 16384) << raw;
  }
}

TEST(Fixed, AcosWithinBound) {
  for (int64_t raw = -65536; raw <= 65536; raw += 97) {
    const double x = raw / 65536.0;
    EXPECT_NEAR(ToDouble(fm::Acos(Fixed::FromRaw(raw))), std::acos(x), 1e-4) << raw;
  }
  // The sweep's last step is raw 65511, so a cosine of exactly 1 is reached only here, by clamping
  // 3; -3 clamps to -1 and gives pi.
  EXPECT_NEAR(ToDouble(fm::Acos(Fixed::FromInt(3))), 0.0, 1e-4);
  EXPECT_NEAR(ToDouble(fm::Acos(Fixed::FromInt(-3))), M_PI, 1e-4);
}

TEST(FixedVector2, LaunchVectorsFromAngleAndPower) {
  // direction = normalise(rotate((1,0), deg*1143)); launch = direction * power (integer).
  // 1143 raw is a little under one degree, so 90 "degrees" is 89.93 degrees.
  struct Case { int deg; int power; };
  // 390 goes past a full turn, and 65535 is the largest u16 angle.
  const Case cases[] = {{0, 25}, {90, 25}, {180, 10}, {270, 1}, {45, 20}, {390, 25}, {65535, 25}};
  for (const auto& c : cases) {
    // Normalising after the rotation takes out the small length error left by the rounded sine and
    // cosine, before the power multiplies it.
    const FixedVector2 dir = FixedVector2::Right.Rotate(Fixed::FromRaw(c.deg * 1143)).Normalized();
    const FixedVector2 launch = dir * static_cast<int64_t>(c.power);
    const double angle = c.deg * 1143 / 65536.0;
    // The direction's error grows with the power it is multiplied by, so the tolerance does too.
    EXPECT_NEAR(ToDouble(launch.X), std::cos(angle) * c.power, 1e-3 * c.power) << c.deg;
    EXPECT_NEAR(ToDouble(launch.Y), std::sin(angle) * c.power, 1e-3 * c.power) << c.deg;
  }
  const FixedVector2 up = FixedVector2::Right.Rotate(Fixed::FromRaw(90 * 1143));
  EXPECT_NEAR(ToDouble(up.Y), 1.0, 1e-4);
  // 90 * 1143 = 102870 raw is about 1.5697 rad, short of pi/2, so X is about 0.0011 and not zero.
  EXPECT_NEAR(ToDouble(up.X), std::cos(90 * 1143 / 65536.0), 1e-4);
}

TEST(FixedVector2, NormalizeMagnitudeAndCross) {
  EXPECT_EQ(FixedVector2::Zero.Normalized(), FixedVector2::Zero);
  EXPECT_EQ(FixedVector2::FromInt(3, 4).Magnitude().Raw, Fixed::FromInt(5).Raw);
  // 0.6 is 39321.6 raw and has no exact Q16 form, hence the tolerance here and the exact
  // comparison for the length 5.
  const FixedVector2 n = FixedVector2::FromInt(3, 4).Normalized();
  EXPECT_NEAR(ToDouble(n.X), 0.6, 1e-4);
  EXPECT_NEAR(ToDouble(n.Y), 0.8, 1e-4);
  // Together these two lines fix the orientation: turning from Right to Up is counter-clockwise
  // and positive.
  EXPECT_GT(FixedVector2::Right.Cross(FixedVector2::Up).Raw, 0);
  EXPECT_EQ(FixedVector2::Right.Perpendicular(), FixedVector2::Up);
  EXPECT_NEAR(ToDouble(sim::fmath::Angle(FixedVector2::Right, FixedVector2::FromInt(-1, 0))), M_PI, 1e-4);
}

TEST(Fixed, TextForm) {
  EXPECT_EQ(Fixed::FromRaw(98304).ToString(), "1.5");
  EXPECT_EQ(Fixed::FromRaw(-16384).ToString(), "-0.25");
  EXPECT_EQ(Fixed::FromInt(12).ToString(), "12");
}

}  // namespace
