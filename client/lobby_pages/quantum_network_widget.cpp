/*
 * Judges the connection on each view update of the simulation and adds or removes the slow-network
 * warning through UI_Manager. HandleUpdateView gathers the values for IsSlowNetwork, and _opened
 * remembers that this object put the warning up. The end of the match and the GAMEOVER and RESULT
 * states close it as well.
 */
#include "client/lobby_pages/quantum_network_widget.h"

#include "client/lobby_pages/network_links.h"
#include "client/lobby_pages/signal_quality.h"
#include "client/match/game_manager.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/rooms/room_client.h"
#include "simulation/messages/events.h"
#include "client/services/localized_text.h"

void QuantumNetworkWidget::OnStart() {
  if (auto* text = _text.Get()) text->SetText(Localize(kMessage));
  // The first argument is the owner under which OnDestroy drops the subscriptions; without that
  // the lambdas would outlive the widget they capture.
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::UpdateView,
                                   [this](QuantumSimulation&) { HandleUpdateView(); });
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::MatchEnd) CloseSelf();
  });
  GameStates::RegisterStates(GAME_STATE::GAMEOVER, CurrentState(this, &QuantumNetworkWidget::CloseSelf));
  GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState(this, &QuantumNetworkWidget::CloseSelf));
}

void QuantumNetworkWidget::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  // Object and method must match the pair registered in OnStart, since they identify the handler
  // to remove.
  GameStates::UnregisterStates(GAME_STATE::GAMEOVER, CurrentState(this, &QuantumNetworkWidget::CloseSelf));
  GameStates::UnregisterStates(GAME_STATE::RESULT, CurrentState(this, &QuantumNetworkWidget::CloseSelf));
}

// Asked only when the network is slow and only to open: a warning that is already up is not closed
// by a false answer here.
bool QuantumNetworkWidget::MayOpen() const {
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game || !game->HasGame()) return false;
  if (auto* manager = GameManager::Existing(); manager && manager->recentMatch.isSpectating) return false;
  UI_Manager* ui = UI_Manager::Instance();
  return ui && ui->OpenPage != Page_ID::FailedToRejoin;
}

void QuantumNetworkWidget::HandleUpdateView() {
  QuantumSimulation* game = QuantumSimulation::Default();
  rooms::RoomClient* client = NetworkLinks::Client();
  const Match* match = game ? game->CurrentMatch() : nullptr;
  SlowNetworkInput in;
  // A missing match or client yields 0 or false, which IsSlowNetwork counts as not slow, so the
  // warning closes.
  in.turnTimerTicks = match ? match->TurnData.TimerTicks : 0;
  in.state = GameStates::currentState;
  in.connected = client && client->IsConnected();
  in.roundTripMs = client ? client->RoundTripMs() : 0;
  in.maxPingMs = _maxPing;
  if (IsSlowNetwork(in)) {
    // If opening is refused, _opened stays false and the next slow update tries again.
    if (MayOpen() && !_opened) {
      _opened = true;
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(WidgetID, {});
    }
    return;
  }
  CloseSelf();
}

void QuantumNetworkWidget::CloseSelf() {
  if (!_opened) return;
  _opened = false;
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID, {});
}
