/*
 * Offers a reconnect or offline play. Retry raises a shared event for the network session; Offline
 * changes the setting and the game state, then loads the menu scene if the AwayFromMenu callback
 * returns true.
 */
#include "client/widgets/no_internet_popup_widget.h"

#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/scene_loading.h"
#include "client/services/ui_manager.h"

engine::Event<>& NoInternetPopUpWidget::OnRetryReconnectButtonClick() {
  static engine::Event<> event;
  return event;
}

std::function<bool()>& NoInternetPopUpWidget::AwayFromMenu() {
  static std::function<bool()> awayFromMenu;
  return awayFromMenu;
}

void NoInternetPopUpWidget::OnAwake() {}

void NoInternetPopUpWidget::OnStart() {
  if (auto* b = _retryButton.Get()) b->onClick.AddListener([this] { Retry(); });
  if (auto* b = _offlineButton.Get()) b->onClick.AddListener([this] { Offline(); });
}

void NoInternetPopUpWidget::Show() {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  // A client already playing offline loses the loading overlay but gets no pop-up.
  if (!PlayerSettings::IsOffline()) ui->AddWidget(Widget_ID::NoInternetPopUp, {});
}

void NoInternetPopUpWidget::Hide() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::NoInternetPopUp, {});
}

void NoInternetPopUpWidget::Retry() {
  // Cleared before the event, so that its listeners already find the client online.
  PlayerSettings::SetIsOffline(false);
  OnRetryReconnectButtonClick().Invoke();
}

void NoInternetPopUpWidget::Offline() {
  Hide();
  PlayerSettings::SetIsOffline(true);
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU_OFFLINE);
  // The first call gets the stored callback, which may be empty; the second pair of brackets runs
  // it.
  if (AwayFromMenu() && AwayFromMenu()()) LoadGameScene("MainMenu", true);
}
