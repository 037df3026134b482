#pragma once
// The settings pop-up: master, music and sound-effect volume sliders (music and
// effects never louder than the master), the language switch, Back and Log out
// (offered only to a logged-in player; it logs out from whichever scene the pop-up is in).

#include "client/phone_services/language_changer.h"
#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"

class SettingsWidget : public Widget {
 public:
  engine::Ref<engine::ui::Button> __backButton;
  engine::Ref<engine::ui::Button> __logoutButton;
  engine::Ref<engine::ui::Slider> __masterVolumeSlider;
  engine::Ref<engine::ui::Slider> __musicVolumeSlider;
  engine::Ref<engine::ui::Slider> __sfxVolumeSlider;
  engine::Ref<engine::ui::Button> buttonLanguageLeft;
  engine::Ref<engine::ui::Button> buttonLanguageRight;
  engine::Ref<LanguageChanger> languageChanger;

  // The menu's music source; the audio layer plays it at this volume.
  float audioSourceVolume = 1;

  void SetVolume();
  void OnToggle(bool on, const StateData& state) override;

 protected:
  void OnAwake() override;
  void OnStart() override { Widget::OnStart(); }

 private:
  void OnSfx(float v);
  void OnMusic(float v);
  void OnMaster(float v);
  void Logout();
};
