/*
 * Turns a click into a local match: the opponent is noted and the recent match cleared, then the
 * bot's menu opens or the players go to choose formations, and applying those loads the match
 * scene.
 */
#include "client/menus/play_local_match_button.h"

#include "client/match/game_manager.h"
#include "client/match_play/formation_widget.h"
#include "client/menus/vs_ai_menu_widget.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"

void PlayLocalMatchButton::Awake() {
  if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.AddListener([this] { Play(); });
}

void PlayLocalMatchButton::Play() {
  // Kept outside this component, so the choice survives the change of scene.
  LocalMatch::NextOpponent = opponent;
  GameManager* gm = GameManager::Instance();
  if (opponent == LocalOpponent::Bot) {
    gm->recentMatch = {};
    if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::VsAIMenu, {});
    return;
  }
  gm->recentMatch = {};
  // Must follow the reset above, which would wipe it.
  gm->recentMatch.gameData.matchType = MatchType::passandplay;
  FormationWidget::onApplyFormationLocalPlayers().AddListener([] { GameManager::LoadScene(VsAIMenuWidget::kBotMatchScene, true); });
  GameStates::SetCurrent_State_TO(GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE);
}
