/*
 * Turns the offer's two buttons into one path, Answer, which closes the widget and then tells the
 * tutorial manager the choice.
 */
#include "client/tutorial/tutorial_widget.h"

#include <string>

#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

void TutorialWidget::OnAwake() {
  if (auto* b = _skipButton.Get()) b->onClick.AddListener([this] { Answer(false); });
  if (auto* b = _acceptButton.Get()) b->onClick.AddListener([this] { Answer(true); });
}

TutorialManager* TutorialWidget::Manager() const {
  // The manager bound in the layout wins; the existing one is the fallback when that ref yields
  // nothing.
  if (TutorialManager* m = _tutorialManager.Get()) return m;
  return TutorialManager::Existing();
}

void TutorialWidget::CloseWidget() {
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Tutorial, {});
  dflog::Error("playing flow tutorial, count: " + std::to_string(PlayerSettings::LoginCount()));
}

void TutorialWidget::Answer(bool accepted) {
  CloseWidget();
  TutorialManager* manager = Manager();
  if (!manager) return;
  // Skip passes the tour by; only an accept starts one.
  manager->TriggerEvent(accepted ? "accept" : "skip");
  // With a login count of 1 an accept sends the event and also triggers Pwf; with a count of 2 it
  // sends only the event.
  if (accepted && PlayerSettings::LoginCount() == 1) manager->TriggerTutorial(TutorialManager::Tutorial::Pwf);
}
