#pragma once
// Small view components designers put on UI objects: a heartbeat pulse, a constant
// turn (spinners), and a timed self-destruction with a fade.

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

// smoothstep(a, b, t) = b c + a (1 - c), c = 3u^2 - 2u^3, u = t clamped to 0..1.
float SmoothStep(float a, float b, float t);

class HeartBeatAnimationEffect : public engine::Component {
 public:
  float intensity = 1.2f;
  float animSpeed = 1;
  int Pulses() const { return pulses_; }

 protected:
  void Awake() override;
  void OnEnable() override { animationFlag_ = true; }
  void FixedUpdate() override;

 private:
  engine::Routine Pulse();
  float startScaleX_ = 1, startScaleY_ = 1, endScaleX_ = 1, endScaleY_ = 1;
  bool animationFlag_ = false;
  int pulses_ = 0;
};

class RotateImageAnimator : public engine::Component {
 public:
  float __speed = 150;  // degrees per second

 protected:
  void LateUpdate() override;
};

class AutoDestroy : public engine::Component {
 public:
  float _destroyin = 5;

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};
