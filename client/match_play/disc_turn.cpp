/*
 * Tells listeners through onGetTurn whether a disc's side may act, and passes a disc's pointer
 * events on to its own and the shared listeners. Simulation events, turn changes and the
 * interactor's dead-zone reports all end in that one flag. DiscEvent objects enter a shared list
 * when they awake and leave it when destroyed, and the interactor finds a disc's view there by
 * side and index.
 */
#include "client/match_play/disc_turn.h"

#include <algorithm>
#include <string>

#include "client/match/game_manager.h"
#include "client/match_play/disc_interactor.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "platform/log/log.h"
#include "simulation/messages/events.h"

namespace {
std::vector<DiscEvent*>& Views() {
  static std::vector<DiscEvent*> views;
  return views;
}
}  // namespace

void DiscTurn::Start() {
  QuantumEvents::Subscribe<EventPlayerReady>(this, [this](const EventPlayerReady&) { ShowTurn(); });
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) { OnPhaseEnter(e.Match); });
  turnListener_ = GlobalGameManager::onTurnChanged().AddListener([this](PlayerTurnStatus turn) { OnTurnChanged(turn); });
  const GameManager* gm = GameManager::Existing();
  if (gm && gm->recentMatch.isSpectating)
    QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::GameStarted,
                                     [this](QuantumSimulation&) { StartRoutine(ShowTurnLater()); });
}

// A watcher's copy starts on a match under way: the turn is shown once it has caught up.
engine::Routine DiscTurn::ShowTurnLater() {
  co_await engine::WaitForSeconds(1);
  ShowTurn();
}

void DiscTurn::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  if (turnListener_) GlobalGameManager::onTurnChanged().RemoveListener(turnListener_);
  // The interactor may be gone before this object, so it is looked up again before its listener is
  // removed.
  if (DiscInteractor* interactor = interactor_.Get(); interactor && reselectListener_)
    interactor->OnDiscReselectionPossible.RemoveListener(reselectListener_);
}

void DiscTurn::ShowTurn() {
  QuantumSimulation* game = QuantumSimulation::Default();
  const Match* m = game ? game->CurrentMatch() : nullptr;
  if (!m) return;
  onGetTurn.Invoke(m->TurnData.Player.IsValid() && m->TurnData.Player.Slot() == static_cast<int>(turnState));
}

void DiscTurn::OnMatchStarted() {
  dflog::Error("disc turn: the match started");
  ShowTurn();
}

void DiscTurn::OnPhaseEnter(const Match& m) {
  // Phases not named here leave the flag as it was.
  if (m.Phase == MatchPhase::WaitingForPlayers || m.Phase == MatchPhase::DiscSelect) onGetTurn.Invoke(OnTurn());
  else if (m.Phase == MatchPhase::DiscPrime) onGetTurn.Invoke(false);
}

void DiscTurn::OnTurnChanged(PlayerTurnStatus newTurn) { onGetTurn.Invoke(newTurn == turnState); }

void DiscTurn::Register(DiscInteractor& interactor) {
  interactor_ = &interactor;
  reselectListener_ = interactor.OnDiscReselectionPossible.AddListener([this](bool enable) { OnReselectionPossible(enable); });
}

// During priming this brings the flag back while the pull is inside the dead zone, after
// OnPhaseEnter has turned it off.
void DiscTurn::OnReselectionPossible(bool enable) {
  if (OnTurn()) onGetTurn.Invoke(enable);
}

engine::Event<const DiscEvent::DiscInputEvent&>& DiscEvent::onDiscStateChanged() {
  static engine::Event<const DiscInputEvent&> event;
  return event;
}

// Returns null for a pair without a registered view, so callers must check.
DiscEvent* DiscEvent::Of(int side, int disc) {
  for (DiscEvent* view : Views())
    if (static_cast<int>(view->turnState) == side && view->discIndex == disc) return view;
  return nullptr;
}

void DiscEvent::Awake() { Views().push_back(this); }

void DiscEvent::OnDestroy() {
  // The list holds plain pointers, so a destroyed view must leave it before Of can meet it again.
  std::erase(Views(), this);
  DiscTurn::OnDestroy();
}

// One record is shared by all discs and overwritten at each change, so it tells only the latest
// one.
DiscEvent::DiscInputEvent& DiscEvent::LastDiscStateInfo() {
  static DiscInputEvent info;
  return info;
}

void DiscEvent::OnStateChanged(EventType e) {
  // The record is filled before anyone is told, so a listener that reads LastDiscStateInfo sees
  // this change; the disc's own interactions run before the shared event.
  DiscInputEvent& info = LastDiscStateInfo();
  info.eventType = e;
  info.disc = this;
  for (InteractionEvent& interaction : interactionEvents)
    if (interaction.active && interaction.eventType == e) interaction._onEventTrue.Invoke();
  onDiscStateChanged().Invoke(info);
  dflog::Info("disc " + std::to_string(static_cast<int>(turnState)) + "/" + std::to_string(discIndex) + " state " +
              std::to_string(static_cast<int>(e)));
}
