#pragma once
// The aim shown under a primed disc: the pivot turned to the launch direction,
// an arrow as long as the charged power and a circle of the same size (the
// charge arrow), and the drag visuals around it - the arrow plane's length and
// turn from the drag, the dots along it, and the pulsing glow of the goal the
// side on turn attacks.

#include <cstdint>
#include <vector>

struct ArrowScale {
  float x = 0, y = 0, z = 0;
  bool operator==(const ArrowScale&) const = default;
};

class ChargeArrow {
 public:
  bool Show = false;
  float pivotRotationZ = 0;  // degrees about z
  ArrowScale arrow{0, 1.3f, 1.3f};
  ArrowScale circle{0, 0, 0};

  // The human aim: the pivot turns by the input's angle; power 0..25 gives a length 0..3.
  void Apply(uint16_t angle, uint16_t power);
  // The bot's aim: its launch direction turned a quarter about z is the pivot's up.
  void Apply(uint16_t power, float directionX, float directionY);

  static float PowerScale(uint16_t power) { return static_cast<float>(power) / 25.0f * 3.0f; }
};

namespace aim_visual {

inline constexpr float maxArrowDragDistance = 5;
inline constexpr float minArrowDragDistance = 0.3f;
inline constexpr float minPower = 10;
inline constexpr float kDotFirst = 0.025f, kDotSecond = 0.022f, kDotStep = 0.002f;

// Length of the drag point's local position from (0, 0, -10), less 30.
float CurrentDistance(float x, float y, float z);
// The drag clamped to the longest arrow.
inline float SafeDistance(float currentDistance, float maxDistance = maxArrowDragDistance) {
  return currentDistance < maxDistance ? currentDistance : maxDistance;
}
// The arrow's turn about z: 90 minus the degrees of atan2(dx, dy) from the disc to the drag point.
float ArrowRotationZ(float dx, float dy);
inline ArrowScale ArrowPlaneScale(float safeDistance) { return {safeDistance + 0.5f, 1, 0.001f}; }
inline ArrowScale CircleScale(float safeDistance) { return {safeDistance + 0.5f, safeDistance + 0.5f, 0.001f}; }

// Size of dot k along the arrow.
float DotSize(int k);
// Dots shown for an arrow of that x scale: twice the scale rounded half to even
// (none at all for an arrow of 0.01 or less).
int ActiveDotCount(float arrowScaleX, int dotCount);

// The goal glow's pulse: 0 up to 0.2 and back down, at `speed` per second.
struct GlowPulse {
  float intensity = 0;
  bool rising = true;
  void Advance(float dt, float speed = 0.1f);
};

}  // namespace aim_visual
