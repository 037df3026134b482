/*
 * Checks the pure curve-shot arithmetic without a frame or physics world: the signed impact angle,
 * the fade and the strength a disc gives. Inputs are raw fixed-point values, where 65536 is 1.
 */
#include "simulation/rules/curve_shot_system.h"

#include <gtest/gtest.h>

#include "simulation/rules/curve_shot_config.h"

namespace {

FixedVector2 V(int64_t xRaw, int64_t yRaw) { return FixedVector2(Fixed::FromRaw(xRaw), Fixed::FromRaw(yRaw)); }

TEST(CurveShotMath, ImpactAngleIsSignedByTheCrossProductAndZeroCountsPositive) {
  const struct {
    FixedVector2 velocity, normal;
    int32_t degrees;
  } cases[] = {
      {V(65536, 0), V(65536, 0), 0},
      {V(65536, 0), V(0, 65536), 90},
      {V(65536, 0), V(0, -65536), -90},
      {V(0, 65536), V(65536, 0), -90},
      {V(65536, 0), V(-65536, 0), 180},
  };
  for (const auto& c : cases) {
    const Fixed a = curveshot::SignedImpactAngle(c.velocity, c.normal);
    EXPECT_NEAR(static_cast<double>(a.Raw) / 65536.0, c.degrees, 0.1) << c.degrees;
    // The tolerance above cannot tell a tiny negative angle from zero, so the sign is checked
    // separately. The parallel cases, 0 and 180 degrees, must not turn negative.
    EXPECT_EQ(a.Raw >= 0, c.degrees >= 0) << c.degrees;
  }
}

TEST(CurveShotMath, FadeIsTheHermiteBlendToZeroAndKeepsTheSign) {
  const Fixed m = Fixed::FromInt(-4);
  EXPECT_EQ(curveshot::Fade(m, Fixed::Zero), m);
  EXPECT_EQ(curveshot::Fade(m, Fixed::One), Fixed::Zero);
  // s = 0.5: |m| (1 - 3/4 + 2/8) = |m| / 2.
  EXPECT_EQ(curveshot::Fade(m, Fixed::Half), Fixed::FromInt(-2));
  // Same size as the case before with the opposite sign, which shows that the blend works on the
  // magnitude.
  EXPECT_EQ(curveshot::Fade(Fixed::FromInt(4), Fixed::Half), Fixed::FromInt(2));
}

TEST(CurveShotMath, SpeedFactorMapsTheReferenceSpeedsToZeroAndOne) {
  // Relies on the member defaults: reference speeds 5 and 20 and a base magnitude of 5. Changing
  // them changes the expected values below.
  CurveShotConfigBallWall c;
  // Angle factor 1 everywhere; speed factor equal to its argument.
  c.AngleFactorCurve = sim::FixedCurve({{Fixed::Zero, Fixed::One, Fixed::Zero, Fixed::Zero}});
  c.SpeedFactorCurve = sim::FixedCurve({{Fixed::Zero, Fixed::Zero, Fixed::One, Fixed::One},
                                        {Fixed::One, Fixed::One, Fixed::One, Fixed::One}});
  const FixedVector2 normal = V(0, 65536);  // 90 degrees: sign +1
  const struct {
    int64_t speed;
    // At speed 12 the factor is (12 - 5) / 15 = 7/15, so the strength is 5 x 7/15, raw 152917. A
    // few raw units of rounding are allowed.
    int64_t multiplier;  // raw
  } cases[] = {{5, 0}, {20, 5 * 65536}, {12, 5 * 65536 * 7 / 15}};
  for (const auto& s : cases) {
    const Fixed m = curveshot::ForceMultiplierFor(c, V(s.speed * 65536, 0), normal);
    EXPECT_NEAR(static_cast<double>(m.Raw), static_cast<double>(s.multiplier), 8.0) << s.speed;
  }
}

}  // namespace
