/*
 * Checks curve evaluation on keys, between them, outside them and on an empty curve. Comparing Raw
 * makes a match bit exact; the straight-line case instead allows four raw units for rounding.
 */
#include "platform/sim/curve.h"

#include <gtest/gtest.h>

namespace {
using sim::Fixed;
using sim::FixedCurve;

Fixed F(int64_t n, int64_t d = 1) { return Fixed::FromFraction(n, d); }

TEST(FixedCurve, PassesThroughKeysAndClampsOutsideThem) {
  const FixedCurve curve({{F(0), F(1), F(0), F(0)}, {F(1), F(3), F(0), F(0)}, {F(3), F(-1), F(0), F(0)}});
  struct Case { Fixed t; Fixed expected; };
  const Case cases[] = {
      {F(-5), F(1)}, {F(0), F(1)}, {F(1), F(3)}, {F(3), F(-1)}, {F(100), F(-1)},
      {F(1, 2), F(2)},  // flat tangents: the midpoint of a span is the mean of its keys
      {F(2), F(1)},
  };
  for (const auto& c : cases) EXPECT_EQ(curve.Evaluate(c.t).Raw, c.expected.Raw) << c.t.ToString();
}

TEST(FixedCurve, LinearTangentsGiveAStraightLine) {
  const FixedCurve line = FixedCurve::Linear(F(0), F(0), F(4), F(2));
  for (int i = 0; i <= 16; ++i) {
    const Fixed t = F(i, 4);
    // Slope 2 / 4 makes the expected value half of t: at i = 6, t is 1.5 and the line should give
    // 0.75.
    EXPECT_NEAR(static_cast<double>(line.Evaluate(t).Raw), static_cast<double>((t * F(1, 2)).Raw), 4.0) << i;
  }
}

TEST(FixedCurve, EmptyCurveIsZeroAndConstantIsFlat) {
  EXPECT_EQ(FixedCurve().Evaluate(F(3)).Raw, 0);
  EXPECT_EQ(FixedCurve::Constant(F(7)).Evaluate(F(-3)).Raw, F(7).Raw);
}

}  // namespace
