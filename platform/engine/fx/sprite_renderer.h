#pragma once
// A sprite in the world rather than on the canvas: an image file (a sprite's file)
// centred at a point of the world's plane, sized in world units and turned about its
// centre. The view of the world draws every active one among its own pieces by
// sorting order: below kPieces with what never moves (under the discs and the ball),
// from kPieces on with the moving pieces.

#include <string>
#include <vector>

#include "platform/engine/fx/renderer.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::fx {

class SpriteRenderer : public Renderer {
 public:
  static constexpr int kPitch = 0;   // the grass
  static constexpr int kPieces = 3;  // the discs; the ball lies just over them

  std::string sprite;  // empty: nothing is drawn
  ui::Vec2 position{};  // world units
  ui::Vec2 size{1, 1};  // world units
  float rotation = 0;   // degrees, counter-clockwise
  ui::Color color{1, 1, 1, 1};  // multiplies the image

  // The renderers enabled on active objects now, in the order they came on.
  static const std::vector<SpriteRenderer*>& Shown();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::fx
