/*
 * Evaluates a curve through timed keys in fixed-point arithmetic: outside the keys it holds the
 * end values, and between two keys it blends their values and facing tangents with a cubic Hermite
 * polynomial.
 */
#include "platform/sim/curve.h"

#include <algorithm>

namespace sim {

FixedCurve::FixedCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Evaluate's binary search needs this order; the stable sort keeps keys of equal time as they
  // were given.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.Time < b.Time; });
}

FixedCurve FixedCurve::Linear(Fixed t0, Fixed v0, Fixed t1, Fixed v1) {
  const Fixed span = t1 - t0;
  // Two keys at one time would divide by zero, so they get a flat slope.
  const Fixed slope = span.Raw == 0 ? Fixed::Zero : (v1 - v0) / span;
  return FixedCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

FixedCurve FixedCurve::Constant(Fixed value) { return FixedCurve({{Fixed::Zero, value, Fixed::Zero, Fixed::Zero}}); }

Fixed Hermite(Fixed p0, Fixed m0, Fixed p1, Fixed m1, Fixed dt, Fixed t) {
  const Fixed t2 = t * t;
  const Fixed t3 = t2 * t;
  const Fixed h00 = t3 * 2 - t2 * 3 + Fixed::One;
  const Fixed h10 = t3 - t2 * 2 + t;
  const Fixed h01 = -(t3 * 2) + t2 * 3;
  const Fixed h11 = t3 - t2;
  // Tangents are slopes per unit of time, so dt scales them to the span. At t = 1/2 the weights
  // are 1/2, 1/8, 1/2 and -1/8.
  return h00 * p0 + h10 * dt * m0 + h01 * p1 + h11 * dt * m1;
}

Fixed FixedCurve::Evaluate(Fixed time) const {
  if (keys_.empty()) return Fixed::Zero;
  if (time <= keys_.front().Time) return keys_.front().Value;
  if (time >= keys_.back().Time) return keys_.back().Value;
  // First key strictly after time; the span is [it-1, it].
  const auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                                   [](Fixed t, const CurveKey& k) { return t < k.Time; });
  const CurveKey& a = *(it - 1);
  const CurveKey& b = *it;
  const Fixed dt = b.Time - a.Time;
  if (dt.Raw == 0) return b.Value;
  const Fixed t = (time - a.Time) / dt;
  return Hermite(a.Value, a.OutTangent, b.Value, b.InTangent, dt, t);
}

}  // namespace sim
