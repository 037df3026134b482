/*
 * Wires the menu's buttons when the widget wakes: Play loads the bot match scene, Back removes
 * this menu, and the formation button adds the formation widget. Unset buttons are skipped.
 */
#include "client/ui/vs_ai_menu_widget.h"

#include "client/match/game_manager.h"
#include "client/services/ui_manager.h"

void VsAIMenuWidget::OnAwake() {
  if (auto* b = _playButton.Get()) b->onClick.AddListener([] { GameManager::LoadScene(kBotMatchScene, true); });
  if (auto* b = _backButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::VsAIMenu, {});
    });
  if (auto* b = _formationButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Formation, {});
    });
}
