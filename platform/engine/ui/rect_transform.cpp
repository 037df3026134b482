/*
 * Works out where an object lies by resolving its ancestors up to the root canvas, then applying
 * each geometry on the way back down. Nothing is cached here, so a changed geometry shows in the
 * next call, at the cost of a walk up the tree each time.
 */
#include "platform/engine/ui/rect_transform.h"

#include "platform/engine/ui/canvas.h"

namespace engine::ui {

Resolved Resolve(const GameObject& object) {
  // A root canvas ends the recursion, and a rect transform of its own has no say.
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot())
    return {canvas->ScreenRect(), Placement{}};
  const GameObject* parent = object.Parent();
  Resolved parentResolved = parent ? Resolve(*parent) : Resolved{Canvas::DefaultScreenRect(), {}};
  const auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return {parentResolved.local, parentResolved.placement};
  Rect local = engine::ui::LocalRect(rt->geometry, parentResolved.local);
  return {local, parentResolved.placement.Child(local, rt->geometry)};
}

Rect WorldRectOf(const GameObject& object) { return Resolve(object).World(); }

void RectTransform::Stretch(float inset) {
  geometry.anchorMin = {0, 0};
  geometry.anchorMax = {1, 1};
  geometry.anchoredPosition = {0, 0};
  // sizeDelta is added to the parent's size: an inset of 10 in a 200 wide parent leaves 180.
  geometry.sizeDelta = {-2 * inset, -2 * inset};
}

Rect RectTransform::LocalRect() const { return Resolve(Owner()).local; }
Rect RectTransform::WorldRect() const { return Resolve(Owner()).World(); }
Vec2 RectTransform::Size() const {
  Rect r = LocalRect();
  return {r.width, r.height};
}

void RectTransform::SetLocalRect(const Rect& local) {
  const GameObject* parent = Owner().Parent();
  // This has to be the same parent rect that Resolve uses, or LocalRect would not give `local`
  // back.
  Rect parentRect = parent ? Resolve(*parent).local : Canvas::DefaultScreenRect();
  engine::ui::SetLocalRect(geometry, local, parentRect);
}

}  // namespace engine::ui
