/*
 * Lays out a tree of game objects from a root downwards. At an active object the aspect ratio
 * fitters and then the content size fitters rewrite its own rect, its layout group places the
 * children inside the result, and the walk goes on into those children. A parent has to be settled
 * first, because a child's rect is resolved against its parent's. The sizes that content fitters
 * use come from SizesOf, which reads the object's group, text and layout element.
 */
#include "platform/engine/ui/layout_rebuilder.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

// Disabled groups are passed over, so the first enabled one decides; null means that nothing
// arranges the children.
LayoutGroup* GroupOf(const GameObject& o) {
  for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
    if (g->Enabled()) return g;
  return nullptr;
}

// A negative value means "not set" and keeps what the content asked for: over a preferred size of
// 80, -1 leaves 80 while 0 replaces it.
void Override(LayoutSizes& s, float min, float preferred, float flexible) {
  if (min >= 0) s.min = min;
  if (preferred >= 0) s.preferred = preferred;
  if (flexible >= 0) s.flexible = flexible;
}

void Fit(GameObject& o, const ContentSizeFitter& fitter) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return;
  Rect r = rt->LocalRect();
  auto pick = [](ContentSizeFitter::Fit fit, const LayoutSizes& s, float current) {
    switch (fit) {
      case ContentSizeFitter::Fit::MinSize: return s.min;
      case ContentSizeFitter::Fit::PreferredSize: return s.preferred;
      case ContentSizeFitter::Fit::Unconstrained: break;
    }
    return current;
  };
  float w = pick(fitter.horizontalFit, LayoutRebuilder::SizesOf(o, false), r.width);
  float h = pick(fitter.verticalFit, LayoutRebuilder::SizesOf(o, true), r.height);
  // Resize around the pivot so a top-pivoted list grows downwards.
  Rect sized{r.x + (r.width - w) * rt->geometry.pivot.x, r.y + (r.height - h) * rt->geometry.pivot.y, w, h};
  if (sized != r) rt->SetLocalRect(sized);
}

void Fit(GameObject& o, const AspectRatioFitter& fitter) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt || fitter.aspectMode == AspectRatioFitter::Mode::None || fitter.aspectRatio <= 0) return;
  // The parent's whole rect, in the space the object's own rect is given in.
  RectGeometry whole = rt->geometry;
  whole.anchorMin = {0, 0}, whole.anchorMax = {1, 1}, whole.anchoredPosition = {0, 0}, whole.sizeDelta = {0, 0};
  const Rect p = LocalRect(whole, o.Parent() ? Resolve(*o.Parent()).local : Canvas::DefaultScreenRect());
  // Keeps the divisions by the parent's height below away from zero.
  if (p.width <= 0 || p.height <= 0) return;
  const bool wider = p.width / p.height > fitter.aspectRatio;
  // In a 200x100 parent with ratio 1, the parent is wider (2 > 1): FitInParent goes by height and
  // gives 100x100 starting 50 in from the left, while the other mode goes by width and gives
  // 200x200 starting 50 above the top.
  const bool byHeight = fitter.aspectMode == AspectRatioFitter::Mode::FitInParent ? wider : !wider;
  const float w = byHeight ? p.height * fitter.aspectRatio : p.width;
  const float h = byHeight ? p.height : p.width / fitter.aspectRatio;
  const Rect sized{p.x + (p.width - w) / 2, p.y + (p.height - h) / 2, w, h};
  if (sized != rt->LocalRect()) rt->SetLocalRect(sized);
}

void Apply(GameObject& o) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  for (const AspectRatioFitter* f : o.GetComponents<AspectRatioFitter>())
    if (f->Enabled()) Fit(o, *f);
  for (const ContentSizeFitter* f : o.GetComponents<ContentSizeFitter>())
    if (f->Enabled()) Fit(o, *f);
  // Resolved again here, since the fitters may just have changed the rect that the children are
  // arranged in.
  if (LayoutGroup* g = GroupOf(o)) g->Arrange(Resolve(o).local);
  for (GameObject* child : o.Children()) Apply(*child);
}

}  // namespace

// An enabled group takes precedence over the object's text, and an enabled layout element then
// overrides either one, field by field.
LayoutSizes LayoutRebuilder::SizesOf(const GameObject& o, bool vertical) {
  LayoutSizes s;
  if (const LayoutGroup* g = GroupOf(o)) {
    s = g->Sizes(vertical);
  } else if (const auto* t = o.GetComponent<Text>(); t && t->Enabled()) {
    float width = Resolve(o).local.width;
    // The height of wrapping text depends on its width, so the current width is passed for that
    // case and 0 for the others.
    Vec2 preferred = t->PreferredSize(vertical && t->wordWrap ? width : 0);
    s.preferred = vertical ? preferred.y : preferred.x;
  }
  if (const auto* e = o.GetComponent<LayoutElement>(); e && e->Enabled()) {
    if (vertical)
      Override(s, e->minHeight, e->preferredHeight, e->flexibleHeight);
    else
      Override(s, e->minWidth, e->preferredWidth, e->flexibleWidth);
  }
  return s;
}

void LayoutRebuilder::Rebuild(GameObject& root) { Apply(root); }

}  // namespace engine::ui
