#include "platform/render/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

void DrawWorld(Canvas& canvas, const OrthoCamera& camera, const Rect& viewport, std::span<const WorldSprite> sprites) {
  std::vector<const WorldSprite*> order;
  order.reserve(sprites.size());
  for (const WorldSprite& s : sprites) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->layer < b->layer; });
  const float ppu = camera.PixelsPerUnit(viewport);
  canvas.PushClip(viewport);
  for (const WorldSprite* s : order) {
    const WorldPoint c = camera.ToScreen(s->position, viewport);
    const float w = s->width * ppu;
    const float h = s->height * ppu;
    const Rect dst{c.x - w / 2, c.y - h / 2, w, h};
    // A round piece looks the same under the camera's turn; the rest turn with it.
    const bool round = s->shape == WorldSprite::Shape::Circle;
    const float degrees = s->rotationDegrees + (round ? 0 : camera.TurnDegrees());
    // Screen y runs down, so a counter-clockwise world turn is clockwise on screen. An
    // unturned sprite takes the plain copy: a software renderer turns through a slow path.
    if (!s->image.empty()) {
      const bool turned = std::fmod(degrees, 360.0f) != 0;
      if (turned ? canvas.DrawImageRotated(s->image, dst, -degrees, s->tint) : canvas.DrawImage(s->image, dst, s->tint))
        continue;
    }
    if (round)
      canvas.FillCircle(c.x, c.y, std::min(w, h) / 2, s->fill);
    else if (camera.turned)  // a plain shape is drawn upright: its box across the turn
      canvas.FillRect({c.x - h / 2, c.y - w / 2, h, w}, s->fill);
    else
      canvas.FillRect(dst, s->fill);
  }
  canvas.PopClip();
}

}  // namespace render
