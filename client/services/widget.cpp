/*
 * Awake fetches the canvas group first, because showing, hiding and IsOn work through it, and
 * calls OnAwake last, on a widget already hidden.
 */
#include "client/services/widget.h"

#include "client/services/ui_manager.h"
#include "platform/log/log.h"

void Widget::Awake() {
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  if (UI_Manager* manager = UI_Manager::Instance()) manager->RegisterWidget(WidgetID, this);
  else dflog::Error("Widget " + Owner().Name() + " woke without a UI manager");
  InternalToggle(false);
  OnAwake();
}

// Without a canvas group nothing changes here, but Toggle still calls OnToggle.
void Widget::InternalToggle(bool on) {
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (!group) return;
  group->SetShown(on);
}

void Widget::Toggle(bool on, const StateData& state) {
  InternalToggle(on);
  OnToggle(on, state);
}

bool Widget::IsOn() const {
  const engine::CanvasGroup* group = _canvasGroup.Get();
  return group && group->interactable;
}
