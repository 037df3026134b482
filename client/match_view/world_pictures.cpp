/*
 * Copies the scenes' shown sprite renderers into world sprites, split by sorting order into a
 * still and a moving part. StillPicturesVersion walks the same list with the same two tests as
 * AddWorldPictures(true), so the version covers just the pictures that the still drawing contains.
 * The two must keep the same filter, and an attribute newly copied into the sprite belongs in the
 * hash too.
 */
#include "client/match_view/world_pictures.h"

#include <cstring>
#include <functional>

#include "platform/engine/fx/sprite_renderer.h"
#include "platform/render/ui_renderer.h"

namespace match_view {

using engine::fx::SpriteRenderer;

bool LiesWithTheStill(int sortingOrder) { return sortingOrder < SpriteRenderer::kPieces; }

namespace {

bool Drawn(const SpriteRenderer& r) { return !r.sprite.empty(); }

// Xor, then multiply, so the result depends on the order of the values as well as on the values.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }
uint64_t Bits(float f) {
  uint32_t u = 0;
  // Copies the bit pattern, so even the smallest change of a float counts; a cast to an integer
  // would drop fractions.
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

void AddWorldPictures(bool still, std::vector<render::WorldSprite>& out) {
  for (const SpriteRenderer* r : SpriteRenderer::Shown()) {
    if (!Drawn(*r) || LiesWithTheStill(r->sortingOrder) != still) continue;
    render::WorldSprite s;
    s.image = r->sprite;
    s.position = {r->position.x, r->position.y};
    s.width = r->size.x;
    s.height = r->size.y;
    s.rotationDegrees = r->rotation;
    s.tint = render::ToColor(r->color);
    s.fill = render::Color::Rgba(0, 0, 0, 0);  // an image that cannot be loaded shows nothing
    s.layer = r->sortingOrder;
    out.push_back(std::move(s));
  }
}

uint64_t StillPicturesVersion() {
  uint64_t h = 1469598103934665603ull;
  for (const SpriteRenderer* r : SpriteRenderer::Shown()) {
    if (!Drawn(*r) || !LiesWithTheStill(r->sortingOrder)) continue;
    // std::hash promises equal results only within one run of the program, so versions are for
    // comparing in memory, not for storing.
    h = Mix(h, std::hash<std::string>{}(r->sprite));
    for (float f : {r->position.x, r->position.y, r->size.x, r->size.y, r->rotation, r->color.r, r->color.g, r->color.b, r->color.a})
      h = Mix(h, Bits(f));
    // The offset brings small negative orders above zero before the unsigned cast: -1 is mixed in
    // as 999.
    h = Mix(h, static_cast<uint64_t>(r->sortingOrder + 1000));
  }
  return h;
}

}  // namespace match_view
