#include "client/friends/player_lobby_page.h"

#include "client/friends/challenge_sender.h"
#include "client/friends/presence.h"
#include "client/lobby/network_session.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby/photon_networking.h"
#include "client/lobby_pages/network_links.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

NetworkSession* Session() {
  PhotonNetworking* n = PhotonNetworking::Existing();
  return n ? n->Session() : nullptr;
}

}  // namespace

std::vector<std::string> PlayerLobby::Others(const rooms::Room* room) {
  std::vector<std::string> names;
  if (!room || room->Name != PhotonMatchmaking::kPlayerLobbyRoom) return names;
  // Actors are numbered as members come: the map's order is the order of arrival.
  for (const auto& [actor, p] : room->Players)
    if (p.IsActive && !p.IsLocal) names.push_back(p.NickName);
  return names;
}

void PlayerLobby::OnAwake() {
  if (emptyListObj) emptyListObj->SetActive(false);
  shown_ = false;
  list.onNewRow = [](PlayerRow& row) {
    row.onChallenge = [](PlayerRow& r) { ChallengeSender::Challenge(r.userId, GAME_STATE::MAIN_MENU); };
  };
  if (backButton) {
    backButton->onClick.RemoveAllListeners();
    backButton->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::MainMenu);
    });
  }
}

void PlayerLobby::JoinLobby() {
  NetworkSession* s = Session();
  if (!s) {
    dflog::Error("no network session for the players' lobby");
    return;
  }
  s->OpenPlayerLobby();
}

void PlayerLobby::Listen(bool on) {
  rooms::RoomClient* client = on ? NetworkLinks::Client() : nullptr;
  if (listening_ == client) return;
  // The client may have gone first (the application closing).
  if (listening_ && NetworkLinks::Client() == listening_) listening_->RemoveCallbackTarget(this);
  listening_ = client;
  if (listening_) listening_->AddCallbackTarget(this);
}

void PlayerLobby::OnToggle(bool on, const StateData&) {
  shown_ = on;
  nextFire_ = 0;
  if (on) {
    JoinLobby();
    Listen(true);
    return Refresh();
  }
  Listen(false);
  if (NetworkSession* s = Session()) s->ClosePlayerLobby();
  list.Clear();
}

void PlayerLobby::OnDestroy() { Listen(false); }

void PlayerLobby::Update() {
  if (!shown_) return;
  // A room client made (or made again) while the page is shown is followed too.
  Listen(true);
  nextFire_ -= engine::Time::DeltaTime();
  if (nextFire_ > 0) return;
  nextFire_ = m_TickRate;
  Refresh();
}

void PlayerLobby::Refresh() {
  if (!shown_) return;
  NetworkSession* s = Session();
  rooms::RoomClient* client = NetworkLinks::Client();
  const bool in = s && s->InPlayerLobby();
  std::vector<ListedPlayer> players;
  if (in && client)
    for (const std::string& name : Others(client->CurrentRoom())) players.push_back({name, name, ""});
  list.Sync(players);
  const bool chat = presence::ChatConnected();
  for (PlayerRow* row : list.Rows()) row->SetOnline(true, false, chat);
  // Until the room is joined the page says so; then who is here, the player counted.
  if (m_defaultText) m_defaultText->Owner().SetActive(!in);
  if (m_OnlineText) {
    m_OnlineText->Owner().SetActive(in);
    m_OnlineText->SetText(presence::OnlineLine(Localize("General.Online"), static_cast<int>(players.size()) + 1));
  }
  if (emptyListObj) emptyListObj->SetActive(in && players.empty());
}

void RegisterPlayerLobbyType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("PlayerLobby", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<PlayerLobby>(o, Page_ID::PlayerLobby);
    page->list.rowTemplate = engine::ui::Read<std::string>(p, "itemTemplate", page->list.rowTemplate);
    page->m_TickRate = engine::ui::Read<double>(p, "m_TickRate", page->m_TickRate);
    b.Bind(p, "ParentObject", page->list.parent);
    b.Bind(p, "emptyListObj", page->emptyListObj);
    b.Bind(p, "m_OnlineText", page->m_OnlineText);
    b.Bind(p, "m_defaultText", page->m_defaultText);
    b.Bind(p, "backButton", page->backButton);
  });
}
