#pragma once
// A pressable control: click listeners, an interactable flag. The click is refused when
// the button or a canvas group above it is not interactable, or its object is inactive.
// (The UI toolkit draws it and feeds it pointer input; here it is only the behaviour.)

#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;

  bool IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Owner());
  }
  // A press by the user; true when it was accepted.
  bool Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
  }
};

}  // namespace engine
