/*
 * Finds what a box laid over the screen would hide, working from the draw list. NeededItems
 * collects the visible texts and controls, DrawnBox measures what an object and its children draw,
 * and CoveredBy compares such a box with the collected items. The draw list is built anew in each
 * of the first two, so their results describe the moment of the call.
 */
#include "platform/engine/ui/overlay_cover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

// A particle this faded is not seen over what lies under it.
constexpr float kSeenAlpha = 0.1f;

// An object counts as within itself, and a null object is within nothing.
bool Within(const GameObject* o, const GameObject* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// One unit of slack on each side: an outer rect from 1 to 99 still covers an inner one from 0 to
// 100.
bool Covers(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.Right() <= outer.Right() + 1 &&
         inner.Bottom() <= outer.Bottom() + 1;
}

// An empty rect adds nothing; otherwise DrawnBox's empty starting box would pull the union towards
// its own corner.
Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  return {l, t, std::max(a.Right(), b.Right()) - l, std::max(a.Bottom(), b.Bottom()) - t};
}

// Where a label's letters are: its text's size at its alignment in its box (a label's
// box is often much larger than what it says).
Rect Letters(const Rect& box, const Text& text) {
  const Vec2 need = text.PreferredSize(text.wordWrap ? box.width : 0);
  const float w = std::min(need.x, box.width), h = std::min(need.y, box.height);
  const int align = static_cast<int>(text.alignment);
  // Alignment 5 gives column 2 and row 1: the letters are moved by all the spare width and half
  // the spare height, so to the right edge at middle height.
  const int column = align % 3, row = align / 3;  // 0 left/top, 1 middle, 2 right/bottom
  return {box.x + (box.width - w) * static_cast<float>(column) / 2, box.y + (box.height - h) * static_cast<float>(row) / 2,
          w, h};
}

}  // namespace

std::vector<NeededItem> NeededItems(const GameObject* apart, bool underBackdrops) {
  const auto roots = Canvas::RootCanvases();
  const Rect screen = roots.empty() ? Canvas::DefaultScreenRect() : roots.front()->ScreenRect();
  const auto items = BuildDrawList();
  std::size_t first = 0;
  // Later items are drawn on top, so the last backdrop found wins and what comes before it is
  // skipped. Without one, or with underBackdrops, the scan below starts at 0. The box's own images
  // do not count as backdrops.
  for (std::size_t i = 0; i < items.size() && !underBackdrops; ++i)
    if (items[i].kind == DrawItem::Kind::Image && Covers(items[i].rect, screen) && items[i].color.a > 0.3f &&
        !(apart && Within(items[i].object, apart)))
      first = i;
  std::vector<NeededItem> needed;
  for (std::size_t i = first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (!item.object || (apart && Within(item.object, apart))) continue;
    const bool text = item.kind == DrawItem::Kind::Text && item.text && !item.text->GetText().empty();
    const bool control = item.kind == DrawItem::Kind::Image && item.object->GetComponent<Selectable>();
    if (!text && !control) continue;
    // What a mask cuts off cannot be covered, so an item clipped away entirely is dropped.
    const Rect seen = item.clip.Intersect(text ? Letters(item.rect, *item.text) : item.rect);
    if (!seen.Empty()) needed.push_back({item.object, seen});
  }
  return needed;
}

Rect DrawnBox(const GameObject& object) {
  Rect box;
  for (const DrawItem& item : BuildDrawList()) {
    if (!Within(item.object, &object)) continue;
    if (item.kind != DrawItem::Kind::Quads) {
      box = Union(box, item.clip.Intersect(item.rect));
      continue;
    }
    // Particles: each quad that can be seen (a faded one cannot), turned any way it may be.
    for (const SpriteQuad& q : item.quads) {
      if (q.color.a * item.color.a < kSeenAlpha) continue;
      // Half the diagonal reaches the corners at any rotation: a 6x8 quad gives 5, hence a 10x10
      // square around its centre.
      const float half = std::hypot(q.size.x, q.size.y) / 2;
      box = Union(box, item.clip.Intersect(Rect{q.center.x - half, q.center.y - half, 2 * half, 2 * half}));
    }
  }
  return box;
}

// The pointers returned lead into `items`, which must outlive them and stay unchanged. An overlap
// of exactly 2 units in either direction does not count.
std::vector<const NeededItem*> CoveredBy(const Rect& box, const std::vector<NeededItem>& items) {
  std::vector<const NeededItem*> covered;
  for (const NeededItem& item : items) {
    const Rect both = box.Intersect(item.rect);
    if (both.width > 2 && both.height > 2) covered.push_back(&item);
  }
  return covered;
}

}  // namespace engine::ui
