/*
 * Lists live matches as items to watch, either all of them or those with a followed player, where
 * the followed players are the friends from the game server. Opening the page requests the friends
 * and shows the live tab without waiting for them; their answer triggers another refresh. Each
 * refresh filters the live matches by tab and hands them to Show, which matches the items to the
 * streams by room name. Pressing an item's watch button passes its room to the network session.
 */
#include "client/friends/stream_page.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/friends/friends_page.h"
#include "client/lobby/live_room_page.h"
#include "client/lobby/photon_networking.h"
#include "client/lobby/room_keys.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

void SetText(engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

void StreamPageItem::SetBackgroundImage(const std::string& sprite) {
  if (_backgroundImage) _backgroundImage->sprite = sprite;
}
void StreamPageItem::SetThumbnailImage(const std::string& sprite) {
  if (_streamThumbnailImage) _streamThumbnailImage->sprite = sprite;
}
void StreamPageItem::SetStreamName(const std::string& text) { SetText(_streamNameText, text); }
void StreamPageItem::SetStreamDetail(const std::string& text) { SetText(_streamDetailText, text); }
void StreamPageItem::SetStreamViewerCount(const std::string& text) { SetText(_streamViewerCountText, text); }

// Gives the sprite name for a match type; a type not named here gets the pitch.
const char* StreamThumbnailOf(MatchType type) {
  switch (type) {
    case MatchType::tournament: return "trophy";
    case MatchType::leagueGamePlay:
    case MatchType::pwfLeague: return "star";
    default: return "pitch";
  }
}

void StreamPageItem::Assign(const LiveRoomData& match, bool followed) {
  SetThumbnailImage(StreamThumbnailOf(match.gameType));
  SetBackgroundImage(followed ? "row_own" : "row");
  std::string name;
  // The separator goes in only once there is text before it: Ann and Bob give "Ann vs Bob", and a
  // single player gives just the name.
  for (const std::string& player : match.playerNames) name += (name.empty() ? "" : " vs ") + player;
  SetStreamName(name);
  SetStreamDetail(MatchTypeLabel(match.gameType) + " | " + LiveEndText(match.end));
  SetStreamViewerCount(FormatText(Localize("Ui.WatchingCount"), {std::to_string(match.spectatorCount)}));
}

std::vector<LiveRoomData> StreamsOf(const std::vector<LiveRoomData>& live, const std::set<std::string>* following) {
  // A null set means no filter, while an empty set is a filter that lets nothing through. The
  // following tab of a player without friends is therefore empty and does not show everything.
  if (!following) return live;
  std::vector<LiveRoomData> out;
  for (const LiveRoomData& match : live)
    if (std::any_of(match.playerNames.begin(), match.playerNames.end(),
                    [&](const std::string& player) { return following->count(player) > 0; }))
      out.push_back(match);
  return out;
}

void StreamPage::OnAwake() {
  engine::Ref<StreamPage> self(this);
  // Skips a button the layout did not bind, and clears earlier listeners so that one press runs
  // one action.
  auto bind = [](engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
  };
  bind(_backButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::MainMenu);
  });
  bind(_liveButton, [self] { if (self) self->ShowTab(Tab::Live); });
  bind(_followingButton, [self] { if (self) self->ShowTab(Tab::Following); });
}

void StreamPage::OnShown() {
  // The streams are the main menu's live matches, whose lobby the session has joined.
  LoadFollowing();
  // The friends may not have arrived yet, so on a first visit items can start with the plain
  // background and change when the answer refreshes the page.
  ShowTab(Tab::Live);
}

void StreamPage::LoadFollowing() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<StreamPage> self(this);
  api->GetAllFriendsRequest<std::vector<FriendRecord>>(
      [self](const std::vector<FriendRecord>& friends) {
        if (!self) return;
        // The set is replaced as a whole, so a friend removed on the server is no longer followed
        // here. A failed request leaves the earlier set in place.
        self->following_.clear();
        for (const FriendRecord& f : friends) self->following_.insert(f.userName);
        self->Refresh();
      },
      [self](const std::string& reason) {
        dflog::Info("the followed players could not be loaded: " + reason);
        if (self) self->Refresh();
      });
}

void StreamPage::ShowTab(Tab tab) {
  tab_ = tab;
  // The current tab's button is disabled, which both marks the tab and stops it from being chosen
  // again.
  if (_liveButton) _liveButton->SetInteractable(tab != Tab::Live);
  if (_followingButton) _followingButton->SetInteractable(tab != Tab::Following);
  Refresh();
}

void StreamPage::Refresh() {
  // The friends' answer can come after the page was hidden; the tab and the set are kept, and the
  // next showing draws them.
  if (!Shown()) return;
  Show(StreamsOf(Live(), tab_ == Tab::Following ? &following_ : nullptr));
}

bool StreamPage::Followed(const LiveRoomData& match) const {
  // Runs the tab's own filter on a single match, so the highlighted background and the following
  // tab cannot disagree.
  return !StreamsOf({match}, &following_).empty();
}

// Works in two passes, first over the old items and then over the streams. With items R1, R2 and
// streams R2, R3, the first pass destroys R1 and updates R2, and the second adds R3 after it.
void StreamPage::Show(const std::vector<LiveRoomData>& streams) {
  // Items are kept by room: a match that stays listed keeps its item.
  std::vector<engine::Ref<StreamPageItem>> kept;
  for (engine::Ref<StreamPageItem>& item : items_) {
    // An item destroyed elsewhere is dropped, and the second pass makes a new one if its room is
    // still listed.
    if (!item) continue;
    const auto it = std::find_if(streams.begin(), streams.end(),
                                 [&](const LiveRoomData& d) { return d.roomName == item->roomName; });
    if (it == streams.end()) {
      item->Owner().SetActive(false);
      GetRuntime().Destroy(&item->Owner());
      continue;
    }
    // A kept item is filled again because the viewer count, the end text and the followed mark may
    // have changed.
    item->Assign(*it, Followed(*it));
    kept.push_back(item);
  }
  items_ = std::move(kept);
  for (const LiveRoomData& d : streams) {
    // New items join items_ inside this loop, so a room listed twice still gets one item.
    const bool shown = std::any_of(items_.begin(), items_.end(),
                                   [&](const engine::Ref<StreamPageItem>& i) { return i && i->roomName == d.roomName; });
    if (shown || !_streamItemContainer) continue;
    engine::GameObject* o = engine::ui::InstantiateTemplate(itemTemplate, _streamItemContainer.Get(), GetRuntime());
    StreamPageItem* item = o ? o->GetComponent<StreamPageItem>() : nullptr;
    if (!item) continue;
    item->roomName = d.roomName;
    item->Assign(d, Followed(d));
    // Copied for the listener, which outlives this call while d belongs to the caller's list. The
    // listener is added only at creation, so a kept item goes on using these values.
    const std::string name = d.roomName;
    const MatchType type = d.gameType;
    if (item->watchButton)
      item->watchButton->onClick.AddListener([name, type] {
        NetworkSession* s = Session();
        if (!s) return dflog::Error("no network session to watch with");
        dflog::Info("watching the stream " + name);
        s->Watch(name, type, std::string(roomkeys::kTagWatcher));
      });
    // Activated last, once its texts and its button are ready.
    o->SetActive(true);
    items_.push_back(item);
  }
  // Goes by the items made and not by the streams, so the text also appears when no item could be
  // created.
  if (emptyText) emptyText->Owner().SetActive(items_.empty());
}

void RegisterStreamPageTypes() {
  using engine::ui::Json;
  using engine::ui::LayoutBinder;
  using engine::ui::Read;
  engine::ui::RegisterComponentType("StreamPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<StreamPage>(o, Page_ID::StreamMenu);
    // The member's present value is passed as the fallback for a layout that does not name a
    // template.
    page->itemTemplate = Read<std::string>(p, "itemTemplate", page->itemTemplate);
    b.Bind(p, "_backButton", page->_backButton);
    b.Bind(p, "_liveButton", page->_liveButton);
    b.Bind(p, "_followingButton", page->_followingButton);
    b.Bind(p, "_sideMenuContainer", page->_sideMenuContainer);
    b.Bind(p, "_streamItemContainer", page->_streamItemContainer);
    b.Bind(p, "emptyText", page->emptyText);
  });
  engine::ui::RegisterComponentType("StreamPageItem", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* item = o.AddComponent<StreamPageItem>();
    b.Bind(p, "_backgroundImage", item->_backgroundImage);
    b.Bind(p, "_streamThumbnailImage", item->_streamThumbnailImage);
    b.Bind(p, "_streamNameText", item->_streamNameText);
    b.Bind(p, "_streamDetailText", item->_streamDetailText);
    b.Bind(p, "_streamViewerCountText", item->_streamViewerCountText);
    b.Bind(p, "watchButton", item->watchButton);
  });
}
