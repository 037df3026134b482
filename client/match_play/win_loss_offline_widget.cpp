/*
 * Fills the result of a one-phone match when the widget opens and moves the game to its RESULT
 * state. Home clears the last match and ends in GAMEOVER, while Play again leaves that match in
 * place and reloads the match scene. Both put up the loading overlay first.
 */
#include "client/match_play/win_loss_offline_widget.h"

#include "client/match/game_manager.h"
#include "client/match_play/match_scene.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

void WinLossOfflineWidget::OnAwake() {
  if (auto* b = __homeButton.Get()) b->onClick.AddListener([this] { UIListener_OnHomeButtonClick(); });
  if (auto* b = __playAgainButton.Get()) b->onClick.AddListener([this] { UIListener_OnPlayAgainButtonClick(); });
}

void WinLossOfflineWidget::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  // The pointer form of any_cast gives null for a state of another type. The texts then stay as
  // they were, but the game still enters RESULT.
  if (const auto* result = std::any_cast<Result>(&state)) {
    SetScore(result->p1Score, result->p2Score);
    SetMessage(result->message);
  }
  GameStates::SetCurrent_State_TO(GAME_STATE::RESULT);
}

void WinLossOfflineWidget::SetScore(int p1, int p2) {
  if (auto* t = __scoreText.Get()) t->SetText(std::to_string(p1) + "-" + std::to_string(p2));
}

void WinLossOfflineWidget::SetMessage(const std::string& message) {
  if (auto* t = __messageText.Get()) t->SetText(message);
}

void WinLossOfflineWidget::UIListener_OnHomeButtonClick() {
  UI_Manager* ui = UI_Manager::Instance();
  if (ui) ui->AddWidget(Widget_ID::LoadingOverlay, {});
  // Cleared before the state changes, so whatever reacts to GAMEOVER finds it already done.
  GameManager::Instance()->ClearLastMatch();
  GameStates::SetCurrent_State_TO(GAME_STATE::GAMEOVER);
}

void WinLossOfflineWidget::UIListener_OnPlayAgainButtonClick() {
  // The match scene again: it starts the match of the recent match's type (one phone)
  // with the formations the two people chose before.
  dflog::Info("play again on this phone");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::LoadingOverlay, {});
  GameManager::LoadScene(kInGameSceneIndex, true);
}
