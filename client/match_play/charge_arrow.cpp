#include "client/match_play/charge_arrow.h"

#include <cmath>

namespace {
constexpr float kDegrees = 57.29578f;
}

void ChargeArrow::Apply(uint16_t angle, uint16_t power) {
  pivotRotationZ = std::fmod(static_cast<float>(angle), 360.0f);
  const float s = PowerScale(power);
  arrow = {s, 1.3f, 1.3f};
  circle = {s, s, s};
}

void ChargeArrow::Apply(uint16_t power, float dx, float dy) {
  // Looking along the forward axis with up = direction turned by 90 degrees: the
  // pivot's x axis points along the direction.
  float degrees = std::atan2(dy, dx) * kDegrees;
  if (degrees < 0) degrees += 360;
  pivotRotationZ = degrees;
  const float s = PowerScale(power);
  arrow = {s, 1.3f, 1.3f};
  circle = {s, s, s};
}

namespace aim_visual {

float CurrentDistance(float x, float y, float z) { return std::sqrt(x * x + y * y + (z + 10) * (z + 10)) - 30; }

float ArrowRotationZ(float dx, float dy) { return 90 - std::atan2(dx, dy) * kDegrees; }

float DotSize(int k) {
  if (k <= 0) return kDotFirst;
  return kDotSecond - kDotStep * static_cast<float>(k - 1);
}

int ActiveDotCount(float arrowScaleX, int dotCount) {
  if (arrowScaleX <= 0.01f) return 0;
  const int shown = static_cast<int>(std::nearbyint(2 * arrowScaleX));  // the default mode rounds half to even
  return shown < dotCount ? shown : dotCount;
}

void GlowPulse::Advance(float dt, float speed) {
  if (rising) {
    intensity += speed * dt;
    if (intensity >= 0.2f) rising = false;
  } else {
    intensity -= speed * dt;
    if (intensity <= 0) rising = true;
  }
}

}  // namespace aim_visual
