/*
 * Shows the connection's state in three ways. StatusIndicator is driven from outside: two shared
 * events paint its lobby and chat images green or red, and the DISCONNECTED state turns both red.
 * MatchStatusDebug and PhotonNetworkStatus instead poll the session's room client in Update and
 * write a text, which is visible only while developerViews is on.
 */
#include "client/lobby_pages/status_views.h"

#include "client/api/global_settings.h"
#include "client/lobby_pages/network_links.h"
#include "client/services/game_states.h"
#include "platform/rooms/room_client.h"

namespace {

const engine::ui::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

// The reference is looked up on every call, so an image that is unset or gone is skipped.
void Paint(engine::Ref<engine::ui::Image>& image, bool on) {
  if (auto* i = image.Get()) i->color = on ? kGreen : kRed;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// The event is created on first use and shared by every indicator, so a sender needs no indicator
// to reach it.
engine::Event<bool>& StatusIndicator::ExecuteChangePwfLobbyStatus() {
  static engine::Event<bool> event;
  return event;
}

engine::Event<bool>& StatusIndicator::ExecuteChangePwfChatStatus() {
  static engine::Event<bool> event;
  return event;
}

void StatusIndicator::Awake() {
  Paint(lobbyStatusImg, false);
  Paint(chatStatusImg, false);
  // Registered from Awake to OnDestroy, unlike the two event listeners, which live from OnEnable
  // to OnDisable. A disabled indicator therefore still turns red on DISCONNECTED.
  GameStates::RegisterStates(GAME_STATE::DISCONNECTED, CurrentState(this, &StatusIndicator::Disconnected));
}

void StatusIndicator::OnEnable() {
  lobby_ = ExecuteChangePwfLobbyStatus().AddListener([this](bool on) { Paint(lobbyStatusImg, on); });
  chat_ = ExecuteChangePwfChatStatus().AddListener([this](bool on) { Paint(chatStatusImg, on); });
}

void StatusIndicator::OnDisable() {
  ExecuteChangePwfLobbyStatus().RemoveListener(lobby_);
  ExecuteChangePwfChatStatus().RemoveListener(chat_);
}

void StatusIndicator::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::DISCONNECTED, CurrentState(this, &StatusIndicator::Disconnected));
}

void StatusIndicator::Disconnected() {
  Paint(lobbyStatusImg, false);
  Paint(chatStatusImg, false);
}

std::string MatchStatusDebug::Status(const rooms::RoomClient& client) {
  const rooms::Room* room = client.CurrentRoom();
  if (!room) return "";
  const rooms::Player* local = client.LocalPlayer();
  std::string text = std::string("Connected: ") + TrueFalse(client.IsConnected()) + "\nRegion: " + client.CloudRegion() + "\n" + room->Name + " " +
                     std::to_string(room->PlayerCount()) + "/" + std::to_string(room->MaxPlayers) + "\n";
  for (const auto& [actor, member] : room->Players) text += "p[" + std::to_string(actor) + "]: " + member.NickName + " vs ";
  // The master is found by comparing actor numbers; without a local player the answer is False.
  return text + "\nisMaster: " + TrueFalse(local && room->MasterClientId == local->ActorNumber);
}

void MatchStatusDebug::Update() {
  // The flag is not cleared when the state moves on, so the text remains available through the
  // match that follows matchmaking.
  if (GameStates::currentState == GAME_STATE::MATCHMAKING) _active = true;
  auto* text = statusText.Get();
  if (!text) return;
  const bool shown = _active && GlobalSettings::Instance().developerViews;
  // SetActive is called only when the visibility really changes, not on every frame.
  if (text->Owner().ActiveSelf() != shown) text->Owner().SetActive(shown);
  rooms::RoomClient* client = NetworkLinks::Client();
  // Out of a room the text stays as it was.
  if (shown && client && client->InRoom()) text->SetText(Status(*client));
}

std::string PhotonNetworkStatus::StatusLine(const rooms::RoomClient& client) {
  const rooms::Room* room = client.CurrentRoom();
  const rooms::Player* local = client.LocalPlayer();
  // Room and local player can both be null outside a room, so they are checked before their
  // numbers are compared.
  const bool master = room && local && room->MasterClientId == local->ActorNumber;
  return std::string("Status: ") +
         (client.IsConnected() ? "<color=green>Connected</color>" : "<color=red>Disconnected</color>") +
         " | InRoom: " + TrueFalse(client.InRoom()) + " | IsMaster: " + TrueFalse(master);
}

void PhotonNetworkStatus::Update() {
  auto* text = _statusText.Get();
  if (!text) return;
  // A line for testers: players see it only when the settings turn the developer views on.
  const bool shown = GlobalSettings::Instance().developerViews;
  // Deactivating the object this component sits on would also stop its own Update, and the line
  // could not come back when the developer views are turned on. In that case only the text
  // component is switched; a text on another object is hidden with its whole object.
  if (&text->Owner() == &Owner()) {
    if (text->Enabled() != shown) text->SetEnabled(shown);  // its own object keeps running this
  } else if (text->Owner().ActiveSelf() != shown) {
    text->Owner().SetActive(shown);
  }
  rooms::RoomClient* client = NetworkLinks::Client();
  if (shown && client) text->SetText(StatusLine(*client));
}
