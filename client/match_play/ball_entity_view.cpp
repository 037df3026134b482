/*
 * Turns each simulated transform into the displayed one: the corrected position is taken as it is,
 * the change of the simulated turn is applied to the shown rotation, and a roll derived from the
 * distance moved is added last. Both differences are taken against the values kept from the
 * preceding update.
 */
#include "client/match_play/ball_entity_view.h"

#include <cmath>

namespace {
constexpr float kDegrees = 57.29578f;
}

Quat Quat::AxisAngle(float ax, float ay, float az, float degrees) {
  const float half = degrees / kDegrees / 2;
  const float s = std::sin(half);
  return {std::cos(half), ax * s, ay * s, az * s};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::Rotate(Vec3 v) const {
  const Quat r = *this * Quat{0, v.x, v.y, v.z} * Inverse();
  return {r.x, r.y, r.z};
}

void BallEntityView::UpdateTransform(Vec3 newPosition, Quat newRotation, Vec3 positionCorrection, Quat rotationCorrection) {
  const Vec3 before = position;
  position = {newPosition.x + positionCorrection.x, newPosition.y + positionCorrection.y, newPosition.z + positionCorrection.z};
  // Only the change of the simulated turn is applied, so the rolling below stays.
  const Quat q = rotationCorrection * newRotation;
  rotation = q * _correctedRotation.Inverse() * rotation;
  // Stored without the roll, so an unchanged simulated turn cancels to no rotation at the next
  // update.
  _correctedRotation = q;
  const Vec3 d{position.x - before.x, position.y - before.y, position.z - before.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length <= 1e-5f || _ballRadius <= 0) return;
  // The axis across the path: (unit d) x forward, forward being +z (into the screen).
  const float ux = d.x / length, uy = d.y / length, uz = d.z / length;
  float ax = uy * 1 - uz * 0, ay = uz * 0 - ux * 1, az = ux * 0 - uy * 0;
  const float alen = std::sqrt(ax * ax + ay * ay + az * az);
  // A move straight along z leaves a zero axis that cannot be normalised.
  if (alen <= 1e-6f) return;
  ax /= alen, ay /= alen, az /= alen;
  // Distance over radius is in radians: 0.5 at radius 0.25 gives 2, about 114.6 degrees.
  rotation = Quat::AxisAngle(ax, ay, az, length / _ballRadius * kDegrees) * rotation;
}
