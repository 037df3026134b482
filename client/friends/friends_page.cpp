/*
 * Lists the player's friends or the results of a name search, and lets them be challenged or, in
 * edit mode, removed. GetFriends and OnSearchFriend both end in CheckFriendStatus, which fills the
 * list and then has RefreshMarks set the online marks; Update repeats the marks at intervals while
 * the page is shown. isSearch_ tells the shared ending which request it serves, so it is set
 * before the request goes out. Replies arrive through callbacks that check whether the page still
 * exists.
 */
#include "client/friends/friends_page.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/friends/challenge_sender.h"
#include "client/friends/presence.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "client/widgets/loading_widget.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

void Toast(const std::string& key) { SSTools::ShowMessage(key, SSTools::Position::bottom, SSTools::Time::threeSecond); }
// The server's own words, shown as they are.
void Say(const std::string& text) { SSTools::ShowActualMessage(text, SSTools::Position::bottom, SSTools::Time::threeSecond); }

// Both calls name "friends", so the overlay is taken down under the name it was put up with.
void Loading(bool on) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  if (on)
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{"Widget.LoadingScreen.Loading", LoadingWidget::LoadingType::Connection, "friends", {}});
  else
    ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("friends"));
}

}  // namespace

void FriendsPage::OnAwake() {
  engine::Ref<FriendsPage> self(this);
  // Prepares a row when the list creates it. A row made during edit mode gets its Remove action
  // here, and it counts as offline until the next RefreshMarks.
  list.onNewRow = [self](PlayerRow& row) {
    row.onChallenge = [](PlayerRow& r) { ChallengeSender::Challenge(r.userId, GAME_STATE::CHALLENGEFRIENDS); };
    row.onAction = [self](PlayerRow& r) { if (self) self->Remove(r); };
    row.SetAction(self && self->isEditMode_ ? Localize("Ui.Remove") : "", true);
    row.SetOnline(false, false, false);
  };
  if (SearchButton) SearchButton->onClick.AddListener([self] { if (self) self->OnSearchFriend(); });
  if (ClearButton) ClearButton->onClick.AddListener([self] { if (self) self->CancelSearch(); });
  if (EditButton) EditButton->onClick.AddListener([self] { if (self) self->ButtonEdit(); });
  if (SearchFriendInput) SearchFriendInput->onSubmit.AddListener([self](const std::string&) { if (self) self->OnSearchFriend(); });
  // The handler is bound to this object, so OnDestroy has to unregister the same object and
  // method; otherwise the state change would call into a destroyed page.
  GameStates::RegisterStates(GAME_STATE::CHALLENGING, CurrentState(this, &FriendsPage::OnChallenging));
}

void FriendsPage::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::CHALLENGING, CurrentState(this, &FriendsPage::OnChallenging));
}

// Sent starts the pending minute and then returns to the state stored with the challenge, which
// for rows of this page is CHALLENGEFRIENDS.
void FriendsPage::OnChallenging() { ChallengeSender::Sent(); }

void FriendsPage::OnToggle(bool on, const StateData&) {
  shown_ = on;
  if (!on) {
    if (SearchFriendInput) SearchFriendInput->SetTextWithoutNotify("");
    return;
  }
  // Back from sending a challenge, or on the way to the players online: the list stays.
  if (GameStates::previousState == GAME_STATE::CHALLENGING || GameStates::currentState == GAME_STATE::CHOOSEOPPONENT) {
    // The rows are kept, but who is online may have changed in the meantime.
    RefreshMarks();
    return;
  }
  GetFriends();
}

void FriendsPage::GetFriends() {
  dflog::Info("Get Friends");
  isEditMode_ = false;
  // Emptied before the request, so old search results do not stand there while the friends are
  // loading.
  list.Clear();
  isSearch_ = false;
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<FriendsPage> self(this);
  api->GetAllFriendsRequest<std::vector<FriendRecord>>(
      [self](const std::vector<FriendRecord>& friends) { if (self) self->CheckFriendStatus(true, friends); },
      [self](const std::string&) { if (self) self->CheckFriendStatus(false, {}); });
}

void FriendsPage::CheckFriendStatus(bool ok, const std::vector<FriendRecord>& friends) {
  Loading(false);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  if (!ok) {
    list.Clear();
    // After a failed search the panel is left as it was, so a failure is not presented as a
    // missing friend.
    if (TextPanel && !isSearch_) TextPanel->Owner().SetActive(true);
    return;
  }
  std::vector<ListedPlayer> players;
  // Name, server id, country: the same order in which Remove rebuilds the entries from the rows.
  for (const FriendRecord& f : friends) players.push_back({f.userName, f._id, f.countryOfRecidence});
  dflog::Info("Friends Count = " + std::to_string(players.size()));
  list.Sync(players);
  if (TextPanel) {
    // The text is set even when the panel stays hidden. Remove only switches the panel on after
    // the last friend is gone and relies on the wording chosen here.
    TextPanel->SetText(Localize(isSearch_ ? "Ui.NoFriendByThatName" : "Ui.NoFriendsYetAdd"));
    TextPanel->Owner().SetActive(players.empty());
  }
  RefreshMarks();
}

// Reads the online names once and compares them with every row. The count covers listed players
// only: with five names online, two of them in the list, the line says 2. The second argument of
// SetOnline is fixed to false, so this page does not mark anyone as in a room.
void FriendsPage::RefreshMarks() {
  const std::vector<std::string> online = presence::OnlineNames();
  const bool chat = presence::ChatConnected();
  int count = 0;
  for (PlayerRow* row : list.Rows()) {
    const bool on = std::find(online.begin(), online.end(), row->userId) != online.end();
    row->SetOnline(on, false, chat);
    count += on ? 1 : 0;
  }
  if (m_OnlineText) m_OnlineText->SetText(presence::OnlineLine(Localize("General.Online"), count));
}

void FriendsPage::Update() {
  // The locked button is itself the sign that a cool-down is running, so no separate flag is kept.
  // The block stands before the check of shown_, which therefore does not hold the cool-down up.
  if (SearchButton && !SearchButton->Interactable()) {
    coolDown_ += engine::Time::DeltaTime();
    if (coolDown_ >= kSearchCoolDown) {
      coolDown_ = 0;
      SearchButton->SetInteractable(true);
    }
  }
  if (ClearButton && SearchFriendInput) ClearButton->Owner().SetActive(!SearchFriendInput->GetText().empty());
  if (pendingText) {
    pendingText->Owner().SetActive(shown_ && ChallengeSender::Pending());
    if (ChallengeSender::Pending()) pendingText->SetText(FormatText(Localize("Ui.ChallengeSent"), {ChallengeSender::PendingText()}));
  }
  if (!shown_) return;
  // Time adds up only while the page is shown. It restarts from zero after a refresh, so one long
  // frame causes a single refresh and not several in a row.
  sinceMarks_ += engine::Time::DeltaTime();
  if (sinceMarks_ < kMarksSeconds) return;
  sinceMarks_ = 0;
  RefreshMarks();
}

void FriendsPage::OnSearchFriend() {
  const std::string name = SearchFriendInput ? SearchFriendInput->GetText() : std::string();
  if (name.empty()) {
    Toast("Widget.Message.EnterFriendsName");
    return;
  }
  // Submitting the input field leads here without the button, so the cool-down has to be checked
  // here as well. An empty name is reported even during the cool-down, because that test comes
  // first.
  if (SearchButton && !SearchButton->Interactable()) return;
  APIManager* api = APIManager::Instance();
  if (!api) return;
  list.Clear();
  if (SearchButton) SearchButton->SetInteractable(false);
  // Starts the full wait anew for Update, which unlocks the button after kSearchCoolDown.
  coolDown_ = 0;
  isSearch_ = true;
  engine::Ref<FriendsPage> self(this);
  api->SearchAllFriendsRequest<std::vector<FriendRecord>>(
      name, [self](const std::vector<FriendRecord>& friends) { if (self) self->CheckFriendStatus(true, friends); },
      [self](const std::string&) { if (self) self->CheckFriendStatus(false, {}); });
}

void FriendsPage::CancelSearch() {
  // The text is changed without notifying listeners; GetFriends then replaces the results with the
  // friends and resets isSearch_.
  if (SearchFriendInput) SearchFriendInput->SetTextWithoutNotify("");
  GetFriends();
}

void FriendsPage::ButtonEdit() {
  isEditMode_ = !isEditMode_;
  if (EditButton)
    if (auto* image = EditButton->Owner().GetComponent<engine::ui::Image>())
      image->color = isEditMode_ ? engine::ui::Color{1, 0, 0, 1} : engine::ui::Color{1, 1, 1, 1};
  // Covers the rows that exist now; rows created later take their action from onNewRow.
  for (PlayerRow* row : list.Rows()) row->SetAction(isEditMode_ ? Localize("Ui.Remove") : "", true);
}

// Needs edit mode and a row with a server id, since the request names the friend by that id. The
// row changes only its button until the server answers; it leaves the list on success.
void FriendsPage::Remove(PlayerRow& row) {
  APIManager* api = APIManager::Instance();
  if (!api || !isEditMode_ || row.serverId.empty()) return;
  Loading(true);
  // Disabled while the request runs, so the same friend cannot be removed twice.
  row.SetAction(Localize("Ui.Remove"), false);
  engine::Ref<FriendsPage> self(this);
  engine::Ref<PlayerRow> target(&row);
  // Copied, because the row may be gone or reused for another player by the time the answer comes.
  const std::string name = row.playerName;
  api->DeletePlayerFriendListRequest(
      row.serverId,
      [self, name](const std::string& message) {
        // Done before the page is checked, so the overlay goes away and the message appears even
        // if the page was destroyed meanwhile.
        Loading(false);
        Say(message.empty() ? Localize("Ui.FriendRemoved") : message);
        if (!self) return;
        // Built from the rows present when the answer arrives, not from those at the time of the
        // press. With ann and bob listed and ann removed, only bob is passed to Sync.
        std::vector<ListedPlayer> kept;
        for (PlayerRow* r : self->list.Rows())
          if (r->playerName != name) kept.push_back({r->playerName, r->serverId, r->country});
        self->list.Sync(kept);
        if (self->TextPanel) self->TextPanel->Owner().SetActive(kept.empty());
        self->RefreshMarks();
      },
      [target](const std::string& reason) {
        Loading(false);
        Say(reason);
        // The friend is still on the list, so the button is enabled again for another try,
        // provided the row still exists.
        if (target) target->SetAction(Localize("Ui.Remove"), true);
      });
}

void RegisterFriendsPageType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("FriendsPage", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<FriendsPage>(o, Page_ID::FriendsMenu);
    // The current value is passed as the default, so a layout without "rowTemplate" keeps the
    // list's own.
    page->list.rowTemplate = engine::ui::Read<std::string>(p, "rowTemplate", page->list.rowTemplate);
    b.Bind(p, "_container", page->list.parent);
    b.Bind(p, "SearchFriendInput", page->SearchFriendInput);
    b.Bind(p, "SearchButton", page->SearchButton);
    b.Bind(p, "ClearButton", page->ClearButton);
    b.Bind(p, "EditButton", page->EditButton);
    b.Bind(p, "TextPanel", page->TextPanel);
    b.Bind(p, "pendingText", page->pendingText);
    b.Bind(p, "m_OnlineText", page->m_OnlineText);
  });
}
