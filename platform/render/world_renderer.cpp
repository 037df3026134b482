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
    const Rect across{c.x - h / 2, c.y - w / 2, h, w};  // the box a quarter turn round
    // A round piece looks the same under the camera's turn, and so does an image marked
    // so (only its box lies across); the rest turn with it.
    const bool round = s->shape == WorldSprite::Shape::Circle;
    const bool keepsLook = round || s->quarterSymmetric;
    // Through one mirror alone a turn runs the other way round (the pixels stay unmirrored).
    const float own = camera.flipped != camera.mirrored ? -s->rotationDegrees : s->rotationDegrees;
    const float degrees = own + (keepsLook ? 0 : camera.TurnDegrees());
    const Rect& box = camera.turned && keepsLook && !round ? across : dst;
    // Screen y runs down, so a counter-clockwise world turn is clockwise on screen. An
    // unturned sprite takes the plain copy: a software renderer turns through a slow path.
    if (!s->image.empty()) {
      const bool turned = std::fmod(degrees, 360.0f) != 0;
      if (turned ? canvas.DrawImageRotated(s->image, box, -degrees, s->tint) : canvas.DrawImage(s->image, box, s->tint))
        continue;
    }
    if (round)
      canvas.FillCircle(c.x, c.y, std::min(w, h) / 2, s->fill);
    else  // a plain shape is drawn upright: across the turn, its box lies the other way
      canvas.FillRect(camera.turned ? across : dst, s->fill);
  }
  canvas.PopClip();
}

}  // namespace render
