#pragma once
// Keyframed curve of Fixed values: cubic Hermite between keys, clamped to the
// first and last key outside them. Curves are asset data, not frame state.

#include <vector>

#include "platform/sim/fixed.h"

namespace sim {

struct CurveKey {
  Fixed Time;
  Fixed Value;
  Fixed InTangent;   // slope arriving at this key
  Fixed OutTangent;  // slope leaving this key
};

class FixedCurve {
 public:
  FixedCurve() = default;
  // Keys must be in ascending time order; out-of-order keys are sorted.
  explicit FixedCurve(std::vector<CurveKey> keys);

  // A straight line from (t0, v0) to (t1, v1), tangents set to its slope.
  static FixedCurve Linear(Fixed t0, Fixed v0, Fixed t1, Fixed v1);
  static FixedCurve Constant(Fixed value);

  Fixed Evaluate(Fixed time) const;
  const std::vector<CurveKey>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<CurveKey> keys_;
};

// Cubic Hermite between p0 (slope m0) and p1 (slope m1) over a span of length
// dt, at normalised position t in 0..1.
Fixed Hermite(Fixed p0, Fixed m0, Fixed p1, Fixed m1, Fixed dt, Fixed t);

}  // namespace sim
