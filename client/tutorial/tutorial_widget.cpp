#include "client/tutorial/tutorial_widget.h"

#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/services/player_settings.h"

void TutorialWidget::OnAwake() {
  if (auto* b = _skipButton.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = _acceptButton.Get()) b->onClick.AddListener([this] { Close(); });
}

void TutorialWidget::Close() {
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Tutorial, {});
  if (PlayerSettings::LoginCount() == 1 && startPlayWithFriendsTutorial) startPlayWithFriendsTutorial();
}
