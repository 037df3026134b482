/*
 * Keeps a label in step with the room client's connection. Events from the client and a polling
 * routine both end in ShowLobbyname, which picks text and colour from the show flag and lost_. The
 * client may appear after the label does, so Update keeps looking until Listen has found one and
 * registered for its events.
 */
#include "client/lobby/show_lobby_name.h"

#include "client/assets/asset_holder_manager.h"
#include "client/lobby/room_keys.h"
#include "client/lobby_pages/network_links.h"
#include "client/lobby_pages/status_views.h"
#include "platform/log/log.h"

void ShowLobbyName::ShowLobbyname(bool show, const std::string& name) {
  showsName_ = show;
  engine::ui::Text* text = lobbyNameTxt.Get();
  if (!text) return;
  // Showing the name forgets an earlier loss, so leaving the lobby later gives the neutral name
  // and not the red text.
  if (show) lost_ = false;
  text->SetText(show || !lost_ ? name : disconnectName);
  text->color = show ? kConnected : lost_ ? kDisconnected : kNeutral;
}

void ShowLobbyName::Awake() { Listen(); }

void ShowLobbyName::Update() {
  if (!client_) Listen();
}

void ShowLobbyName::Listen() {
  // The application's room client is made when something first needs it, maybe after this label.
  client_ = NetworkLinks::Client();
  if (!client_) return;
  client_->AddCallbackTarget(this);
  // Before Start has run nothing is drawn here; Start draws the label itself.
  if (started_) ShowLobbyname(client_->IsConnected(), GetLobbyName());
}

void ShowLobbyName::OnDestroy() {
  StopAllRoutines();
  // The client may have gone first (the application closing).
  if (client_ && NetworkLinks::Client() == client_) client_->RemoveCallbackTarget(this);
  client_ = nullptr;
}

void ShowLobbyName::Start() {
  started_ = true;
  ShowLobbyname(false, GetLobbyName());
  SetLobby();
  maxCheck = 0;
}

void ShowLobbyName::SetLobby() { StartRoutine(Check()); }

engine::Routine ShowLobbyName::Check() {
  while (true) {
    const bool connected = client_ && client_->IsConnected();
    // The look with maxCheck at 10, after ten waits of a second, is the last one, and it still
    // shows the name if the connection is there by then.
    if (connected || maxCheck > kMaxChecks) {
      if (connected) {
        dflog::Info("lobby name: " + GetLobbyName());
        ShowLobbyname(true, GetLobbyName());
      }
      maxCheck = 0;
      co_await engine::NextFrame();
      co_return;
    }
    co_await engine::WaitForSeconds(1);
    ++maxCheck;
  }
}

void ShowLobbyName::OnConnected() {
  ShowLobbyname(true, GetLobbyName());
  StatusIndicator::ChangePwfChatStatus(true);
  StatusIndicator::ChangePwfLobbyStatus(true);
}

void ShowLobbyName::OnConnectedToMaster() {
  dflog::Info("connected to the master server, lobby " + GetLobbyName());
  ShowLobbyname(true, GetLobbyName());
}

void ShowLobbyName::OnJoinedLobby() {
  dflog::Info("lobby joined: " + GetLobbyName());
  ShowLobbyname(true, GetLobbyName());
}

void ShowLobbyName::OnLeftLobby() { ShowLobbyname(false, GetLobbyName()); }

void ShowLobbyName::OnDisconnected(rooms::DisconnectCause) {
  // Set before the call, which reads it to choose the disconnection text and red.
  lost_ = true;
  ShowLobbyname(false, GetLobbyName());
}

std::string ShowZoneLobbyName::GetLobbyName() const {
  // With an empty asset label this is the default lobby's name.
  return roomkeys::ZoneLobby(LumoraVessaAssetHolderManager::CurrentAssetLabel);
}

void RegisterLobbyNameTypes() {
  RegisterLobbyNameType<ShowLobbyName>("ShowLobbyName");
  RegisterLobbyNameType<ShowZoneLobbyName>("ShowZoneLobbyName");
}
