/*
 * Keeps the shared CurrentTurn in step with the match's phase events and passes it to the
 * listeners of onTurnChanged. Awake resets it, since the value is static and outlives one manager.
 */
#include "client/match_play/global_game_manager.h"

#include "client/match_play/quantum_events.h"
#include "simulation/messages/events.h"

namespace {

// Any slot but 0 and 1 leaves out untouched; the callers ignore the result, so CurrentTurn then
// keeps its old value.
bool TurnOf(PlayerRef player, PlayerTurnStatus& out) {
  if (player.Slot() == 0) out = PlayerTurnStatus::p1Turn;
  else if (player.Slot() == 1) out = PlayerTurnStatus::p2Turn;
  else return false;
  return true;
}

}  // namespace

engine::Event<PlayerTurnStatus>& GlobalGameManager::onTurnChanged() {
  static engine::Event<PlayerTurnStatus> event;
  return event;
}

void GlobalGameManager::Awake() {
  CurrentTurn = PlayerTurnStatus::betweenTurns;
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) { HandleMatchPhaseChange(e.Match); });
  QuantumEvents::Subscribe<EventPlayerReady>(this, [this](const EventPlayerReady& e) { PlayerReadyEvent(e.Match); });
}

void GlobalGameManager::OnDestroy() { QuantumEvents::UnsubscribeOwner(this); }

void GlobalGameManager::HandleMatchPhaseChange(const Match& m) {
  _match = m;
  switch (m.Phase) {
    case MatchPhase::MatchStart:
      TurnOf(PlayerRef::FromSlot(m.TurnData.StartingPlayer), CurrentTurn);
      break;
    case MatchPhase::RoundStart:
    case MatchPhase::TurnStart:
      TurnOf(m.TurnData.Player, CurrentTurn);
      break;
    case MatchPhase::RoundEnd:
      CurrentTurn = PlayerTurnStatus::betweenTurns;
      break;
    default:
      break;
  }
  // DiscSelect sets no turn itself: listeners get the one an earlier start phase stored. A round's
  // end changes CurrentTurn without telling them.
  if (m.Phase == MatchPhase::DiscSelect) onTurnChanged().Invoke(CurrentTurn);
}

void GlobalGameManager::PlayerReadyEvent(const Match& m) {
  TurnOf(m.TurnData.Player, CurrentTurn);
  onTurnChanged().Invoke(CurrentTurn);
}
