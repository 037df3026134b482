/*
 * Computes eased progress from linear progress, one formula per curve, and finds a curve by its
 * name in a fixed table. Input is limited to 0..1 before a formula is chosen, so the helpers need
 * not handle anything outside it.
 */
#include "platform/engine/easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The arcs meet at height 1: at t = 1/d the first gives 1, and the second gives 0.25 + 0.75. The
// last one gives 0.015625 + 0.984375 = 1 at t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  // Four arcs, each a parabola about its own centre.
  auto arc = [](float u, float centre, float top) { return n * (u - centre) * (u - centre) + top; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(t, 1.5f / d, 0.75f);
  if (t < 2.5f / d) return arc(t, 2.25f / d, 0.9375f);
  return arc(t, 2.625f / d, 0.984375f);
}

// The count must match the entries: a larger one would add entries with an empty name that map to
// Linear.
constexpr std::array<std::pair<std::string_view, Ease>, 14> kNames{{
    {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"OutBack", Ease::OutBack},       {"OutElastic", Ease::OutElastic},
    {"OutBounce", Ease::OutBounce}, {"SmoothStep", Ease::SmoothStep},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      const float u = t - 1;
      // u runs from -1 to 0. At t = 0 the sum is 1 - c3 + c1 = 0; at t = 0.5 it is about 1.088,
      // the overshoot.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutElastic:
      // The ends are returned as they are because the formula misses 1 slightly: at t = 1 it gives
      // about 1.0005.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::OutBounce: return OutBounce(t);
    case Ease::SmoothStep: return t * t * (3 - 2 * t);
  }
  // Reached only by a value that is none of the enumerators.
  return t;
}

std::optional<Ease> EaseByName(std::string_view name) {
  for (const auto& [n, e] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

}  // namespace engine
