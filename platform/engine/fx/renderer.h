#pragma once
// What a world visual draws with: its drawing order among its neighbours and its
// material, whose named colours ("_EmissionColor") the views may change.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::fx {

class Material {
 public:
  void SetColor(const std::string& name, ui::Color color) { colors_[name] = color; }
  std::optional<ui::Color> GetColor(const std::string& name) const;
  bool HasColor(const std::string& name) const { return colors_.contains(name); }

 private:
  std::map<std::string, ui::Color> colors_;
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;
  std::shared_ptr<Material> material;  // null: a visual without a material
};

// Linear light to the gamma-encoded value a screen shows (sRGB).
float LinearToGamma(float linear);

}  // namespace engine::fx
