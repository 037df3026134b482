/*
 * Turns drags, wheel steps and bar changes into a clamped shift of the content's anchored
 * position. The shift itself happens in MoveBy: pointer events hand it a delta, and
 * SetNormalizedPosition first works out the delta to its target. After a real move the bar is set
 * silently and then onValueChanged is invoked. Y grows downwards, so content scrolled to its end
 * lies above the view's top by the slack.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <algorithm>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"

namespace engine::ui {
namespace {

Rect ViewRect(const ScrollRect& s, const Ref<RectTransform>& viewport) {
  if (const RectTransform* v = viewport.Get()) return v->LocalRect();
  return Resolve(s.Owner()).local;
}

}  // namespace

Vec2 ScrollRect::Slack() const {
  const RectTransform* c = content.Get();
  if (!c) return {};
  Rect view = ViewRect(*this, viewport);
  Rect own = c->LocalRect();
  // Content 590 high in a view 250 high can move 340; content smaller than the view gives 0 and so
  // stays at the view's top-left.
  return {std::max(0.f, own.width - view.width), std::max(0.f, own.height - view.height)};
}

// The content's offset from the top-left of the view is in -slack..0 on each axis.
Vec2 ScrollRect::NormalizedPosition() const {
  const RectTransform* c = content.Get();
  if (!c) return {0, 1};
  Rect view = ViewRect(*this, viewport);
  Rect own = c->LocalRect();
  Vec2 slack = Slack();
  float x = slack.x > 0 ? (view.x - own.x) / slack.x : 0;
  // With slack 340, content level with the view's top gives 1 and content 340 above it gives 0;
  // without slack the answer is the top, 1.
  float y = slack.y > 0 ? 1 - (view.y - own.y) / slack.y : 1;
  return {std::clamp(x, 0.f, 1.f), std::clamp(y, 0.f, 1.f)};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Rect view = ViewRect(*this, viewport);
  Rect own = c->LocalRect();
  Vec2 slack = Slack();
  Vec2 target{view.x - slack.x * std::clamp(position.x, 0.f, 1.f),
              view.y - slack.y * (1 - std::clamp(position.y, 0.f, 1.f))};
  MoveBy(target - Vec2{own.x, own.y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollRect::Start() {
  if (Slider* bar = horizontalScrollbar.Get()) {
    bar->SetValueWithoutNotify(NormalizedPosition().x);
    barListener_ = bar->onValueChanged.AddListener([this](float x) { SetNormalizedPosition({x, NormalizedPosition().y}); });
  }
}

void ScrollRect::OnDestroy() {
  if (Slider* bar = horizontalScrollbar.Get()) bar->onValueChanged.RemoveListener(barListener_);
}

void ScrollRect::MoveBy(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  Canvas::ForceUpdateCanvases();
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  Rect view = ViewRect(*this, viewport);
  Rect own = c->LocalRect();
  Vec2 slack = Slack();
  Vec2 to{std::clamp(own.x + delta.x, view.x - slack.x, view.x),
          std::clamp(own.y + delta.y, view.y - slack.y, view.y)};
  // A drag past the end clamps to the present place, so listeners hear of real moves only.
  if (to.x == own.x && to.y == own.y) return;
  c->geometry.anchoredPosition = c->geometry.anchoredPosition + (to - Vec2{own.x, own.y});
  // A notifying set would run the bar's listener, which leads through SetNormalizedPosition back
  // into MoveBy.
  if (Slider* bar = horizontalScrollbar.Get()) bar->SetValueWithoutNotify(NormalizedPosition().x);
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEvent&) {
  if (const RectTransform* c = content.Get()) dragStartContent_ = c->geometry.anchoredPosition;
}

void ScrollRect::OnDrag(PointerEvent& e) { MoveBy(e.delta); }

void ScrollRect::OnScroll(PointerEvent& e) {
  MoveBy({-e.scrollDelta.x * scrollSensitivity, e.scrollDelta.y * scrollSensitivity});
}

void ScrollRect::RemapReferences(const CloneMap& map) {
  map.Remap(content);
  map.Remap(viewport);
  map.Remap(horizontalScrollbar);
  barListener_ = 0;
}

}  // namespace engine::ui
