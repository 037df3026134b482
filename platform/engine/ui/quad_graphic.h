#pragma once
// A graphic drawn as a set of small sprites of its own (particles, trails, the parts
// of a skeletal figure) instead of one image over its rect.

#include <string>
#include <vector>

#include "platform/engine/ui/graphic.h"

namespace engine::ui {

struct SpriteQuad {
  const std::string* sprite = nullptr;  // a sprite name; null or empty: a plain shape
  bool circle = false;                  // the plain shape: a disc, else a rect
  Vec2 center;
  Vec2 size;
  float rotation = 0;  // degrees clockwise on screen
  Color color;
};

class QuadGraphic : public Graphic {
 public:
  QuadGraphic() { raycastTarget = false; }
  // The quads in canvas space, for an object whose rect is `rect`.
  virtual void AppendQuads(const Rect& rect, std::vector<SpriteQuad>& out) const = 0;
};

}  // namespace engine::ui
