#pragma once
// The play-against-the-bot menu: game-mode and stadium selectors (which select
// nothing yet), Play (the bot match scene), Back, and the formation picker.

#include "client/ui/selector_field.h"
#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class VsAIMenuWidget : public Widget {
 public:
  static constexpr int kBotMatchScene = 2;

  engine::Ref<SelectorField> _gameModeSelector;
  engine::Ref<SelectorField> _stadiumSelector;
  engine::Ref<engine::ui::Button> _playButton;
  engine::Ref<engine::ui::Button> _backButton;
  engine::Ref<engine::ui::Button> _formationButton;

 protected:
  void OnAwake() override;
};
