/*
 * Keeps the player in the shared lobby room while the page is open and mirrors that room's members
 * as rows. Opening asks the network session for the room, and hiding gives it up and empties the
 * list. Room events and the base page's timer lead to Refresh, which rebuilds the whole view from
 * the client's current room, so no event has to carry its own change. Update adds the repeated
 * request after a refusal.
 */
#include "client/friends/player_lobby_page.h"

#include "client/friends/challenge_sender.h"
#include "client/friends/presence.h"
#include "client/lobby/network_session.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby_pages/network_links.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/log/log.h"

std::vector<std::string> PlayerLobby::Others(const rooms::Room* room) {
  std::vector<std::string> names;
  // The name check keeps the members of a match room from being listed here.
  if (!room || room->Name != PhotonMatchmaking::kPlayerLobbyRoom) return names;
  // Actors are numbered as members come: the map's order is the order of arrival.
  for (const auto& [actor, p] : room->Players)
    if (p.IsActive && !p.IsLocal) names.push_back(p.NickName);
  return names;
}

void PlayerLobby::OnAwake() {
  if (emptyListObj) emptyListObj->SetActive(false);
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

void PlayerLobby::OnHidden() {
  if (NetworkSession* s = Session()) s->ClosePlayerLobby();
  // Refresh returns early on a hidden page, so the rows have to be cleared here.
  list.Clear();
}

void PlayerLobby::Update() {
  RoomFollowingPage::Update();
  NetworkSession* s = Shown() ? Session() : nullptr;
  // The count starts from zero after hiding or once the refusal ends, so a new refusal gets the
  // full wait.
  if (!s || !s->PlayerLobbyRefused()) {
    sinceRefused_ = 0;
    return;
  }
  // A place may have come free.
  if ((sinceRefused_ += engine::Time::DeltaTime()) < kAskAgainSeconds) return;
  // Reset before asking, so a room that stays full is asked for once per interval and not on each
  // frame.
  sinceRefused_ = 0;
  s->OpenPlayerLobby();
}

void PlayerLobby::Refresh() {
  if (!Shown()) return;
  NetworkSession* s = Session();
  rooms::RoomClient* client = NetworkLinks::Client();
  const bool in = s && s->InPlayerLobby();
  std::vector<ListedPlayer> players;
  // Both conditions are needed: the session must count itself in the lobby and a client must exist
  // to read the room from. Otherwise the list syncs to empty. The name also serves as the id here.
  if (in && client)
    for (const std::string& name : Others(client->CurrentRoom())) players.push_back({name, name, ""});
  list.Sync(players);
  const bool chat = presence::ChatConnected();
  for (PlayerRow* row : list.Rows()) row->SetOnline(true, false, chat);
  // Until the room is joined the page says so; then who is here, the player counted.
  if (m_defaultText) {
    m_defaultText->Owner().SetActive(!in);
    // Turned away from a full room, the page says so while it waits for a place.
    const char* key = s && s->PlayerLobbyRefused() ? "Ui.LobbyFull" : "Widget.Loading.JoiningLobby";
    auto* label = m_defaultText->Owner().GetComponent<engine::ui::LocalizedLabel>();
    // Refresh runs every second, so the label is attached again only when its key changes, as from
    // joining to full.
    if (!label || label->key != key) engine::ui::LocalizedLabel::Attach(*m_defaultText, key);
  }
  if (m_OnlineText) {
    m_OnlineText->Owner().SetActive(in);
    // The local player is left out of the list and added back here: two others give a count of 3.
    m_OnlineText->SetText(presence::OnlineLine(Localize("General.Online"), static_cast<int>(players.size()) + 1));
  }
  // Shown only once inside, so that a room still being joined is not presented as an empty one.
  if (emptyListObj) emptyListObj->SetActive(in && players.empty());
}

void RegisterPlayerLobbyType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("PlayerLobby", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<PlayerLobby>(o, Page_ID::PlayerLobby);
    page->list.rowTemplate = engine::ui::Read<std::string>(p, "itemTemplate", page->list.rowTemplate);
    page->refreshSeconds = engine::ui::Read<double>(p, "m_TickRate", page->refreshSeconds);
    b.Bind(p, "ParentObject", page->list.parent);
    b.Bind(p, "emptyListObj", page->emptyListObj);
    b.Bind(p, "m_OnlineText", page->m_OnlineText);
    b.Bind(p, "m_defaultText", page->m_defaultText);
    b.Bind(p, "backButton", page->backButton);
  });
}
