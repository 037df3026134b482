/*
 * Counts down on screen while a search waits, first for an opponent and then for the match to
 * start, and gives the search up when time runs out. Entering the matchmaking state starts the
 * Watch routine; the cancel and main menu states stop it. The routine_ handle holds the running
 * countdown, with 0 for none, so a new search replaces the old countdown instead of running beside
 * it. Giving up sends the cancel through NetworkLinks and offers a way on in a pop-up.
 */
#include "client/lobby_pages/match_making_watcher.h"

#include "client/lobby_pages/match_making_page.h"
#include "client/lobby_pages/network_links.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "client/services/text_format.h"

namespace {

GAME_STATE State() { return GameStates::currentState; }

}  // namespace

void MatchMakingWatcher::Start() {
  // A page set beforehand is kept; otherwise the UI manager is asked for it. Without a page, Watch
  // ends at once and no countdown is shown.
  if (!_matchMaking)
    if (UI_Manager* ui = UI_Manager::Instance()) _matchMaking = ui->GetPage<MatchMakingPage>();
  GameStates::RegisterStates(GAME_STATE::MATCHMAKING, CurrentState(this, &MatchMakingWatcher::ShowNotification));
  GameStates::RegisterStates(GAME_STATE::CANCELMATCH, CurrentState(this, &MatchMakingWatcher::StopWatching));
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState(this, &MatchMakingWatcher::StopWatching));
}

// Takes back the same three pairs that Start registered, so that no state change reaches a
// destroyed watcher.
void MatchMakingWatcher::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::MATCHMAKING, CurrentState(this, &MatchMakingWatcher::ShowNotification));
  GameStates::UnregisterStates(GAME_STATE::CANCELMATCH, CurrentState(this, &MatchMakingWatcher::StopWatching));
  GameStates::UnregisterStates(GAME_STATE::MAIN_MENU, CurrentState(this, &MatchMakingWatcher::StopWatching));
}

void MatchMakingWatcher::ShowNotification() {
  // Shown afresh for each search, so that what hides it from a watcher (HideObJectWhenSpectator)
  // looks again at who this is.
  if (auto* t = timerText.Get()) {
    t->Owner().SetActive(false);
    t->Owner().SetActive(true);
  }
  GameManager* manager = GameManager::Existing();
  // League matches get no countdown from this watcher.
  if (manager && manager->recentMatch.gameData.matchType == MatchType::leagueGamePlay) return;
  StopWatching();
  routine_ = StartRoutine(Watch());
}

void MatchMakingWatcher::StopWatching() {
  // With no countdown running the handle is 0 and this does nothing, so it can be called
  // repeatedly.
  if (routine_) StopRoutine(routine_);
  routine_ = 0;
}

void MatchMakingWatcher::ShowLine(const std::string& key, int left) {
  if (auto* t = timerText.Get()) t->SetText(Localize(key) + " " + std::to_string(left));
}

engine::Routine MatchMakingWatcher::Watch() {
  MatchMakingPage* page = _matchMaking.Get();
  // OnProcessing is set when the page opens and cleared on a cancel or failure, so a countdown
  // runs only for a search the page is still handling.
  if (!page || !page->OnProcessing) {
    routine_ = 0;
    co_return;
  }
  for (int left = firstWaitTime; left > 0 && State() != GAME_STATE::MAIN_MENU;) {
    // The number drops before it is shown: a wait of 3 displays 2, 1 and 0, each for one second.
    // The second countdown works the same way.
    --left;
    ShowLine("Page.MatchMakingMenu.WaitingOpponent", left);
    if (State() == GAME_STATE::MATCHFOUND) break;
    co_await engine::WaitForSeconds(1);
  }
  if (State() == GAME_STATE::MATCHMAKING) {
    // One notice per wait: the cancel may have nothing to reach yet (no room), and
    // asking again every 20 seconds would only stack the same pop-up.
    routine_ = 0;
    OnMatchFailedHandler();
    co_return;
  }
  dflog::Info("state after waiting: " + std::string(GameStateName(State())));
  // Reached when the state has moved on from matchmaking. This wait ends early once the match
  // starts.
  for (int left = secondWaitTime; left > 0 && State() != GAME_STATE::MAIN_MENU;) {
    --left;
    ShowLine("Page.MatchMakingMenu.WaitingReferee", left);
    if (State() == GAME_STATE::STARTMATCH) break;
    co_await engine::WaitForSeconds(1);
  }
  // The handle is cleared before the failure handler, whose cancel can lead to StopWatching; that
  // call then finds no routine to stop while this one is still running.
  routine_ = 0;
  // The scene decides, not the state: if the match scene is not active by now, the match counts as
  // failed.
  if (engine::Runtime::Get().ActiveScene().Name() != "InGame") OnMatchFailedHandler();
}

void MatchMakingWatcher::OnMatchFailedHandler() {
  GameManager* manager = GameManager::Existing();
  const auto scene = manager ? manager->activeScene : GameManager::ActiveScene::MainMenu;
  dflog::Info("match failed in scene " + std::to_string(static_cast<int>(scene)) + " state " +
              std::string(GameStateName(State())));
  if (NetworkLinks::cancelMatch) NetworkLinks::cancelMatch();
  if (auto* page = _matchMaking.Get()) page->OnProcessing = false;
  // From a tournament or league the OK button loads scene 0; from elsewhere it leads back to
  // choosing an opponent. The message text follows the same choice.
  const bool hub = scene == GameManager::ActiveScene::Tournament || scene == GameManager::ActiveScene::League;
  InformationWidget::Info info{Localize(kCancelledTitle), Localize(hub ? kGoToHub : kChallengeAnother), {}, Localize("Ui.Ok"), {}};
  if (hub)
    info.onClickOk = [] { GameManager::LoadScene(0, true); };
  else
    info.onClickOk = [] { GameStates::SetCurrent_State_TO(GAME_STATE::CHOOSEOPPONENT); };
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// Writes the reason in place of the countdown and then ends the routine, so no later tick
// overwrites it.
void MatchMakingWatcher::Stop(const std::string& reason) {
  if (auto* t = timerText.Get()) t->SetText(FormatText(Localize("Ui.MatchStopped"), {reason}));
  StopWatching();
}
