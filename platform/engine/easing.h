#pragma once
// Easing curves: map a tween's linear progress 0..1 to the eased progress.
// Every curve gives 0 at 0 and 1 at 1; the "back" and "elastic" ones overshoot between.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  OutElastic,
  OutBounce,
  SmoothStep,
};

float Evaluate(Ease ease, float t);
// The curve by its name ("OutBack"); nullopt when there is none of that name.
std::optional<Ease> EaseByName(std::string_view name);

}  // namespace engine
