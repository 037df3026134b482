/*
 * Runs the click listeners, unless the button is not interactable.
 */
#include "platform/engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
