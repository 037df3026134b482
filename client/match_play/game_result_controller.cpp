/*
 * Asks the API for one match's settled record and turns the answer into a repeat request, an
 * information box or the result page. A request remembers its match and table, so that Update can
 * ask again once the wait set by an "active" answer has run out. Both outcomes go through
 * OnCompleteGetMatchResult first. Failures, and requests that cannot be sent, end in
 * OnFailedGetData, which forgets the last match.
 */
#include "client/match_play/game_result_controller.h"

#include <charconv>

#include "client/api/api_manager.h"
#include "client/match/game_manager.h"
#include "client/match_play/match_texts.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/confirm_exit_widget.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// The whole text must be a number: "3" gives 3, while "", "3a" and a value too large for int give
// 0.
int Goals(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The inRoom callback may be unset, and calling an empty std::function throws, so it is tested
// first; unset counts as not in a room.
bool InMatchRoom() {
  const ConfirmExitWidget::Session& session = ConfirmExitWidget::session();
  return session.inRoom && session.inRoom();
}

void ShowInformation(const std::string& title, const std::string& content, std::function<void()> ok) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  InformationWidget::Info info;
  info.title = title;
  info.content = content;
  info.onClickOk = std::move(ok);
  ui->AddWidget(Widget_ID::Information, info);
}

}  // namespace

// Any status not named here, an empty one included, reads as Finished and leads to the result
// page.
SettledStatus SettledStatusOf(const APIResponse::RecentMatch& match) {
  // The local game backend keeps a match being played as "pending".
  if (match.matchStatus == "active" || match.matchStatus == "pending") return SettledStatus::Active;
  if (match.matchStatus == "invalid") return SettledStatus::Invalid;
  return SettledStatus::Finished;
}

std::string WinLossMessage(bool winner, bool spectating) {
  if (spectating) return Localize("Match.Result.Over");
  return Localize(winner ? "Match.Result.Won" : "Match.Result.Lost");
}

WinLossPageData PageFromSettledMatch(const APIResponse::RecentMatch& match, const std::string& localPlayerId,
                                     bool spectating, bool passAndPlay) {
  WinLossPageData page;
  const auto line = [&](PlayerWinLossData& out, const std::string& name, const std::string& goals, float amount) {
    out.Score = Goals(goals);
    out.UserName = name;
    // Winners are matched by name; the empty check keeps a record without a winner from crowning a
    // player whose name is empty too.
    out.IsWinner = !match.winnerName.empty() && match.winnerName == name;
    out.Message = WinLossMessage(out.IsWinner, spectating);
    out.IsLocal = localPlayerId == name;
    // Pass-and-play shows no prize, whatever amount the record holds.
    out.Prize = passAndPlay ? 0 : amount;
  };
  line(page.PlayerData1, match.playerOneUserName, match.playerOneGoal, static_cast<float>(match.playerOneAmount));
  line(page.PlayerData2, match.playerTwoUserName, match.playerTwoGoal, match.playerTwoAmount);
  page.ExtraGameplay = false;
  // How the server's own replay says the match ended, under the loser.
  page.DisconnectReason = match_texts::EndReasonTextNamed(match.reason);
  return page;
}

void GameResultController::GetLastPlayedMatchDetails() {
  const GameManager* gm = GameManager::Instance();
  GetLastPlayedMatchDetails(gm->recentMatch.matchId, gm->recentMatch.gameData.gameID);
}

void GameResultController::GetLastPlayedMatchDetails(const std::string& matchID, const std::string& tableId) {
  // The tries are refilled only for the first request or another match, so Update's repeats use up
  // one budget. With _settleTries = 2, two "active" answers each lead to a repeat and the third is
  // shown to the player.
  if (asked_ == 0 || matchID != matchId_) settleLeft_ = _settleTries;
  matchId_ = matchID;
  tableId_ = tableId;
  // Drops a repeat still waiting, so a request made by hand is not followed by the old
  // countdown's.
  askAgainIn_ = -1;
  ++asked_;
  dflog::Info("asking the server for match " + matchID + " of table " + tableId);
  APIManager* api = APIManager::Instance();
  // Without an API or a match id the failure is reported before this call returns, so
  // OnCompleteGetMatchResult can run inside it.
  if (!api || matchID.empty()) {
    OnFailedGetData(matchID.empty() ? Localize("Match.NoMatchToAsk") : Localize("Ui.NoGameServer"));
    return;
  }
  // The answer comes later, when this component may be gone: the callbacks hold a Ref and do
  // nothing if it no longer yields the controller.
  engine::Ref<GameResultController> self(this);
  api->GetLastPlayedMatchDetails(
      matchID, tableId,
      [self](const APIResponse::RecentMatch& answer) {
        if (auto* c = self.Get()) c->On_GetLastPlayedMatchDetails(answer);
      },
      [self](const std::string& why) {
        if (auto* c = self.Get()) c->OnFailedGetData(why);
      });
}

void GameResultController::On_GetLastPlayedMatchDetails(const APIResponse::RecentMatch& answer) {
  // Runs for every answer, so a listener hears true again for each repeat while the match is still
  // "active".
  if (OnCompleteGetMatchResult) OnCompleteGetMatchResult(true);
  UI_Manager* ui = UI_Manager::Instance();
  if (ui) ui->RemoveWidget(Widget_ID::NoInternetPopUp, {});
  dflog::Info("last match: status " + answer.matchStatus + ", winner " + answer.winnerName);
  GameManager* gm = GameManager::Instance();
  const bool spectating = gm->recentMatch.isSpectating;
  const bool passAndPlay = gm->recentMatch.gameData.matchType == MatchType::passandplay;
  gm->IsMatchActive();
  switch (SettledStatusOf(answer)) {
    case SettledStatus::Active:
      // Nothing on screen changes on this path; the player sees the "active" box only when no
      // tries are left.
      if (settleLeft_ > 0) {
        // The server settles it from the room's inputs; its answer follows shortly.
        --settleLeft_;
        askAgainIn_ = _retryInterval;
        return;
      }
      ShowInformation(Localize("Match.Active"), Localize(InMatchRoom() ? "Match.ContinueGame" : "Match.CheckOnPortal"),
                      [this] { OnGetMatchDetailClick(); });
      return;
    case SettledStatus::Invalid: {
      const bool canceled = GameStates::currentState == GAME_STATE::CANCELMATCH;
      gm->ClearLastMatch();
      ShowInformation(Localize("Match.Canceled"), Localize(canceled ? "Match.CanceledBetUnused" : "Match.InvalidBetUnused"),
                      [this] { OnGetMatchDetailClick(); });
      return;
    }
    case SettledStatus::Finished:
      break;
  }
  const WinLossPageData page = PageFromSettledMatch(answer, PlayerSettings::LocalPlayerID(), spectating, passAndPlay);
  if (ui) {
    ui->GoToPage(Page_ID::WinLossScreen, page);
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  }
}

// A failed request is not repeated: askAgainIn_ was set to -1 when it was sent, so Update stays
// idle.
void GameResultController::OnFailedGetData(const std::string& reason) {
  if (OnCompleteGetMatchResult) OnCompleteGetMatchResult(false);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  dflog::Error("Failed Get Last Match Details, Reason: " + reason);
  GameManager::Instance()->ClearLastMatch();
}

// OK leads to the main menu state from either scene, but the last match is forgotten only when
// already in the main menu; in any other scene it does nothing.
void GameResultController::OnGetMatchDetailClick() {
  GameManager* gm = GameManager::Instance();
  if (gm->activeScene == GameManager::ActiveScene::MainMenu) {
    gm->ClearLastMatch();
    GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  } else if (gm->activeScene == GameManager::ActiveScene::InGameScene) {
    GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  }
}

void GameResultController::Update() {
  // Negative means no repeat is due. A wait of 3 counts down by frame time and fires on the frame
  // that takes it below zero; the request then sets it back to -1, so each wait sends one.
  if (askAgainIn_ < 0) return;
  askAgainIn_ -= engine::Time::DeltaTime();
  if (askAgainIn_ < 0) GetLastPlayedMatchDetails(matchId_, tableId_);
}
