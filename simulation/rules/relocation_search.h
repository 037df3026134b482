#pragma once
// The search for a free place in front of a goal, on plain values so that the
// frame-side operations and the tests share it. Places chosen earlier in the
// same pass are remembered and count as taken: the discs of one pass all start
// gliding in the same step, before the physics scene sees them at their new
// places, so without this two discs could be sent to one spot.

#include <functional>
#include <span>
#include <vector>

#include "simulation/state/sim_types.h"

namespace rules {

// A lower bound below 0 is included, one at or above 0 excluded; an upper bound
// above 0 is included, one at or below 0 excluded.
bool IsInsideYRange(FixedVector2 yRange, Fixed y);

struct TakenPlace {
  FixedVector2 Centre;
  Fixed Radius;
};

class RelocationPass {
 public:
  void Take(FixedVector2 centre, Fixed radius) { taken_.push_back({centre, radius}); }
  // True when a circle there would overlap a place already taken (touching is free).
  bool IsTaken(FixedVector2 centre, Fixed radius) const;
  std::span<const TakenPlace> Taken() const { return taken_; }

 private:
  std::vector<TakenPlace> taken_;
};

// Tries candidate (o.x + i * direction, o.y) for i = 0 .. depth-1 (outer) and
// every origin o in order (inner); the first candidate that `obstructed`
// does not reject is written to `point`. Otherwise `point` is (0, 0) and the result false.
bool SearchRelocationPoint(int32_t depth, std::span<const FixedVector2> rowOrigins, Fixed direction,
                           const std::function<bool(FixedVector2)>& obstructed, FixedVector2& point);

}  // namespace rules
