#pragma once
// A view onto content larger than itself: dragging or the wheel moves the content
// inside the viewport, kept within the content's bounds. The viewport should carry
// a RectMask2D so what lies outside it is neither drawn nor pressed.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/pointer.h"

namespace engine::ui {

class RectTransform;
class Slider;

class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the scroll view's own rect
  bool horizontal = false;
  bool vertical = true;
  // A bar that follows the horizontal position and, when moved, moves the content.
  Ref<Slider> horizontalScrollbar;
  float scrollSensitivity = 40;
  Event<Vec2> onValueChanged;  // the normalised position

  // 0..1 on each axis; vertical 1 is the top of the content, horizontal 0 its left.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);

  bool HandlesPointer(PointerKind kind) const override {
    return kind == PointerKind::Drag || kind == PointerKind::Scroll;
  }
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnScroll(PointerEvent& e) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  // The bar's listener is the original's; the copy adds its own on its bar as it starts.
  void RemapReferences(const CloneMap& map) override;

 private:
  // How far the content can move on each axis (its size beyond the viewport's).
  Vec2 Slack() const;
  // Moves the content by `delta` in the parent space of the content, within bounds.
  void MoveBy(Vec2 delta);

  Vec2 dragStartContent_{};
  ListenerId barListener_ = 0;
};

}  // namespace engine::ui
