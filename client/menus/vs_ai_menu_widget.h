#pragma once
// The play-against-the-bot menu: the game-mode selector (the rules the match is
// played by), the stadium selector (where it is played), Play (the bot match
// scene, with what the two selectors show), Back, and the formation picker.

#include "client/services/widget.h"
#include "client/widgets/selector_field.h"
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

  // What the selectors now choose for the next local match.
  void ApplySelection() const;

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  void ShowModes();
};
