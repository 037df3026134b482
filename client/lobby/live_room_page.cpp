#include "client/lobby/live_room_page.h"

#include <algorithm>

#include "client/api/player_data.h"
#include "client/lobby/hide_when_spectator.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_networking.h"
#include "client/lobby/room_keys.h"
#include "client/lobby/show_lobby_name.h"
#include "client/services/game_states.h"
#include "client/services/page.h"
#include "platform/engine/runtime.h"
#include "platform/rooms_protocol/roles.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

std::string MatchTypeLabel(MatchType type) {
  switch (type) {
    case MatchType::oneononeBet: return Localize("Ui.OneOnOne");
    case MatchType::pwf: return Localize("Ui.PlayWithFriends");
    case MatchType::leagueGamePlay: return Localize("Ui.League");
    case MatchType::passandplay: return Localize("Ui.PassAndPlay");
    case MatchType::timeChallenge: return Localize("Ui.Mode.TimeChallenge");
    case MatchType::tournament: return Localize("Ui.Mode.Tournament");
    case MatchType::pwfLeague: return Localize("Ui.PlayWithFriendsLeague");
    case MatchType::none: break;
  }
  return {};  // a type the room gave that this game does not know
}

std::string LiveEndText(const std::string& end) {
  // The two words the game itself writes when there is no end time yet.
  if (end == "Matchmaking") return Localize("Ui.Live.Matchmaking");
  if (end == "Not Started") return FormatText(Localize("Ui.EndsAt"), {Localize("Ui.Live.NotStarted")});
  return FormatText(Localize("Ui.EndsAt"), {end});
}

void RoomViewItem::AssignData(const LiveRoomData& data) {
  if (gameModeText) gameModeText->SetText(MatchTypeLabel(data.gameType));
  if (endText) endText->SetText(LiveEndText(data.end));
  if (spectatorText) spectatorText->SetText(FormatText(Localize("Ui.WatchingCount"), {std::to_string(data.spectatorCount)}));
  engine::ui::Text* names[] = {playerOne.Get(), playerTwo.Get()};
  for (size_t i = 0; i < 2; ++i)
    if (names[i]) names[i]->SetText(i < data.playerNames.size() ? data.playerNames[i] : std::string());
}

void LiveRoomPage::OnAwake() {
  if (refreshBtn) {
    refreshBtn->onClick.RemoveAllListeners();
    refreshBtn->onClick.AddListener([this] { ManualRefresh(); });
  }
}

void LiveRoomPage::OnShown() { Refresh(); }

void LiveRoomPage::Refresh() {
  // Only the live page's state lists the matches.
  if (GameStates::currentState != GAME_STATE::LIVEROOM) return;
  UpdateList(Live());
}

void LiveRoomPage::UpdateList(const std::vector<LiveRoomData>& rooms) {
  dflog::Info("live matches: " + std::to_string(rooms.size()));
  auto find = [&](const std::string& name) {
    return std::find_if(rooms.begin(), rooms.end(), [&](const LiveRoomData& d) { return d.roomName == name; });
  };
  std::vector<engine::Ref<RoomViewItem>> kept;
  for (engine::Ref<RoomViewItem>& row : _roomViewItems) {
    if (!row) continue;
    const auto it = find(row->roomName);
    if (it != rooms.end()) {
      row->AssignData(*it);
      kept.push_back(row);
    } else {
      row->Owner().SetActive(false);
      GetRuntime().Destroy(&row->Owner());
    }
  }
  _roomViewItems = std::move(kept);
  for (const LiveRoomData& d : rooms) {
    const bool shown = std::any_of(_roomViewItems.begin(), _roomViewItems.end(),
                                   [&](const engine::Ref<RoomViewItem>& r) { return r && r->roomName == d.roomName; });
    if (shown || !_container) continue;
    engine::GameObject* o = engine::ui::InstantiateTemplate(rowTemplate, _container.Get(), GetRuntime());
    RoomViewItem* row = o ? o->GetComponent<RoomViewItem>() : nullptr;
    if (!row) continue;
    row->roomName = d.roomName;
    row->AssignData(d);
    const std::string name = d.roomName;
    const MatchType type = d.gameType;
    if (row->watchButton)
      row->watchButton->onClick.AddListener([this, name, type] { OnWatchButtonClick(name, type, std::string(roomkeys::kTagWatcher)); });
    if (row->commentatorButton) {
      row->commentatorButton->onClick.AddListener(
          [this, name, type] { OnWatchButtonClick(name, type, std::string(roomkeys::kTagSpectator)); });
      // Only for an account the server lets comment (the room service refuses the role to any other).
      row->commentatorButton->Owner().SetActive(MayComment());
    }
    o->SetActive(true);
    _roomViewItems.push_back(row);
  }
  if (emptyText) emptyText->Owner().SetActive(_roomViewItems.empty());
}

// The room service decides by the same names the rows tag their watchers with.
static_assert(roomkeys::kTag == rooms::kRoleKey && roomkeys::kTagSpectator == rooms::kCommentatorRole);

bool LiveRoomPage::MayComment() {
  const PlayerData* me = MainUser::GetPlayerData();
  return me && me->privileges == kCommentatorPrivilege;
}

void LiveRoomPage::OnWatchButtonClick(const std::string& roomName, MatchType matchType, const std::string& tag) {
  NetworkSession* s = Session();
  if (!s) {
    dflog::Error("no network session to watch with");
    return;
  }
  dflog::Info("watching " + roomName + " as " + tag);
  s->Watch(roomName, matchType, tag);
}

void RegisterLiveRoomTypes() {
  RegisterLobbyNameTypes();  // the live pages name their lobby
  using engine::ui::Json;
  using engine::ui::LayoutBinder;
  using engine::ui::Read;
  engine::ui::RegisterComponentType("LiveRoomPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<LiveRoomPage>(o, Page_ID::LiveRoom);
    page->rowTemplate = Read<std::string>(p, "rowTemplate", page->rowTemplate);
    b.Bind(p, "_container", page->_container);
    b.Bind(p, "refreshBtn", page->refreshBtn);
    b.Bind(p, "emptyText", page->emptyText);
  });
  engine::ui::RegisterComponentType("RoomViewItem", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<RoomViewItem>();
    b.Bind(p, "gameModeText", row->gameModeText);
    b.Bind(p, "endText", row->endText);
    b.Bind(p, "spectatorText", row->spectatorText);
    b.Bind(p, "playerOne", row->playerOne);
    b.Bind(p, "playerTwo", row->playerTwo);
    b.Bind(p, "watchButton", row->watchButton);
    b.Bind(p, "commentatorButton", row->commentatorButton);
  });
  engine::ui::RegisterComponentType("HideObJectWhenSpectator", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    b.Bind(p, "hideObject", o.AddComponent<HideObJectWhenSpectator>()->hideObject);
  });
}
