#pragma once
// The ball as it is seen: it follows the simulated ball's place and turn (with the
// engine's visual error corrections), and rolls visibly as it moves - a turn about
// the axis across its path by the distance over its radius - on top of the turn
// the simulation gives it, so the rolling adds up.

#include "platform/engine/component.h"

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  static Quat AxisAngle(float ax, float ay, float az, float degrees);
  Quat operator*(const Quat& o) const;
  Quat Inverse() const { return {w, -x, -y, -z}; }  // unit quaternions only
  Vec3 Rotate(Vec3 v) const;
};

class BallEntityView {
 public:
  float _ballRadius = 0.25f;
  Quat _correctedRotation;
  Vec3 position;
  Quat rotation;

  // One transform update from the simulation.
  void UpdateTransform(Vec3 newPosition, Quat newRotation, Vec3 positionCorrection, Quat rotationCorrection);
};
