/*
 * Searches the game server for players by name and sends friend requests from the result rows.
 * Search checks the input, locks the button and sends the request; CheckPlayerSearchStatus unlocks
 * the button and turns the answer into rows. AddFriend then works on a single row, whose button
 * shows how its request stands. Answers arrive through callbacks that hold Refs, since the page or
 * the row may be gone by then.
 */
#include "client/friends/search_player_page.h"

#include "client/api/api_manager.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

void Toast(const std::string& key) { SSTools::ShowMessage(key, SSTools::Position::bottom, SSTools::Time::threeSecond); }

}  // namespace

void SearchPlayerPage::OnAwake() {
  engine::Ref<SearchPlayerPage> self(this);
  list.onNewRow = [self](PlayerRow& row) {
    // The action is set on each new row before it is shown, and tests the page because a row's
    // callback may outlive it.
    row.onAction = [self](PlayerRow& r) { if (self) self->AddFriend(r); };
    row.SetAction(Localize("Ui.Add"), true);
    // A search knows nothing of presence: no mark.
    if (row.OnlineIndicatorImage) row.OnlineIndicatorImage->Owner().SetActive(false);
  };
  if (searchButton) searchButton->onClick.AddListener([self] { if (self) self->Search(); });
  if (SearchInputField) SearchInputField->onSubmit.AddListener([self](const std::string&) { if (self) self->Search(); });
  GameStates::RegisterStates(GAME_STATE::SEARCHPLAYER, CurrentState(this, &SearchPlayerPage::Open));
}

void SearchPlayerPage::OnDestroy() {
  // Undoes the registration made in OnAwake, naming the same object and method.
  GameStates::UnregisterStates(GAME_STATE::SEARCHPLAYER, CurrentState(this, &SearchPlayerPage::Open));
}

void SearchPlayerPage::Open() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::SearchPlayer, {});
}

void SearchPlayerPage::OnToggle(bool on, const StateData&) {
  if (!on) return;
  // Results of an earlier visit are dropped on opening, and the panel for an empty result stays
  // hidden until a search has been answered.
  list.Clear();
  if (textPanel) textPanel->Owner().SetActive(false);
  if (playerNameIDText) playerNameIDText->SetText(FormatText(Localize("Ui.YourUserNameIs"), {PlayerSettings::LocalPlayerID()}));
}

void SearchPlayerPage::Search() {
  const std::string name = SearchInputField ? SearchInputField->GetText() : std::string();
  if (name.empty()) {
    SSTools::ShowMessage("Widget.Message.EnterPlayersName", SSTools::Position::bottom, SSTools::Time::twoSecond);
    return;
  }
  APIManager* api = APIManager::Instance();
  // A locked button means that a request is under way. The test is needed because submitting the
  // input field also leads here, without going through the button.
  if (!api || (searchButton && !searchButton->Interactable())) return;
  list.Clear();
  if (searchButton) searchButton->SetInteractable(false);
  engine::Ref<SearchPlayerPage> self(this);
  api->SearchAllPlayersRequest(name, [self](bool status, const http::JSONNode& answer) {
    if (self) self->CheckPlayerSearchStatus(status, answer);
  });
}

void SearchPlayerPage::CheckPlayerSearchStatus(bool status, const http::JSONNode& answer) {
  // Unlocked before the answer is looked at, so that a failed search can be tried again.
  if (searchButton) searchButton->SetInteractable(true);
  const std::string message = answer["message"].Value();
  dflog::Info(message);
  std::vector<ListedPlayer> found;
  // A request can succeed without finding anyone, so the message text decides whether there is
  // data to read. Success with another message gives the "already added or not found" toast, and a
  // failed request gives the "data not found" one.
  if (status && message.find("Players found") != std::string::npos) {
    dflog::Info("Player Data Found");
    const http::JSONNode data = answer["data"];
    for (std::size_t i = 0; i < data.Count(); ++i)
      found.push_back({data[i]["userName"].Value(), data[i]["_id"].Value(), data[i]["countryOfRecidence"].Value()});
  } else if (status) {
    Toast("Widget.Message.PlayerIsAlreadyAddedOrNoPlayerFound");
  } else {
    dflog::Info("Player Data Error");
    Toast("Widget.Message.PlayerDataNotFound");
  }
  // Runs for every outcome: with nothing found it leaves the list empty, and the panel below is
  // shown instead.
  list.Sync(found);
  if (textPanel) textPanel->Owner().SetActive(found.empty());
}

void SearchPlayerPage::AddFriend(PlayerRow& row) {
  APIManager* api = APIManager::Instance();
  // The request goes by the server's id and not by name, so a row without one cannot be added.
  if (!api || row.serverId.empty()) return;
  // Locked before sending, so a second press cannot send the same request twice.
  row.SetAction(Localize("Ui.Add"), false);
  // The Ref follows the row and not the page: a new search may destroy the row before the answer
  // comes. The toasts are still shown then, and only the changes to the row are skipped.
  engine::Ref<PlayerRow> target(&row);
  api->AddPlayerFriendListRequest(row.serverId, [target](bool status, const std::string& message) {
    if (!status) {
      if (message.empty()) Toast("Widget.Message.PlayerDataNotFound");
      else SSTools::ShowActualMessage(message, SSTools::Position::bottom, SSTools::Time::threeSecond);
      // A failure makes the button usable again for another try; after success it stays locked
      // with the "Added" label.
      if (target) target->SetAction(Localize("Ui.Add"), true);
      return;
    }
    Toast("Widget.Message.PlayerSuccessfullyAdded");
    if (!target) return;
    target->SetAction(Localize("Ui.Added"), false);
    if (target->actionLabel) target->actionLabel->color = {0.784f, 0.784f, 0.784f, 0.502f};
  });
}

void RegisterSearchPlayerType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("SearchPlayerPage", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* page = AddPage<SearchPlayerPage>(o, Page_ID::SearchPlayer);
    page->list.rowTemplate = engine::ui::Read<std::string>(p, "rowTemplate", page->list.rowTemplate);
    b.Bind(p, "_container", page->list.parent);
    b.Bind(p, "SearchInputField", page->SearchInputField);
    b.Bind(p, "searchButton", page->searchButton);
    b.Bind(p, "textPanel", page->textPanel);
    b.Bind(p, "playerNameIDText", page->playerNameIDText);
  });
}
