/*
 * Runs the main menu: turns button clicks and session events into game states, match types and
 * widgets. Several play buttons send a name to MainMenuEvents, which records the match type with
 * the game manager, sets the state whose handler opens the next page, and then passes the name on
 * through Event. OnAwake binds the buttons; OnStart picks the first state from the offline flag,
 * the stored player and the league lobby's mark.
 */
#include "client/menus/main_menu_page.h"

#include "client/services/vkr_global_event.h"

#include <filesystem>

#include "client/api/api_manager.h"
#include "client/api/auth_manager.h"
#include "client/api/global_settings.h"
#include "client/api/player_data.h"
#include "client/lobby/lobby_hooks.h"
#include "client/match/game_manager.h"
#include "client/match/vkr_gameplay.h"
#include "client/phone_services/open_hyperlinks.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/no_internet_popup_widget.h"
#include "client/widgets/user_item.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

namespace {

void SetMatchType(MatchType type) {
  if (GameManager* manager = GameManager::Existing()) manager->recentMatch.gameData.matchType = type;
}

void GoTo(GAME_STATE state) { GameStates::SetCurrent_State_TO(state); }

void Open(Widget_ID widget) {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(widget, {});
}

// Rounds half a cent away from zero and builds the text from whole cents: 12.05 becomes 1205, then
// "12" and ".05"; 7 becomes 700 and shows as "7". An empty currency leaves out the prefix and its
// space.
std::string BalanceText(const std::string& currency, double balance) {
  // Money is shown to the cent; whole amounts without decimals.
  const auto cents = static_cast<long long>(balance * 100 + (balance < 0 ? -0.5 : 0.5));
  std::string text = std::to_string(cents / 100);
  if (cents % 100) {
    const long long c = (cents < 0 ? -cents : cents) % 100;
    // A single digit needs the leading zero: 5 cents would otherwise read as .5, which is fifty.
    text += "." + std::string(c < 10 ? "0" : "") + std::to_string(c);
  }
  return (currency.empty() ? "" : currency + " ") + text;
}

}  // namespace

engine::Event<const std::string&>& MainMenuPage::Event::OnEvent() {
  static engine::Event<const std::string&> event;
  return event;
}

void MainMenuPage::OnAwake() {
  // The lobby's event can outlive this page and the listener holds a bare pointer, hence the id
  // kept for OnDestroy.
  sessionEvents_ = lobby::OnMainMenuEvent().AddListener([this](const std::string& event) { MainMenuEvents(event); });
  engine::Ref<MainMenuPage> self(this);
  auto bind = [](const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
  };
  // Keeps the bare pointer to the name, so it takes string literals or other text that lives as
  // long as the button.
  auto event = [self](const char* name) {
    return [self, name] { if (self) self->MainMenuEvents(name); };
  };
  bind(_oneOnOneButton, event("quickPlay"));
  bind(_virtualLeagueButton, event("league"));
  bind(_playWithFriendsButton, event("playfriend"));
  bind(_localVsButton, event("passandplay"));
  bind(_pwfLeagueButton, [] { GoTo(GAME_STATE::PWFLEAGUE); });
  bind(_profileButton, [] { GoTo(GAME_STATE::PROFILE); });
  bind(_liveButton, [] { GoTo(GAME_STATE::LIVEROOM); });
  // Goes to the page without setting a new state; the back key then sees a page other than the
  // menu's and returns to the menu.
  bind(_streamMenuButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::StreamMenu);
  });
  bind(_playerLobbyButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::PlayerLobby);
  });
  bind(quickChallengeButton, [] { GoTo(GAME_STATE::CHOOSEOPPONENT); });
  bind(_settingsButton, [] { Open(Widget_ID::SettingsMenu); });
  bind(_chatButton, [] {
    Open(Widget_ID::ChatMenu);
    VKR_GlobalEvent<>::Send("Global");
  });
  bind(_walletButton, [] { Open(Widget_ID::Wallet); });
  bind(_playWithAIButton, [] { Open(Widget_ID::VsAIMenu); });
  bind(_waButton, [] { OpenHyperlinks::Open(GlobalSettings::Instance().waGroupLink); });
  bind(_waLocalButton, [] {
    const std::string country = PlayerSettings::LocalCountry();
    dflog::Info("country: " + country);
    OpenHyperlinks::Open(GlobalSettings::Instance().GetWALocal(country));
  });
  bind(_infoButton, [] { Open(Widget_ID::Tutorial); });
  bind(_leaderboardButton, [self] { if (self) self->HandleLeaderboardButton(); });
  bind(_tournamentButton, [self] { if (self) self->HandleTournamentButton(); });
  // Usable once the reachability probe hears the game server again: the network
  // session then tries to reconnect, as from the no-internet pop-up.
  bind(_noInternetButton, [self] {
    // The check does more than answer: without a stored id it moves to the log-in state, and no
    // retry is made.
    if (self && self->CheckPlayerIsLoggedIn()) NoInternetPopUpWidget::OnRetryReconnectButtonClick().Invoke();
  });
  // Read once, at awake: with no player data the status is empty and the button is bound, while a
  // pending or verified player's button gets no action.
  const PlayerData* data = MainUser::GetPlayerData();
  const std::string status = data ? data->verificationId.status : std::string();
  if (status != "pending" && status != "verified")
    bind(_verificationButton, [] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::VerificationPage, {});
    });
}

void MainMenuPage::OnDestroy() { lobby::OnMainMenuEvent().RemoveListener(sessionEvents_); }

void MainMenuPage::OnStart() {
  // Back in the menus: no multiplayer match in hand, and the league lobby's mark is read once.
  VKR_Gameplay::isMp = false;
  // Copied and cleared ahead of the offline return, so an offline start drops the mark too instead
  // of leaving it for a later one.
  const bool fromLeague = VKR_Gameplay::FromPWFLeagueLobby;
  VKR_Gameplay::FromPWFLeagueLobby = false;
  // Offline play needs no stored player, so this comes before the log-in check. The offline
  // state's handler opens the page and raises "offline".
  if (PlayerSettings::IsOffline()) {
    if (PlayerSettings::IsLoggedIn()) {
      SetUserName(PlayerSettings::LocalPlayerID());
      SetCountry(PlayerSettings::LocalCountry());
    }
    GoTo(GAME_STATE::MAIN_MENU_OFFLINE);
    return;
  }
  if (GameStates::previousState == GAME_STATE::TUTORIAL)
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  // Without a stored player the menu is never shown: the log-in state takes over.
  if (!CheckPlayerIsLoggedIn()) return;
  GoTo(GAME_STATE::MAIN_MENU);
  // Back from a league's lobby: its list of leagues, with the menu behind it.
  if (fromLeague) {
    dflog::Info("main menu entered from the league lobby");
    GoTo(GAME_STATE::PWFLEAGUE);
  }
}

void MainMenuPage::OnToggle(bool on, const StateData&) {
  // A country without a group of its own shows no button for it.
  if (on && _waLocalButton)
    _waLocalButton->Owner().SetActive(!GlobalSettings::Instance().GetWALocal(PlayerSettings::LocalCountry()).empty());
  // Asks again each time the page is shown; when no request is made, the text keeps its last
  // amount.
  if (on && !PlayerSettings::IsOffline() && PlayerSettings::IsLoggedIn()) RefreshBalance();
}

// True means that a player id is stored, not that a session is open. With an id but no session it
// starts AutoLogin and still returns true, without waiting for the result; the name and country
// are then not set here. Only a missing id gives false, after moving to the log-in state.
bool MainMenuPage::CheckPlayerIsLoggedIn() {
  std::string id = PlayerSettings::LocalPlayerID();
  if (id.empty()) {
    GoTo(GAME_STATE::TAVRINLOGIN);
    return false;
  }
  if (PlayerSettings::IsLoggedIn()) {
    SetUserName(id);
    SetCountry(PlayerSettings::LocalCountry());
    dflog::Info("country: " + PlayerSettings::LocalCountry());
  } else if (AuthManager* auth = AuthManager::Instance()) {
    auth->AutoLogin();
  }
  // Player data may still be absent while the log-in runs, and then no notice appears. The notice
  // does not change the result: an unverified player still gets the menu.
  if (const PlayerData* data = MainUser::GetPlayerData(); data && data->registrationStatus == "unverified") {
    InformationWidget::Info info;
    info.title = Localize("Page.MainMenu.AccountStatus");
    info.content = Localize("Page.MainMenu.NotVerified");
    info.okLable = "Ok";
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
  }
  return true;
}

void MainMenuPage::SetUserName(const std::string& name) {
  if (auto* t = _usernameText.Get()) t->SetText(name);
}

void MainMenuPage::SetCountry(const std::string& country) {
  if (auto* t = _countryText.Get()) t->SetText(country);
  if (auto* flag = _countryFlagImage.Get()) {
    // The file is looked up by the exact country text; without a match the Unknown flag is used,
    // so no missing sprite is asked for.
    const bool known = std::filesystem::exists(engine::ui::ContentDir() / "sprites" / "flags" / (country + ".svg"));
    flag->sprite = "flags/" + (known ? country : std::string("Unknown"));
  }
}

void MainMenuPage::SetUserCurrency(const std::string& currency, double balance) {
  if (auto* t = _userCurrencyText.Get()) t->SetText(BalanceText(currency, balance));
}

// The answer may come after the page is gone, hence the reference tested in the callback. A
// failure is logged and leaves the shown amount as it was.
void MainMenuPage::RefreshBalance() {
  engine::Ref<MainMenuPage> self(this);
  UserItem::UpdateItem(
      Callback::ItemType::Wallet,
      [self](const Callback::Item& item) {
        // The cast is valid only for a wallet, so the type is tested first and other items are
        // ignored.
        const auto* wallet = item.itemType == Callback::ItemType::Wallet ? static_cast<const Callback::Wallet*>(&item) : nullptr;
        if (self && wallet) self->SetUserCurrency(wallet->currency, wallet->balance);
      },
      [](const std::string& reason) { dflog::Error("balance not loaded: " + reason); });
}

// One entry for clicks, lobby events and the offline state's handler. The match type is set before
// the state changes, so that the page opened by the state can find it. A name without a branch is
// no error: "leaderboard" changes nothing here and is just passed on at the end.
void MainMenuPage::MainMenuEvents(const std::string& eventName) {
  dflog::Info("MainMenuEvents: " + eventName);
  if (eventName == "quickPlay") {
    SetMatchType(MatchType::oneononeBet);
    GoTo(GAME_STATE::QUICKPLAY);
  } else if (eventName == "league") {
    if (PlayerSettings::IsGuest()) {
      GoTo(GAME_STATE::TAVRINLOGIN);
    } else {
      SetMatchType(MatchType::leagueGamePlay);
      GoTo(GAME_STATE::LEAGUEPLAY);
    }
  } else if (eventName == "subOneOnOne") {
    SetMatchType(MatchType::oneononeBet);
    PlayerSettings::SetIsTimeBased(false);
    GoTo(GAME_STATE::SELECTFORMATION);
  } else if (eventName == "subleague") {
    // The league match itself starts through the room service, which is not here yet.
    SetMatchType(MatchType::leagueGamePlay);
    PlayerSettings::SetIsTimeBased(false);
  } else if (eventName == "playfriend") {
    SetMatchType(MatchType::pwf);
    GoTo(GAME_STATE::CHALLENGEFRIENDS);
  } else if (eventName == "passandplay") {
    SetMatchType(MatchType::passandplay);
    GoTo(GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE);
  } else if (eventName == "offline" || eventName == "offline-mainmenu") {
    // Changes just the page; the stored offline flag is not written here, unlike in the "online"
    // branch.
    SetOfflineMode(true);
  } else if (eventName == "online") {
    PlayerSettings::SetIsOffline(false);
    SetOfflineMode(false);
  } else if (eventName == "backseasonleaderboard") {
    dflog::Error(std::string("back to ") + std::string(GameStateName(GameStates::previousState)));
    GoTo(GameStates::previousState);
  } else if (eventName == "online-mainmenu") {
    dflog::Error("online-mainmenu is no longer handled");
  }
  Event::Trigger(eventName);
}

void MainMenuPage::HandleLeaderboardButton() {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{"Widget.Loading.FetchingLeaderboardDataFromServer",
                                             LoadingWidget::LoadingType::Connection, "init-leaderboard", {}});
  MainMenuEvents("leaderboard");
}

void MainMenuPage::HandleTournamentButton() {
  if (UI_Manager* ui = UI_Manager::Instance())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{"Widget.Loading.LoadingTournament", LoadingWidget::LoadingType::Connection, "", {}});
  // Off before the load begins, so a second tap cannot start another.
  if (_tournamentButton) _tournamentButton->SetInteractable(false);
  GameManager::LoadScene("Tournament", true);
}

void MainMenuPage::SetOfflineMode(bool enable) {
  dflog::Info(std::string("offline mode: ") + (enable ? "on" : "off"));
  for (auto* b : {&_virtualLeagueButton, &_playWithFriendsButton, &_settingsButton, &_leaderboardButton})
    if (*b) (*b)->Owner().SetActive(!enable);
  if (_currencyPanel) _currencyPanel->SetActive(!enable);
  for (auto& o : _onlineOnlyObjects)
    if (o) o->SetActive(!enable);
  if (auto* b = _noInternetButton.Get()) {
    b->Owner().SetActive(enable);
    // Switched off in both modes: the button appears when the network is lost, but has to wait for
    // the reachability probe before a retry makes sense.
    b->SetInteractable(false);
    if (auto* t = b->Owner().GetComponentInChildren<engine::ui::Text>(true))
      t->SetText(Localize("Page.MainMenu.NoInternet"));
  }
}
