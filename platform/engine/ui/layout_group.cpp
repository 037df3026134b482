/*
 * Measures and places the children of layout groups. Sizes and Arrange both begin with
 * LayoutChildren and leave the arithmetic to the layout functions, then PlaceChildren writes the
 * resulting rects back by index.
 */
#include "platform/engine/ui/layout_group.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

std::vector<ChildLayout> ChildLayouts(const std::vector<GameObject*>& children) {
  std::vector<ChildLayout> out;
  for (GameObject* c : children) {
    // The child's present size goes along with the sizes it asks for on each axis.
    Rect r = Resolve(*c).local;
    out.push_back({LayoutRebuilder::SizesOf(*c, false), LayoutRebuilder::SizesOf(*c, true),
                   {r.width, r.height}});
  }
  return out;
}

void PlaceChildren(const std::vector<GameObject*>& children, const std::vector<Rect>& rects) {
  // Children beyond the end of a shorter rect list stay where they are.
  for (size_t i = 0; i < children.size() && i < rects.size(); ++i) {
    auto* rt = children[i]->GetComponent<RectTransform>();
    if (!rt) rt = children[i]->AddComponent<RectTransform>();
    rt->SetLocalRect(rects[i]);
  }
}

}  // namespace

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
  std::vector<GameObject*> out;
  for (GameObject* c : Owner().Children()) {
    if (!c->ActiveSelf() || c->IsDestroyed()) continue;
    const auto* e = c->GetComponent<LayoutElement>();
    // A disabled LayoutElement does not keep its object out of the layout.
    if (e && e->Enabled() && e->ignoreLayout) continue;
    out.push_back(c);
  }
  return out;
}

LayoutSizes LinearLayoutGroup::Sizes(bool vertical) const {
  return LinearLayoutSizes(layout, vertical, ChildLayouts(LayoutChildren()));
}

void LinearLayoutGroup::Arrange(const Rect& own) {
  // Fetched once, so that measuring and placing use the same list and rect i belongs to child i.
  auto children = LayoutChildren();
  PlaceChildren(children, LinearLayout(layout, own, ChildLayouts(children)));
}

LayoutSizes GridLayoutGroup::Sizes(bool vertical) const {
  int count = static_cast<int>(LayoutChildren().size());
  // The group's current width goes into the calculation for both axes, so a height asked for
  // before the width is settled may be out of date.
  Vec2 preferred = GridPreferredSize(layout, Resolve(Owner()).local.width, count);
  float size = vertical ? preferred.y : preferred.x;
  return {size, size, 0};
}

void GridLayoutGroup::Arrange(const Rect& own) {
  auto children = LayoutChildren();
  PlaceChildren(children, GridLayout(layout, own, static_cast<int>(children.size())));
}

}  // namespace engine::ui
