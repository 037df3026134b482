#pragma once
// What the tour adds to the one control a step exposes. A UI item lifts its object
// above the full mask (a drawing layer of its own, one above the mask's, with its own
// hit tester) and takes the press itself: after a short wait (and a response, when
// asked) it presses the control as before, hides the mask and reports "next"; a
// second later the control is back to normal. A scene-object item only logs drags.

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/pointer.h"

class TutorialManager;

class TutorialRaycastItem : public engine::Component {
 public:
  engine::Ref<TutorialManager> tutorialManager;
  float maskDelayEvent = 0.3f;
  bool waitResponse = false;
};

class UIObjectRaycast : public TutorialRaycastItem, public engine::ui::PointerHandler {
 public:
  static constexpr double kHelperLife = 1.0;

  engine::Event<> onMaskClick;
  bool onWaiting = false;

  bool HandlesPointer(engine::ui::PointerKind kind) const override {
    return kind == engine::ui::PointerKind::Down || kind == engine::ui::PointerKind::Click;
  }
  bool InterceptsPointer() const override { return true; }
  void OnPointerDown(engine::ui::PointerEvent& e) override;

  virtual engine::Routine PointerDown();
  void Done();
  void DestroyHelper();

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Component> addedCanvas_;
  engine::Ref<engine::Component> addedTester_;
};

class GameObjectRaycast : public TutorialRaycastItem, public engine::ui::PointerHandler {
 public:
  GameObjectRaycast() { maskDelayEvent = 0.3f; }
  bool HandlesPointer(engine::ui::PointerKind kind) const override { return kind == engine::ui::PointerKind::Drag; }
  void OnBeginDrag(engine::ui::PointerEvent&) override;
  void OnDrag(engine::ui::PointerEvent&) override;
  void OnEndDrag(engine::ui::PointerEvent&) override;
};
