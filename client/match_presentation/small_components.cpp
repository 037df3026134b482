/*
 * Scales, turns and removes UI objects over time through frame calls and routines. The heartbeat
 * lets one Pulse run at a time: FixedUpdate lowers a flag and starts it, and the routine raises
 * the flag again after growing, returning and pausing. The other two components turn an object
 * steadily, and fade out an image before destroying its owner.
 */
#include "client/match_presentation/small_components.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

float SmoothStep(float a, float b, float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  // The weight c is 0 at u = 0 and exactly 1 at u = 1, so the end value comes out exact, which the
  // comparisons in Pulse rely on.
  const float c = 3 * u * u - 2 * u * u * u;
  return b * c + a * (1 - c);
}

void HeartBeatAnimationEffect::Awake() {
  if (auto* rt = GetComponent<engine::ui::RectTransform>()) {
    startScaleX_ = rt->geometry.scale.x;
    startScaleY_ = rt->geometry.scale.y;
  }
  endScaleX_ = startScaleX_ * intensity;
  endScaleY_ = startScaleY_ * intensity;
}

void HeartBeatAnimationEffect::FixedUpdate() {
  if (!animationFlag_) return;
  animationFlag_ = false;
  StartRoutine(Pulse());
}

engine::Routine HeartBeatAnimationEffect::Pulse() {
  auto* rt = GetComponent<engine::ui::RectTransform>();
  if (!rt) co_return;
  co_await engine::WaitForSeconds(0.1);
  // At animSpeed 1 growing takes about 1 / 5.5 = 0.18 s and the way back 1 / 2 = 0.5 s. The step
  // that passes 1 is clamped, so it lands on the end scale.
  for (float t = 0; t <= 1;) {
    t += static_cast<float>(engine::Time::DeltaTime()) * 5.5f * animSpeed;
    rt->geometry.scale = {SmoothStep(startScaleX_, endScaleX_, t), SmoothStep(startScaleY_, endScaleY_, t)};
    co_await engine::NextFrame();
  }
  // With an intensity below 1 the pulse shrinks first: "reached" is the far end either way.
  auto reached = [](float v, float target, float from) { return from <= target ? v >= target : v <= target; };
  if (!reached(rt->geometry.scale.x, endScaleX_, startScaleX_)) co_return;
  for (float r = 0; r <= 1;) {
    r += static_cast<float>(engine::Time::DeltaTime()) * 2 * animSpeed;
    rt->geometry.scale = {SmoothStep(endScaleX_, startScaleX_, r), SmoothStep(endScaleY_, startScaleY_, r)};
    co_await engine::NextFrame();
  }
  if (!reached(rt->geometry.scale.x, startScaleX_, endScaleX_)) co_return;
  ++pulses_;
  co_await engine::WaitForSeconds(0.2);
  animationFlag_ = true;
}

void RotateImageAnimator::LateUpdate() {
  if (auto* rt = GetComponent<engine::ui::RectTransform>())
    rt->geometry.rotation += __speed * static_cast<float>(GetRuntime().Time().deltaTime);
}

void AutoDestroy::Start() { StartRoutine(Run()); }

engine::Routine AutoDestroy::Run() {
  co_await engine::WaitForSeconds(_destroyin);
  if (auto* image = GetComponent<engine::ui::Image>()) {
    // The tween and the wait below both last one second, so the object goes when the fade ends;
    // the alive test guards against an image destroyed meanwhile.
    engine::tween::To([image, alive = image->Token()](float a) { if (*alive) image->color.a = a; }, image->color.a, 0, 1.0)
        ->SetLink(image->Token());
    co_await engine::WaitForSeconds(1);
  }
  GetRuntime().Destroy(&Owner());
}
