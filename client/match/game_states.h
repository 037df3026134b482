#pragma once
// The hub of the global game state: any component sets the state, and every handler
// registered for the new state runs at once, in registration order. Main loop only.

#include <vector>

#include "client/match/game_state.h"
#include "client/services/vkr_callback.h"

class GameStates {
 public:
  using CurrentState = VKR_Callback<void>;  // equal when the same function on the same object
  struct GameStateEvent {
    GAME_STATE state;
    CurrentState action;
  };

  static inline GAME_STATE currentState = GAME_STATE::EXIT;
  static inline GAME_STATE previousState = GAME_STATE::EXIT;
  static inline std::vector<GameStateEvent> gameStateEvents;
  static inline std::vector<GAME_STATE> lastStates;  // states left, each at most once

  static void SetCurrent_State_TO(GAME_STATE state);
  static void RegisterStates(GAME_STATE state, const CurrentState& action);
  // Removes the first entry of that state with an equal action.
  static void UnregisterStates(GAME_STATE state, const CurrentState& action);
  static void RemoveCurrentState(bool setPrevious);
  static void GoBack();
  static void CleanState();
  // Drops every handler, then CleanState.
  static void Reset();
};
