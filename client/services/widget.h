#pragma once
// The base of pop-ups and overlays. A widget registers with the UI manager when it wakes,
// starts hidden, and is shown and hidden through its canvas group (it may have none).

#include "client/services/ui_ids.h"
#include "client/services/ui_screen.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class Widget : public engine::Component, public ManagedWidget {
 public:
  Widget_ID WidgetID = Widget_ID::None;  // set in the screen layout
  engine::Ref<engine::CanvasGroup> _canvasGroup;

  // Canvas group on or off, then OnToggle.
  void Toggle(bool on, const StateData& state) final;
  // Whether the canvas group is interactable.
  bool IsOn() const;
  virtual bool CanRemove() const { return true; }

  Widget_ID WidgetId() const override { return WidgetID; }
  engine::Component& AsComponent() override { return *this; }
  void OnWidgetExistAlready(const StateData& /*stateData*/) override {}
  virtual void OnToggle(bool /*on*/, const StateData& /*state*/) {}

 protected:
  virtual void OnAwake() {}
  virtual void OnStart() {}
  void InternalToggle(bool on);

  void Awake() final;
  void Start() final { OnStart(); }
};

// Adds the widget `T` to `o` as the widget `id` (the layouts' component types make widgets so).
template <class T>
T* AddWidget(engine::GameObject& o, Widget_ID id) {
  auto* widget = o.AddComponent<T>();
  widget->WidgetID = id;
  return widget;
}
