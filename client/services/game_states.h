#pragma once
// The hub of the game state: any component sets the current state and every handler
// registered for that state runs at once, in registration order. Back buttons step
// back through the history of states left.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "client/services/client_context.h"
#include "client/services/game_state.h"

// A handler: an action without arguments. Two handlers are equal when they are the
// same method of the same object, or copies of one handler made from a plain action.
class CurrentState {
 public:
  CurrentState() = default;
  CurrentState(std::function<void()> action);  // NOLINT: handlers read like actions
  template <class T>
  CurrentState(T* target, void (T::*method)());

  explicit operator bool() const { return static_cast<bool>(action_); }
  void operator()() const { action_(); }
  friend bool operator==(const CurrentState& a, const CurrentState& b);

 private:
  std::function<void()> action_;
  const void* target_ = nullptr;
  const std::type_info* type_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  std::shared_ptr<int> identity_;  // for plain actions: shared by copies
};

struct GameStateEvent {
  GAME_STATE state;
  CurrentState action;
};

class GameStates {
  struct State {
    GAME_STATE currentState = GAME_STATE::EXIT;
    GAME_STATE previousState = GAME_STATE::EXIT;
    std::vector<GameStateEvent> gameStateEvents;
    std::vector<GAME_STATE> lastStates;
  };

 public:
  static inline GAME_STATE& currentState = ClientContext::Part<State>().currentState;
  static inline GAME_STATE& previousState = ClientContext::Part<State>().previousState;
  static inline std::vector<GameStateEvent>& gameStateEvents = ClientContext::Part<State>().gameStateEvents;
  static inline std::vector<GAME_STATE>& lastStates = ClientContext::Part<State>().lastStates;

  static void SetCurrent_State_TO(GAME_STATE state);
  static void RegisterStates(GAME_STATE state, CurrentState action);
  static void UnregisterStates(GAME_STATE state, const CurrentState& action);
  static void RemoveCurrentState(bool setPrevious);
  // Back to the newest state in the history that has a screen (nothing when none is left).
  static void GoBack();
  static bool HasScreen(GAME_STATE state);
  static void CleanState();
  static void Reset();
  // Told of every state the game enters, before its handlers run (a tool that follows the
  // game: the script runner); kept across Reset. Empty: nobody is told.
  static void SetEnteredObserver(std::function<void(GAME_STATE)> observer);
};

template <class T>
CurrentState::CurrentState(T* target, void (T::*method)())
    : action_([target, method] { (target->*method)(); }), target_(target), type_(&typeid(T)) {
  static_assert(sizeof(method) <= sizeof(method_), "a method pointer fits the key");
  std::memcpy(method_.data(), &method, sizeof(method));
}
