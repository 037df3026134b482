/*
 * Runs the reconnection popup for two cases that share its message, button and timer text. A lost
 * connection or a failed backend call enters through TryReconnect, which starts countdownTimer;
 * Update shows it and OnTimerEnd reports the failed rejoin. An absent opponent enters through
 * PlayerNotReadyEvent, after which HandleUpdateView shows the simulation's time.
 * startCountDownFromServer tells the cases apart and decides which of the two update methods
 * writes the text. open_ follows OnToggle, not the requests made by Open and Close.
 */
#include "client/lobby_pages/reconnecting_widget.h"

#include <cmath>
#include <cstdio>

#include "client/api/api_manager.h"
#include "client/lobby_pages/network_links.h"
#include "client/lobby_pages/network_status_listener.h"
#include "client/match/game_manager.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/rooms/room_client.h"
#include "simulation/messages/events.h"
#include "client/services/localized_text.h"

namespace {

UI_Manager* Ui() { return UI_Manager::Instance(); }

void NoConnectionToast() {
  SSTools::ShowMessage(ReconnectingWidget::kNoConnectionKey, SSTools::Position::bottom, SSTools::Time::oneSecond);
}

}  // namespace

std::string ReconnectingWidget::MinutesSeconds(double seconds) {
  // Negative values become 0 and fractions are cut off: 65.9 gives 65, then 65 / 60 = 1 and 65 %
  // 60 = 5, so "01:05". Minutes do not roll over into hours; 3600 gives "60:00".
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

void ReconnectingWidget::OnAwake() {
  countdownTimer.OnTimerEnd = [this] { OnTimerEnd(); };
  if (auto* retry = _retryButton.Get()) retry->onClick.AddListener([this] { HandleRetryButton(); });
  if (auto* api = APIManager::Existing())
    backend_ = api->aPIHandler.OnFailedConnectToBackend.AddListener([this] { TryReconnect(); });
}

void ReconnectingWidget::OnStart() {
  // Ensure creates the listener if none exists yet, as there must be one to subscribe to.
  // OnDestroy uses Instance instead, so that tearing down does not create one.
  NetworkStatusListener* listener = NetworkStatusListener::Ensure();
  disconnected_ = listener->OnPlayerDisconnected.AddListener([this] { TryReconnect(); });
  // The reason is ignored: any failed rejoin closes the popup, including the timeout that
  // OnTimerEnd raises through this same event.
  failed_ = listener->OnFailedToRejoinRoom.AddListener([this](const std::string&) { Close(); });
  QuantumEvents::Subscribe<EventPlayerNotReady>(this, [this](const EventPlayerNotReady& e) {
    QuantumSimulation* game = QuantumSimulation::Default();
    if (game && game->IsLocalPlayer(e.PlayerRef.Slot())) return;  // it is the opponent who waits
    PlayerNotReadyEvent();
  });
  QuantumEvents::Subscribe<EventPlayerReady>(this, [this](const EventPlayerReady& e) {
    QuantumSimulation* game = QuantumSimulation::Default();
    if (game && game->IsLocalPlayer(e.PlayerRef.Slot())) return;
    // The mode check keeps an opponent's return from closing a popup that is up for the local
    // player's own lost connection.
    if (CurrentMode() == Mode::OpponentAway) PlayerReadyEvent();
  });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::UpdateView,
                                   [this](QuantumSimulation&) { HandleUpdateView(); });
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::GameStarted,
                                   [this](QuantumSimulation&) { GetCountDownTimeDuration(); });
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase != MatchPhase::MatchEnd) return;
    Close();
    ResetCountdown();
  });
}

void ReconnectingWidget::OnDestroy() {
  if (auto* listener = NetworkStatusListener::Instance()) {
    listener->OnPlayerDisconnected.RemoveListener(disconnected_);
    listener->OnFailedToRejoinRoom.RemoveListener(failed_);
  }
  if (auto* api = APIManager::Existing()) api->aPIHandler.OnFailedConnectToBackend.RemoveListener(backend_);
  QuantumEvents::UnsubscribeOwner(this);
  ResetCountdown();
}

void ReconnectingWidget::OnToggle(bool on, const StateData&) {
  open_ = on;
  if (on)
    ShowReconnectUI();
  else
    dflog::Info("reconnection widget closed");
}

// The mode is derived from two flags rather than stored; startCountDownFromServer has no say while
// the popup is closed.
ReconnectingWidget::Mode ReconnectingWidget::CurrentMode() const {
  if (!open_) return Mode::Closed;
  return startCountDownFromServer ? Mode::OpponentAway : Mode::LocalLost;
}

void ReconnectingWidget::Open() {
  if (UI_Manager* ui = Ui()) ui->AddWidget(Widget_ID::ReconnectingPopUp, {});
}

void ReconnectingWidget::Close() {
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::ReconnectingPopUp, {});
}

void ReconnectingWidget::ResetCountdown() { countdownTimer.reset(); }

void ReconnectingWidget::ShowTimerText(bool on) {
  if (auto* t = _timerText.Get()) t->Owner().SetActive(on);
}

void ReconnectingWidget::ShowReconnectUI() {
  if (auto* t = _reconnectionMessage.Get()) t->SetText(Localize(kLocalLost));
  if (auto* b = _retryButton.Get()) b->Owner().SetActive(true);
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
}

void ReconnectingWidget::TryReconnect() {
  dflog::Error(std::string("TryReconnect in state ") + std::string(GameStateName(GameStates::currentState)));
  rooms::RoomClient* client = NetworkLinks::Client();
  if (!client) return;  // a match on this phone alone has no connection to get back
  // Outside a room in the EXIT state the popup opens without starting a countdown, and the
  // simulation is not consulted.
  if (!client->InRoom() && GameStates::currentState == GAME_STATE::EXIT) {
    Open();
    return;
  }
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game || !game->HasGame() || !game->IsRunning()) return;
  if (const Match* m = game->CurrentMatch(); m && m->Phase == MatchPhase::EndOfRoundFormationSelect)
    if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::Formation, {});
  // Cleared before opening, so that a popup showing the opponent's absence switches to LocalLost
  // and Update takes over the timer text.
  startCountDownFromServer = false;
  Open();
  // A drop reported again while the countdown runs does not give the time back.
  if (!countdownTimer.initialize) countdownTimer.Start(CountDownDuration, true, false);
  // A popup already open for the opponent still carries that message and a hidden retry button, so
  // the local look is set here explicitly.
  ShowReconnectUI();
}

void ReconnectingWidget::GetCountDownTimeDuration() {
  QuantumSimulation* game = QuantumSimulation::Default();
  if (!game) return;
  // Raw is a fixed-point number with 16 fractional bits, so dividing by 65536 gives seconds:
  // 4587520 / 65536 = 70.
  CountDownDuration = static_cast<float>(game->RunningConfig().MaxTurnDisconnectTimerDuration.Raw) / 65536.0f;
  dflog::Info("reconnection countdown: " + std::to_string(static_cast<int>(CountDownDuration)) + " s");
}

void ReconnectingWidget::OnTimerEnd() {
  startCountDownFromServer = false;
  // The countdown is cleared before the event goes out, so listeners run with it already reset.
  // One of them is this widget's own, which closes the popup.
  ResetCountdown();
  ShowTimerText(true);
  dflog::Error("reconnection countdown ran out: the rejoin failure page follows");
  if (auto* listener = NetworkStatusListener::Instance()) listener->OnFailedToRejoinRoom.Invoke(Localize(kTimerRunOut));
}

void ReconnectingWidget::PlayerNotReadyEvent() {
  // Opening comes first because OnToggle applies the local-loss look through ShowReconnectUI; the
  // opponent's message and the hidden button have to be set over it.
  Open();
  if (auto* t = _reconnectionMessage.Get()) t->SetText(Localize(kOpponentAway));
  if (auto* b = _retryButton.Get()) b->Owner().SetActive(false);
  startCountDownFromServer = true;
}

void ReconnectingWidget::PlayerReadyEvent() {
  Close();
  startCountDownFromServer = false;
  ResetCountdown();
  ShowTimerText(true);
}

void ReconnectingWidget::HandleUpdateView() {
  if (!startCountDownFromServer) return;
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* frame = game ? game->Verified() : nullptr;
  const Match* m = game ? game->CurrentMatch() : nullptr;
  if (!frame || !m) return;
  const int32_t total = game->RunningConfig().GetDisconnectTimerDurationTicks(*frame);
  // Both values are ticks, and the update rate turns the difference into seconds. With a limit of
  // 3600, 600 ticks elapsed and a rate of 60, (3600 - 600) / 60 = 50 shows "00:50". A count past
  // the limit turns negative and shows "00:00".
  const double remaining = static_cast<double>(total - m->TurnData.DisconnectTimerTicks) / game->UpdateRate();
  if (auto* t = _timerText.Get()) t->SetText(MinutesSeconds(remaining));
}

void ReconnectingWidget::Update() {
  if (!open_ || startCountDownFromServer) return;  // the opponent's countdown is the simulation's
  const float left = countdownTimer.initialize ? countdownTimer.Update(static_cast<float>(engine::Time::DeltaTime())) : 0;
  // initialize is read again because OnTimerEnd resets the timer. If that happened during the
  // update above, 0 is shown instead of the value in left.
  if (auto* t = _timerText.Get()) t->SetText(MinutesSeconds(countdownTimer.initialize ? left : 0));
}

// Works down a ladder and stops at the first request that could be sent: rejoin the room, reach
// the master server, then make a new connection. A sent request is not yet a connection, so the
// popup is left open.
void ReconnectingWidget::HandleRetryButton() {
  if (!NetworkLinks::Reachable()) {
    NoConnectionToast();
    return;
  }
  rooms::RoomClient* client = NetworkLinks::Client();
  if (client && client->IsConnectedAndReady()) {
    dflog::Error("the room client is connected: no reconnect needed");
    Close();
    return;
  }
  if (client && client->ReconnectAndRejoin()) {
    dflog::Error("reconnect and rejoin sent");
    return;
  }
  if (client && client->ReconnectToMaster()) return;
  if (NetworkLinks::connect && NetworkLinks::connect()) return;
  dflog::Error("no reconnect request could be sent");
  NoConnectionToast();
  // Only presses that could send nothing are counted; a device without a network has already
  // returned above. The first three leave the popup up, and the fourth brings the count to 4,
  // disconnects and loads scene 0.
  if (++_retryCount < kRetriesBeforeLeaving) return;
  if (engine::Runtime::Get().ActiveScene().Name() == "InGame") dflog::Error("leaving the match after failed reconnects");
  if (client && client->IsConnected()) client->Disconnect(rooms::DisconnectCause::ClientLogic);
  GameManager::LoadScene(0, true);
}

// GAMEOVER is set last, so that its handlers run with the simulation shut down, the rematch flag
// off and the offline setting already in place.
void ReconnectingWidget::HandlePlayOfflineButton() {
  Close();
  startCountDownFromServer = false;
  ResetCountdown();
  if (QuantumSimulation* game = QuantumSimulation::Default()) game->Shutdown();
  if (GameManager* manager = GameManager::Existing()) manager->rematch = false;
  PlayerSettings::SetIsOffline(true);
  GameStates::SetCurrent_State_TO(GAME_STATE::GAMEOVER);
}
