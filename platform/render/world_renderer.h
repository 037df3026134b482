#pragma once
// World-space objects drawn through an orthographic camera, back to front by layer:
// each is a sprite (or, without one, a plain shape) centred at a world point with a
// size in world units and a rotation.

#include <span>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/ortho_camera.h"

namespace render {

struct WorldSprite {
  enum class Shape { Rect, Circle };
  std::string image;  // a file under the content folder; empty: the shape in `tint`
  Shape shape = Shape::Rect;
  WorldPoint position;
  float width = 1, height = 1;  // world units
  float rotationDegrees = 0;    // counter-clockwise, as in the world
  Color tint{};  // multiplies the image
  Color fill{};  // the plain shape's colour, when there is no image or it cannot be loaded
  int layer = 0;  // lower layers first
  // The image looks the same a quarter turn round (a soft glow): a turned camera lays
  // its box across instead of turning its pixels.
  bool quarterSymmetric = false;
};

// Draws the sprites in the viewport (clipped to it); within a layer, in the given order.
void DrawWorld(Canvas& canvas, const OrthoCamera& camera, const Rect& viewport, std::span<const WorldSprite> sprites);

}  // namespace render
