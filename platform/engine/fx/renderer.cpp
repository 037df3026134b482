/*
 * Looks up a material's colours by name and encodes linear light with the sRGB curve.
 */
#include "platform/engine/fx/renderer.h"

#include <cmath>

namespace engine::fx {

std::optional<ui::Color> Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  if (it == colors_.end()) return std::nullopt;
  return it->second;
}

float LinearToGamma(float v) {
  if (v <= 0) return 0;
  if (v <= 0.0031308f) return 12.92f * v;
  // Not clamped at the top: 0.5 gives about 0.735, and inputs above 1 stay above 1.
  return 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
}

}  // namespace engine::fx
