/*
 * Decides whether a control can be used and which state it shows; a press on a usable control
 * marks it pressed and makes it the selected object.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/group_state.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && EffectiveGroup(Owner()).interactable;
}

SelectionState Selectable::State() const {
  // Tested first, so a control disabled while held down does not show as pressed.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (EventSystem::Get().Selected() == &Owner()) return SelectionState::Selected;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  EventSystem::Get().SetSelected(&Owner());
}

void Selectable::OnPointerUp(PointerEvent&) { pressed_ = false; }

}  // namespace engine::ui
