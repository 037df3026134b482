#include "platform/engine/ui/layout_rebuilder.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

LayoutGroup* GroupOf(const GameObject& o) {
  for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
    if (g->Enabled()) return g;
  return nullptr;
}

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

void Apply(GameObject& o) {
  if (!o.ActiveSelf() || o.IsDestroyed()) return;
  for (const ContentSizeFitter* f : o.GetComponents<ContentSizeFitter>())
    if (f->Enabled()) Fit(o, *f);
  if (LayoutGroup* g = GroupOf(o)) g->Arrange(Resolve(o).local);
  for (GameObject* child : o.Children()) Apply(*child);
}

}  // namespace

LayoutSizes LayoutRebuilder::SizesOf(const GameObject& o, bool vertical) {
  LayoutSizes s;
  if (const LayoutGroup* g = GroupOf(o)) {
    s = g->Sizes(vertical);
  } else if (const auto* t = o.GetComponent<Text>(); t && t->Enabled()) {
    float width = Resolve(o).local.width;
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
