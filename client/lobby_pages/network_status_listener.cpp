/*
 * Follows the session's current room client and turns its callbacks into the two events that
 * ReconnectingWidget listens to. Update attaches this object to the client. A drop then arrives in
 * OnDisconnected and goes on to OnDisconnectedHandler, where the match data and game state decide
 * whether the loss is announced. Refused joins arrive in OnJoinRoomFailed, which either sends
 * another request through JoinOrRejoin or gives up. The first instance to wake is kept in
 * instance_; a later copy destroys itself.
 */
#include "client/lobby_pages/network_status_listener.h"

#include "client/lobby_pages/network_links.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// The pointer leads into the live GameManager and is null when there is none, so callers fetch it
// afresh instead of keeping it across a wait.
const RecetMatch* Recent() {
  GameManager* manager = GameManager::Existing();
  return manager ? &manager->recentMatch : nullptr;
}

// A match the game server made (not one on one phone), with its game data.
bool HasServerGameData() {
  const RecetMatch* recent = Recent();
  return GameManager::ConnectedServer() && recent && !recent->gameData.gameID.empty();
}

// Without a manager this answers false, which alone would read as an online match. Callers
// therefore pair it with HasServerGameData, which is false in that case too.
bool IsPassAndPlay() {
  const RecetMatch* recent = Recent();
  return recent && recent->gameData.matchType == MatchType::passandplay;
}

std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

// Some names differ from their enumerators: Timeout gives "ClientTimeout" and Other gives
// "Exception". The return after the switch covers a value outside the enum.
const char* DisconnectCauseName(rooms::DisconnectCause cause) {
  switch (cause) {
    case rooms::DisconnectCause::None: return "None";
    case rooms::DisconnectCause::ClientLogic: return "DisconnectByClientLogic";
    case rooms::DisconnectCause::AuthTicketExpired: return "AuthenticationTicketExpired";
    case rooms::DisconnectCause::Timeout: return "ClientTimeout";
    case rooms::DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
    case rooms::DisconnectCause::ServerLogic: return "DisconnectByServerLogic";
    case rooms::DisconnectCause::Other: return "Exception";
  }
  return "Exception";
}

NetworkStatusListener* NetworkStatusListener::Ensure() {
  if (auto* live = instance_.Get()) return live;
  engine::GameObject* object = engine::Runtime::Get().CreateObject("NetworkStatusListener");
  return object->AddComponent<NetworkStatusListener>();
}

void NetworkStatusListener::Awake() {
  if (instance_ && instance_.Get() != this) {
    // The flag is set before the destruction is requested, so that Update, OnApplicationFocus and
    // OnDestroy return at once for this copy and leave the first listener's state alone.
    duplicate_ = true;
    GetRuntime().Destroy(&Owner());
    return;
  }
  instance_ = this;
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void NetworkStatusListener::Update() {
  if (duplicate_) return;
  rooms::RoomClient* client = NetworkLinks::Client();
  // Comparing the pointers on each update notices a client that was replaced or has gone (null)
  // without the session having to report it.
  if (client != attached_) Attach(client);
}

void NetworkStatusListener::Attach(rooms::RoomClient* client) {
  // A client that went away took its callback list with it; only a live one is told.
  attached_ = client;
  if (client) client->AddCallbackTarget(this);
}

void NetworkStatusListener::OnDestroy() {
  if (duplicate_) return;
  // The client is touched only if the session still hands out the same one. Otherwise attached_
  // may point to a client that no longer exists.
  if (attached_ && attached_ == NetworkLinks::Client()) attached_->RemoveCallbackTarget(this);
  attached_ = nullptr;
  OnPlayerDisconnected.RemoveAllListeners();
  OnFailedToRejoinRoom.RemoveAllListeners();
  if (instance_.Get() == this) instance_ = nullptr;
}

void NetworkStatusListener::OnApplicationFocus(bool focused) {
  if (!focused || duplicate_) return;
  // Regaining focus checks the connection directly instead of waiting for a callback. It asks the
  // session's link, since attached_ is only as fresh as the last Update.
  rooms::RoomClient* client = NetworkLinks::Client();
  if (client && !client->IsConnected() && HasServerGameData() && !IsPassAndPlay()) OnDisconnectedHandler();
}

void NetworkStatusListener::OnDisconnected(rooms::DisconnectCause cause) {
  dflog::Info(Owner().Name() + " OnDisconnected cause:" + DisconnectCauseName(cause));
  // The loss is announced before the cause is looked at. With an expired ticket the reconnection
  // widget thus gets its chance to open first, and the failure event that follows closes it.
  OnDisconnectedHandler();
  switch (cause) {
    case rooms::DisconnectCause::ExceptionOnConnect:
      dflog::Info("Couldn't Connect to Server. Check your connection or server address/ports");
      break;
    case rooms::DisconnectCause::AuthTicketExpired: OnFailedToRejoinRoom.Invoke(kTicketExpired); break;
    default: break;
  }
}

void NetworkStatusListener::OnDisconnectedHandler() {
  const bool server = HasServerGameData();
  const bool notPassAndPlay = !IsPassAndPlay();
  dflog::Info("OnDisconnectedHandler: " + Bool(server) + " " + Bool(notPassAndPlay) +
              " GAMESTATE: " + std::string(GameStateName(GameStates::currentState)));
  // A finished match has nothing to return to, so a drop in this state raises no event and leaves
  // the runners alone.
  if (GameStates::currentState == GAME_STATE::MATCHFINISH) return;
  if (server && notPassAndPlay) {
    // Listeners are told before the runners stop. ReconnectingWidget::TryReconnect does nothing
    // unless the simulation is still running, so the reverse order could keep its popup shut.
    OnPlayerDisconnected.Invoke();
    if (NetworkLinks::stopRunners) NetworkLinks::stopRunners();
    return;
  }
  dflog::Warning("Pass and Play mode, rejoin logic not triggered");
}

void NetworkStatusListener::OnJoinedRoom() {
  _rejoinIterations = 0;  // the bound holds per reconnection, not per life of the app
  if (UI_Manager* ui = UI_Manager::Instance(); ui && ui->OpenWidgets.count(Widget_ID::ReconnectingPopUp))
    ui->RemoveWidget(Widget_ID::ReconnectingPopUp, {});
}

// Sends one request to the attached client. A true result from RejoinRoom or JoinRoom only means
// that the request went out; the answer comes later through OnJoinedRoom or OnJoinRoomFailed.
void NetworkStatusListener::JoinOrRejoin(const std::string& roomName, bool rejoin) {
  rooms::RoomClient* client = attached_;
  if (rejoin) {
    dflog::Info("Trying to rejoin room '" + roomName);
    if (client && client->RejoinRoom(roomName)) return;
    dflog::Error("Failed to send rejoin room operation");
  } else {
    dflog::Info("Trying to join room '" + roomName + "'");
    if (client && client->JoinRoom(roomName)) return;
    dflog::Error("Failed to send join room operation");
  }
  // No answer can come for a request that was not sent, so the connection is dropped instead of
  // being left waiting.
  if (client) client->Disconnect(rooms::DisconnectCause::ClientLogic);
}

engine::Routine NetworkStatusListener::RetryRejoin() {
  co_await engine::WaitForSecondsRealtime(kRejoinRetrySeconds);
  // The match is read after the wait, because the manager or its room name may have changed in the
  // meantime.
  const RecetMatch* recent = Recent();
  // An unset hook counts as permission to rejoin. Without a recent match the room name is empty.
  JoinOrRejoin(recent ? recent->roomName : std::string(), !NetworkLinks::rejoinAllowed || NetworkLinks::rejoinAllowed());
}

void NetworkStatusListener::OnJoinRoomFailed(int16_t code, const std::string& message) {
  dflog::Info("OnJoinRoomFailed, code: " + std::to_string(code) + " message: " + message);
  const RecetMatch* recent = Recent();
  // Cases that send or schedule another request return from the switch. Those that give up break
  // out of it and reach the shared end, which removes the loading overlay.
  switch (code) {
    case rooms::codes::kActiveMemberExists:
      // The counter is compared before it is raised: refusals that find 0 to 9 schedule a retry
      // and are logged as 1/10 to 10/10. The eleventh finds 10 and reports kActiveJoiner instead.
      if (_rejoinIterations++ < kMaxRejoinIterations) {
        dflog::Info("Rejoining failed, player is still marked active in the room. Trying again (" +
                    std::to_string(_rejoinIterations) + "/10)");
        StartRoutine(RetryRejoin());
        return;
      }
      OnFailedToRejoinRoom.Invoke(kActiveJoiner);
      break;
    case rooms::codes::kNoInactiveMember:
      dflog::Error("We tried to rejoin but there is not inactive actor in the room, try joining instead");
      JoinOrRejoin(recent ? recent->roomName : std::string(), false);
      return;
    case rooms::codes::kRoomNotFound:
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::ReconnectingPopUp, {});
      OnFailedToRejoinRoom.Invoke(kGameDoesNotExist);
      break;
    default: break;
  }
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  dflog::Info("Joining or rejoining room failed with error '" + std::to_string(code) + "': " + message +
              " state: " + std::string(GameStateName(GameStates::currentState)));
}
