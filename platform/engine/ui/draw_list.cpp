/*
 * Flattens the active canvas layers into the ordered items a renderer draws. BuildDrawList brings
 * the layout up to date, then walks each layer depth first, passing group state, clip and turn
 * down by value so that siblings do not affect one another. A nested canvas that overrides the
 * sorting is left out of its parent's walk and started separately, with the groups and masks above
 * it worked out again.
 */
#include "platform/engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/group_state.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

Color Faded(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// The turn of the rect transforms above an object: canvas point -> turned point.
struct Turn {
  float cosA = 1, sinA = 0, tx = 0, ty = 0;
  float degrees = 0;

  Vec2 Map(Vec2 p) const { return {cosA * p.x - sinA * p.y + tx, sinA * p.x + cosA * p.y + ty}; }
  // This turn, then `deg` more about `pivot` (given before this turn).
  Turn About(Vec2 pivot, float deg) const {
    const float r = deg * std::numbers::pi_v<float> / 180;
    const float c = std::cos(r), s = std::sin(r);
    // local: p -> pivot + R (p - pivot)
    const Vec2 off{pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y)};
    Turn t;
    t.cosA = cosA * c - sinA * s;
    t.sinA = sinA * c + cosA * s;
    // The offset passes through this turn as well, which keeps the pivot where this turn had put
    // it. From no turn, 90 degrees about (100, 100) gives off = (200, 0), so (130, 100) maps to
    // (100, 130).
    const Vec2 moved = Map(off);
    t.tx = moved.x;
    t.ty = moved.y;
    t.degrees = degrees + deg;
    return t;
  }
  bool None() const { return degrees == 0; }
};

Rect Turned(const Rect& r, const Turn& turn) {
  if (turn.None()) return r;
  // Only the centre moves; the size stays unturned, because the item carries the angle separately
  // and is turned about its centre.
  const Vec2 c = turn.Map(r.Center());
  return {c.x - r.width / 2, c.y - r.height / 2, r.width, r.height};
}

// A canvas that overrides the sorting is drawn in its own turn, not with its parent.
bool StartsLayer(const GameObject& o) {
  const auto* c = o.GetComponent<Canvas>();
  return c && c->IsActiveAndEnabled() && c->overrideSorting && o.Parent();
}

// The clip of the masks above an object (a lifted layer stays inside its list's view).
Rect ClipAbove(const GameObject& o, Rect clip) {
  // Starts at the parent, since Walk applies the object's own mask itself.
  for (const GameObject* p = o.Parent(); p; p = p->Parent())
    if (p->GetComponent<RectMask2D>()) clip = clip.Intersect(WorldRectOf(*p));
  return clip;
}

void Walk(GameObject& o, const GroupState& parentGroup, Rect clip, Turn turn, std::vector<DrawItem>& out) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  GroupState group = ChildGroup(parentGroup, o);
  // Ends the walk for the children too, not just for this object's graphics.
  if (group.alpha <= 0) return;
  Rect rect = WorldRectOf(o);
  // Done before the graphics are added, so a mask cuts its own object's images as well as its
  // children.
  if (o.GetComponent<RectMask2D>()) clip = clip.Intersect(rect);
  if (const auto* rt = o.GetComponent<RectTransform>(); rt && rt->geometry.rotation != 0) {
    // The pivot is taken from the unturned layout rect, as About expects a point from before the
    // turns above.
    const Vec2 pivot{rect.x + rect.width * rt->geometry.pivot.x, rect.y + rect.height * rt->geometry.pivot.y};
    turn = turn.About(pivot, rt->geometry.rotation);
  }
  const Rect shown = Turned(rect, turn);
  for (const Image* img : o.GetComponents<Image>())
    if (img->Enabled() && img->color.a > 0) {
      out.push_back({DrawItem::Kind::Image, &o, shown, clip, Faded(img->color, group.alpha), img, nullptr,
                     turn.degrees, {}});
    }
  for (const Text* t : o.GetComponents<Text>())
    if (t->Enabled() && !t->GetText().empty()) {
      const Vec2 scaled = Resolve(o).placement.scale;
      // The smaller axis decides: a box scaled 2 by 0.5 gets letters at 0.5.
      const float scale = std::min(scaled.x, scaled.y);
      if (scale <= 0) continue;  // scaled to nothing: no letter shows
      out.push_back({DrawItem::Kind::Text, &o, shown, clip, Faded(t->color, group.alpha), nullptr, t,
                     turn.degrees, {}, scale});
    }
  for (const QuadGraphic* g : o.GetComponents<QuadGraphic>()) {
    if (!g->Enabled()) continue;
    // The clip stands in for the rect, because quads may lie anywhere, not just inside the
    // object's own rect.
    DrawItem item{DrawItem::Kind::Quads, &o, clip, clip, Faded(g->color, group.alpha), nullptr, nullptr, 0, {}};
    g->AppendQuads(rect, item.quads);
    for (SpriteQuad& q : item.quads) {
      // AppendQuads worked from the unturned rect, so position, angle and fading are applied here,
      // once per quad.
      q.center = turn.Map(q.center);
      q.rotation += turn.degrees;
      q.color = Faded(q.color, group.alpha * g->color.a);
    }
    if (!item.quads.empty()) out.push_back(std::move(item));
  }
  for (GameObject* child : o.Children())
    if (!StartsLayer(*child)) Walk(*child, group, clip, turn, out);
}

}  // namespace

std::vector<DrawItem> BuildDrawList() {
  Canvas::ForceUpdateCanvases();
  std::vector<DrawItem> out;
  for (Canvas* canvas : Canvas::Layers()) {
    GameObject& root = canvas->Owner();
    if (!root.ActiveInHierarchy() || root.IsDestroyed()) continue;
    // The parent's walk skipped this layer, so the fading it would have handed down is looked up
    // from the parent.
    GroupState above = root.Parent() ? EffectiveGroup(*root.Parent()) : GroupState{};
    Walk(root, above, ClipAbove(root, canvas->ScreenRect()), Turn{}, out);
  }
  return out;
}

std::string DumpShownText() {
  std::string dump;
  for (const DrawItem& item : BuildDrawList()) {
    // A label wholly outside its clip is in the draw list but not in the dump.
    if (item.kind != DrawItem::Kind::Text || item.clip.Intersect(item.rect).Empty()) continue;
    dump += item.object->Name() + ": " + item.text->ShownText() + "\n";
  }
  return dump;
}

bool IsShown(const GameObject& object) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return false;
  const GameObject* root = nullptr;
  // Masks are not looked at: an object scrolled out of its view still counts as shown.
  for (const GameObject* p = &object; p; p = p->Parent())
    if (const auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = p;
  return root && EffectiveGroup(object).alpha > 0;
}

}  // namespace engine::ui
