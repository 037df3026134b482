#pragma once
// A pressable control: its listeners run on a click (or Enter while focused) when
// it is interactable.

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  Event<> onClick;

  // What a click does, also for code that presses the button itself.
  void Press();

  void OnPointerClick(PointerEvent&) override { Press(); }
  void OnKey(Key key) override {
    if (key == Key::Enter) Press();
  }
};

}  // namespace engine::ui
