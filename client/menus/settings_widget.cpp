/*
 * Connects the settings pop-up's controls to the stored player settings. A moved slider reaches
 * its handler, which stores the volume, with music and effects cut to the master; the handles are
 * then corrected without notification, so the handlers are not called again. Logging out goes
 * through a confirmation pop-up that outlives this one.
 */
#include "client/menus/settings_widget.h"

#include <algorithm>

#include "client/assets/asset_holder_manager.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirmation_widget.h"
#include "platform/engine/ui/canvas.h"

void SettingsWidget::OnAwake() {
  if (auto* b = __backButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::SettingsMenu, {});
    });
  if (auto* b = __logoutButton.Get()) b->onClick.AddListener([this] { Logout(); });
  if (auto* s = __masterVolumeSlider.Get()) s->onValueChanged.AddListener([this](float v) { OnMaster(v); });
  if (auto* s = __musicVolumeSlider.Get()) s->onValueChanged.AddListener([this](float v) { OnMusic(v); });
  if (auto* s = __sfxVolumeSlider.Get()) s->onValueChanged.AddListener([this](float v) { OnSfx(v); });
  // The two language lambdas hold their own copy of the reference and test it at each click,
  // without going through this widget.
  engine::Ref<LanguageChanger> changer = languageChanger;
  if (auto* b = buttonLanguageLeft.Get()) b->onClick.AddListener([changer] {
    if (changer) changer->OnLeftButton();
  });
  if (auto* b = buttonLanguageRight.Get()) b->onClick.AddListener([changer] {
    if (changer) changer->OnRightButton();
  });
  Widget::OnAwake();
  // The listeners are already attached, but SetVolume writes the sliders without notification, so
  // filling them in stores nothing.
  SetVolume();
}

void SettingsWidget::OnToggle(bool on, const StateData& state) {
  Widget::OnToggle(on, state);
  // On the log-in page nobody is in to log out.
  if (auto* b = __logoutButton.Get(); on && b) b->Owner().SetActive(PlayerSettings::IsLoggedIn());
}

void SettingsWidget::SetVolume() {
  // Capped on reading too: stored music of 0.75 under a master of 0.5 plays at 0.5, while the
  // stored value stays 0.75.
  audioSourceVolume = std::min(PlayerSettings::MusicVolume(), PlayerSettings::MasterVolume());
  if (auto* s = __masterVolumeSlider.Get()) s->SetValueWithoutNotify(PlayerSettings::MasterVolume());
  if (auto* s = __musicVolumeSlider.Get()) s->SetValueWithoutNotify(PlayerSettings::MusicVolume());
  if (auto* s = __sfxVolumeSlider.Get()) s->SetValueWithoutNotify(PlayerSettings::FxVolume());
  engine::ui::Canvas::ForceUpdateCanvases();
}

void SettingsWidget::OnSfx(float v) { PlayerSettings::SetFxVolume(std::min(v, PlayerSettings::MasterVolume())); }

void SettingsWidget::OnMusic(float v) {
  float volume = std::min(v, PlayerSettings::MasterVolume());
  PlayerSettings::SetMusicVolume(volume);
  audioSourceVolume = volume;
}

void SettingsWidget::OnMaster(float v) {
  PlayerSettings::SetMasterVolume(v);
  // Music and effects stay where the player put them, only held under the master.
  OnMusic(PlayerSettings::MusicVolume());
  OnSfx(PlayerSettings::FxVolume());
  if (auto* s = __musicVolumeSlider.Get()) s->SetValueWithoutNotify(PlayerSettings::MusicVolume());
  if (auto* s = __sfxVolumeSlider.Get()) s->SetValueWithoutNotify(PlayerSettings::FxVolume());
  engine::ui::Canvas::ForceUpdateCanvases();
}

void SettingsWidget::Logout() {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  ui->RemoveWidget(Widget_ID::SettingsMenu, {});
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "Default";
  ConfirmationWidget::ConfirmInfo info;
  info.title = Localize("Widget.Settings.LogoutTitle");
  info.content = Localize("Widget.Settings.SureToLogout");
  // Not every scene routes the log-in state to the log-out (the tournament zone does
  // not): the game manager, in every scene, logs out itself.
  info.onClickYes = [] {
    // Runs only on Yes, and captures nothing, so it does not depend on this widget, which was
    // closed before the question opened.
    GameStates::SetCurrent_State_TO(GAME_STATE::TAVRINLOGIN);
    if (GameManager* manager = GameManager::Existing()) manager->Logout();
  };
  ui->AddWidget(Widget_ID::Confirmation, info);
}
