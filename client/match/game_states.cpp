/*
 * Moves the game between states and keeps a history of the states it has left. SetCurrent_State_TO
 * is the only path that runs handlers; RemoveCurrentState and CleanState change the fields
 * silently. GoBack trims the history and then goes through SetCurrent_State_TO. All of it is
 * static, so it lasts until Reset.
 */
#include "client/match/game_states.h"

#include <algorithm>

#include "client/services/text_format.h"
#include "platform/log/log.h"

void GameStates::SetCurrent_State_TO(GAME_STATE state) {
  dflog::Info(FormatText("Trying Set GAMESTATE to : <color=red>{0}</color>  previous: {1}",
                         {NameOf(state), NameOf(currentState)}));
  if (state == currentState) {
    dflog::Info("Set GAMESTATE not required already in state: " + NameOf(state));
    return;
  }
  previousState = currentState;
  if (std::find(lastStates.begin(), lastStates.end(), previousState) == lastStates.end())
    lastStates.push_back(previousState);
  // Both states are updated before any handler runs, so a handler sees the new state and may set
  // another one. The nested change then completes first, and this loop goes on with its own state
  // argument.
  currentState = state;
  // Handlers registered or removed by a running handler do not change this run.
  const std::vector<GameStateEvent> handlers = gameStateEvents;
  for (const auto& entry : handlers)
    if (entry.state == state && entry.action) entry.action();
}

// Duplicates are not filtered: an action registered twice for a state runs twice.
void GameStates::RegisterStates(GAME_STATE state, const CurrentState& action) {
  gameStateEvents.push_back({state, action});
}

void GameStates::UnregisterStates(GAME_STATE state, const CurrentState& action) {
  auto it = std::find_if(gameStateEvents.begin(), gameStateEvents.end(),
                         [&](const GameStateEvent& e) { return e.state == state && e.action == action; });
  if (it != gameStateEvents.end()) gameStateEvents.erase(it);
}

void GameStates::RemoveCurrentState(bool setPrevious) {
  auto it = std::find(lastStates.begin(), lastStates.end(), currentState);
  if (it != lastStates.end()) lastStates.erase(it);
  currentState = previousState;
  if (setPrevious && !lastStates.empty()) previousState = lastStates.back();
  dflog::Info(FormatText("PreviousState <color=yellow>{0}</color> and currentState state is <color=yellow>{1}</color>",
                         {NameOf(previousState), NameOf(currentState)}));
}

// From EXIT to MAIN_MENU to SETTINGS the history is EXIT, MAIN_MENU. Going back drops MAIN_MENU
// and enters it, leaving EXIT, SETTINGS with SETTINGS as the previous state. A second call
// therefore returns to SETTINGS.
void GameStates::GoBack() {
  if (lastStates.empty()) return;
  auto it = std::find(lastStates.begin(), lastStates.end(), previousState);
  if (it != lastStates.end()) lastStates.erase(it);
  SetCurrent_State_TO(previousState);
}

// Handlers registered for EXIT are not run, and the registrations stay.
void GameStates::CleanState() {
  currentState = GAME_STATE::EXIT;
  previousState = GAME_STATE::EXIT;
  lastStates.clear();
}

void GameStates::Reset() {
  gameStateEvents.clear();
  CleanState();
}
