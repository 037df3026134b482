/*
 * Moves the client between states and tells those who registered. SetCurrent_State_TO is the
 * central path: it records the state left, switches, informs the observer and then runs the
 * matching handlers. GoBack picks a target from the history and goes through the same path, while
 * RemoveCurrentState and CleanState change the state without running handlers.
 */
#include "client/services/game_states.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"

namespace {

// States the client passes through without a screen of their own: Back never stops there.
constexpr GAME_STATE kNoScreen[] = {GAME_STATE::EXIT,        GAME_STATE::LOADSCENE,     GAME_STATE::INITIALIZED,
                                    GAME_STATE::LOGINCOMPLETE, GAME_STATE::AFTERSPLASH, GAME_STATE::LOADING,
                                    GAME_STATE::SPLASH,      GAME_STATE::TOURNAMENTLOGIN};

// While this is set, SetCurrent_State_TO leaves the history alone, so the state that Back leaves
// is not pushed again.
bool goingBack = false;

}  // namespace

bool GameStates::HasScreen(GAME_STATE state) {
  return std::find(std::begin(kNoScreen), std::end(kNoScreen), state) == std::end(kNoScreen);
}

CurrentState::CurrentState(std::function<void()> action)
    : action_(std::move(action)), identity_(action_ ? std::make_shared<int>(0) : nullptr) {}

// An identity exists only for plain actions and is shared by their copies. Methods match on
// object, type and method together; the type matters because objects of different types can share
// an address. An empty handler equals nothing, not even itself.
bool operator==(const CurrentState& a, const CurrentState& b) {
  if (a.identity_ || b.identity_) return a.identity_ == b.identity_;
  return a.target_ == b.target_ && a.type_ && b.type_ && *a.type_ == *b.type_ && a.method_ == b.method_;
}

namespace {
std::function<void(GAME_STATE)>& EnteredObserver() {
  static std::function<void(GAME_STATE)> observer;
  return observer;
}
}  // namespace

void GameStates::SetEnteredObserver(std::function<void(GAME_STATE)> observer) { EnteredObserver() = std::move(observer); }

void GameStates::SetCurrent_State_TO(GAME_STATE state) {
  dflog::Info("Trying Set GAMESTATE to : <color=red>" + std::string(GameStateName(state)) +
              "</color>  previous: " + std::string(GameStateName(currentState)));
  if (state == currentState) {
    dflog::Info("Set GAMESTATE not required already in state: " + std::string(GameStateName(state)));
    return;
  }
  previousState = currentState;
  if (!goingBack) {
    // Each state stands once, the one left last on top: that is where Back goes.
    std::erase(lastStates, previousState);
    lastStates.push_back(previousState);
  }
  // Set before anyone is told, so the observer and the handlers already see the new state and may
  // start another change from it.
  currentState = state;
  if (EnteredObserver()) EnteredObserver()(state);
  // Handlers added or removed by a handler do not change this run.
  const std::vector<GameStateEvent> snapshot = gameStateEvents;
  for (const GameStateEvent& e : snapshot)
    if (e.state == state && e.action) e.action();
}

void GameStates::RegisterStates(GAME_STATE state, CurrentState action) {
  gameStateEvents.push_back({state, std::move(action)});
}

void GameStates::UnregisterStates(GAME_STATE state, const CurrentState& action) {
  // Removes only the first match, so a handler registered twice has to be unregistered twice.
  // Without a match nothing changes.
  auto it = std::find_if(gameStateEvents.begin(), gameStateEvents.end(),
                         [&](const GameStateEvent& e) { return e.state == state && e.action == action; });
  if (it != gameStateEvents.end()) gameStateEvents.erase(it);
}

void GameStates::RemoveCurrentState(bool setPrevious) {
  if (auto it = std::find(lastStates.begin(), lastStates.end(), currentState); it != lastStates.end())
    lastStates.erase(it);
  currentState = previousState;
  if (EnteredObserver()) EnteredObserver()(currentState);
  if (setPrevious && !lastStates.empty()) previousState = lastStates.back();
  dflog::Info("PreviousState <color=yellow>" + std::string(GameStateName(previousState)) +
              "</color> and currentState state is <color=yellow>" +
              std::string(GameStateName(currentState)) + "</color>");
}

void GameStates::GoBack() {
  // The newest state left that has a screen; the one left now is not added, so a
  // second Back goes further back instead of returning.
  while (!lastStates.empty()) {
    const GAME_STATE target = lastStates.back();
    // Entries that are skipped are dropped from the history too, so a later Back does not meet
    // them again.
    lastStates.pop_back();
    if (target == currentState || !HasScreen(target)) continue;
    goingBack = true;
    SetCurrent_State_TO(target);
    goingBack = false;
    return;
  }
}

// Handlers stay registered and nobody is told; Reset drops the handlers as well.
void GameStates::CleanState() {
  currentState = GAME_STATE::EXIT;
  previousState = GAME_STATE::EXIT;
  lastStates.clear();
}

void GameStates::Reset() {
  gameStateEvents.clear();
  CleanState();
}
