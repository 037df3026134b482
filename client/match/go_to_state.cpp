/*
 * Connects a click on the button beside it to a state change. _targetState is read at the click,
 * so later edits count.
 */
#include "client/match/go_to_state.h"

#include "client/services/game_states.h"
#include "platform/engine/ui/button.h"

void GoToState::Start() {
  if (auto* button = GetComponent<engine::ui::Button>())
    button->onClick.AddListener([this] { GameStates::SetCurrent_State_TO(_targetState); });
}

void GoToState::OnDestroy() {
  // The click listener captures this and must not outlive the component.
  if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.RemoveAllListeners();
}
