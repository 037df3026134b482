/*
 * Hooks the button on its own object to GameStates::GoBack and unhooks it by the stored listener
 * id when destroyed.
 */
#include "client/ui/back_state_button.h"

#include "client/services/game_states.h"
#include "platform/engine/ui/button.h"

void BackStateButton::Back() { GameStates::GoBack(); }

void BackStateButton::Awake() {
  if (auto* b = GetComponent<engine::ui::Button>()) listener_ = b->onClick.AddListener([] { Back(); });
}

void BackStateButton::OnDestroy() {
  if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.RemoveListener(listener_);
}
