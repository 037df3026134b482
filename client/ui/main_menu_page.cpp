/*
 * Decides on start which state follows the main menu page: offline menu, log-in or the normal
 * menu. OnStart handles offline mode first and otherwise relies on CheckPlayerIsLoggedIn, which
 * also fills in the player's details. Later changes arrive by name through MainMenuEvents, which
 * adjusts offline mode and then passes the name on to the shared channel.
 */
#include "client/ui/main_menu_page.h"

#include "client/api/auth_manager.h"
#include "client/api/player_data.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/ui/information_widget.h"
#include "client/services/player_settings.h"
#include "platform/log/log.h"

engine::Event<const std::string&>& MainMenuPage::Event::OnEvent() {
  // Built on first use and shared by the whole program, so listeners can subscribe before a page
  // exists.
  static engine::Event<const std::string&> event;
  return event;
}

void MainMenuPage::OnAwake() {
  if (auto* b = _settingsButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::SettingsMenu, {});
    });
}

void MainMenuPage::OnStart() {
  if (PlayerSettings::IsOffline()) {
    if (PlayerSettings::IsLoggedIn()) {
      if (auto* t = _usernameText.Get()) t->SetText(PlayerSettings::LocalPlayerID());
      if (auto* t = _countryText.Get()) t->SetText(PlayerSettings::LocalCountry());
    }
    // Offline mode returns before the stored id is checked, so a player without one still gets the
    // offline menu instead of the log-in state.
    GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU_OFFLINE);
    return;
  }
  if (GameStates::previousState == GAME_STATE::TUTORIAL)
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  // Without a stored player the menu is never shown: the log-in state takes over.
  if (!CheckPlayerIsLoggedIn()) return;
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
}

// A true result means that an id is stored, not that log-in has finished: it is also returned when
// AutoLogin has only just been called, and then the name and country texts are not set here.
bool MainMenuPage::CheckPlayerIsLoggedIn() {
  std::string id = PlayerSettings::LocalPlayerID();
  if (id.empty()) {
    GameStates::SetCurrent_State_TO(GAME_STATE::TAVRINLOGIN);
    return false;
  }
  if (PlayerSettings::IsLoggedIn()) {
    if (auto* t = _usernameText.Get()) t->SetText(id);
    if (auto* t = _countryText.Get()) t->SetText(PlayerSettings::LocalCountry());
    dflog::Info("country: " + PlayerSettings::LocalCountry());
  } else if (AuthManager* auth = AuthManager::Instance()) {
    auth->AutoLogin();
  }
  // The player data may be null, so it is tested before its status is read. The notice does not
  // hold the player back, as the method still returns true.
  if (const PlayerData* data = MainUser::GetPlayerData(); data && data->registrationStatus == "unverified") {
    InformationWidget::Info info;
    info.title = "Account Status";
    info.content = "This account has not been verified";
    info.okLable = "Ok";
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
  }
  return true;
}

void MainMenuPage::MainMenuEvents(const std::string& eventName) {
  dflog::Info("MainMenuEvents: " + eventName);
  if (eventName == "offline" || eventName == "offline-mainmenu") {
    SetOfflineMode(true);
  } else if (eventName == "online") {
    PlayerSettings::SetIsOffline(false);
    SetOfflineMode(false);
  }
  // Every name is passed on, including those that change nothing here.
  Event::Trigger(eventName);
}

void MainMenuPage::SetOfflineMode(bool enable) {
  dflog::Info(std::string("offline mode: ") + (enable ? "on" : "off"));
  if (auto* b = _settingsButton.Get()) b->Owner().SetActive(!enable);
  for (auto& o : _onlineOnlyObjects)
    if (o) o->SetActive(!enable);
  if (auto* b = _noInternetButton.Get()) {
    b->Owner().SetActive(enable);
    // Shown as a notice only: the button stays unclickable even while it is visible.
    b->SetInteractable(false);
    if (auto* t = b->Owner().GetComponentInChildren<engine::ui::Text>(true))
      t->SetText("No internet detected, play in offline mode");
  }
}
