/*
 * Turns a WinLossPageData into the result page and routes its two buttons. OnToggle first decides
 * by match kind whether prizes and the rematch button appear, then fills both sides for a
 * first-player win, a second-player win or a draw. Only after that does it clear the last match
 * and enter RESULT. The buttons leave their choice in the game manager's rematch flag before they
 * change the state.
 */
#include "client/match_play/win_loss_page.h"

#include <stdexcept>

#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

namespace {

// These helpers skip a null target, so a page laid out without some of its parts still shows the
// rest.
void SetActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetText(engine::ui::Text* t, const std::string& text) {
  if (t) t->SetText(text);
}
// Prizes are switched on and off through the label's parent, which takes anything placed beside
// the label with it.
engine::GameObject* ParentOf(engine::ui::Text* t) { return t ? t->Owner().Parent() : nullptr; }
// A side's reason line, shown only with words in it.
void ShowReason(WinLossOnlinePage::Player& side, const std::string& reason) {
  engine::ui::Text* t = side.DisconnectReason.Get();
  if (!t) return;
  t->SetText(reason);
  t->Owner().SetActive(!reason.empty());
}

// A whole prize loses its decimals: 5 gives "5", while 2.5 gives "2.500000", as to_string writes
// six places.
std::string PrizeText(float prize) {
  const long long whole = static_cast<long long>(prize);
  return static_cast<float>(whole) == prize ? std::to_string(whole) : std::to_string(prize);
}

}  // namespace

void WinLossOnlinePage::OnAwake() {
  if (auto* b = __homeButton.Get()) b->onClick.AddListener([this] { UIListener_OnHomeButtonClick(); });
  if (auto* b = __rematchButton.Get()) b->onClick.AddListener([this] { UIListener_OnRematchButtonClick(); });
  ShowMatchKind();
}

// The page wakes with the match scene, before a local match has set its type:
// prizes and the rematch are decided again when the result is shown.
void WinLossOnlinePage::ShowMatchKind() {
  const GameData& game = GameManager::Instance()->recentMatch.gameData;
  showPrizes_ = game.matchType == MatchType::oneononeBet || game.matchType == MatchType::pwf;
  // More than one leg must remain, so a count of 1 already hides the button.
  if (auto* b = __rematchButton.Get()) b->Owner().SetActive(game.matchRecord.remaining > 1);
  SetActive(ParentOf(__player1.PrizeText.Get()), showPrizes_);
  SetActive(ParentOf(__player2.PrizeText.Get()), showPrizes_);
}

WinLossOnlinePage::Player& WinLossOnlinePage::GetPlayer(int player) {
  if (player == 0) return __player1;
  if (player == 1) return __player2;
  throw std::invalid_argument("player");
}

void WinLossOnlinePage::SetScore(int p1, int p2) { SetText(__scoreText.Get(), std::to_string(p1) + "-" + std::to_string(p2)); }

// The line depends on the sum, so 4 and 3 show "(4-3)" under the localized title, while 0 and 0
// empty it.
void WinLossOnlinePage::SetAdditionalScore(int p1, int p2) {
  SetText(__additionalScoreText.Get(),
          p1 + p2 > 0 ? Localize("Match.Result.Penalties") + "\n(" + std::to_string(p1) + "-" + std::to_string(p2) + ")" : std::string());
}

void WinLossOnlinePage::SetMessage(const std::string& message) { SetText(__messageText.Get(), message); }

void WinLossOnlinePage::ShowRematchDeclineText(bool show) {
  if (auto* t = __rematchDeclineText.Get()) t->Owner().SetActive(show);
}

void WinLossOnlinePage::SetConfetti(bool p1, bool p2) {
  SetActive(__player1.ConfettiGroup.Get(), p1);
  SetActive(__player2.ConfettiGroup.Get(), p2);
}

void WinLossOnlinePage::ShowWinnerLossMessage(const WinLossPageData& data) {
  // The page speaks for the player here; with both players on this phone, for the winner.
  const bool bothHere = data.PlayerData1.IsLocal && data.PlayerData2.IsLocal;
  // With both players local, a draw falls to the first line. With neither local, the second
  // player's message is used.
  const PlayerWinLossData& speaker = bothHere ? (data.PlayerData2.IsWinner ? data.PlayerData2 : data.PlayerData1)
                                              : (data.PlayerData1.IsLocal ? data.PlayerData1 : data.PlayerData2);
  const std::string& message = speaker.Message;
  dflog::Info("result message: " + message);
  SetMessage(message);
}

// The winner flag drives the smoke, the badge and the prize, while the character follows the
// line's own IsWinner. The two differ in a draw, where the caller passes true for the first side.
// A loser's prize reads 0 whatever the line holds.
void WinLossOnlinePage::ShowSide(Player& view, const PlayerWinLossData& line, bool winner, const std::string& currency) {
  SetActive(view.GreenSmoke.Get(), winner);
  SetActive(view.RedSmoke.Get(), !winner);
  SetText(view.UsernameText.Get(), line.UserName);
  SetActive(view.WinnerImage.Get(), winner);
  // The player's own outcome: in a draw neither celebrates.
  if (auto* character = view.Character.Get()) character->Show(line.IsWinner);
  SetText(view.PrizeText.Get(), showPrizes_ ? (winner ? PrizeText(line.Prize) + " " : "0 ") + currency : std::string());
}

void WinLossOnlinePage::OnToggle(bool on, const StateData& state) {
  if (!on) {
    dflog::Info("result page hidden");
    SetConfetti(false, false);
    return;
  }
  UI_Manager* ui = UI_Manager::Instance();
  if (ui) ui->RemoveWidget(Widget_ID::ConfirmExitGame, {});
  // A state of another type ends here, before the last match is cleared or RESULT is entered.
  const auto* data = std::any_cast<WinLossPageData>(&state);
  if (!data) {
    dflog::Error("the result page was shown without a result");
    return;
  }
  // Has to run before ShowSide, which reads showPrizes_ to choose between a prize and an empty
  // text.
  ShowMatchKind();
  SetScore(data->PlayerData1.Score, data->PlayerData2.Score);
  if (data->ExtraGameplay) SetAdditionalScore(data->PlayerData1.ExtraScore, data->PlayerData2.ExtraScore);
  else SetText(__additionalScoreText.Get(), "");
  GameManager* gm = GameManager::Instance();
  std::string currency;
  // No card chose a coin for a match shown after a restart: the wallet's own currency then.
  if (gm->currency == "wallet" || gm->currency.empty()) {
    // Without player data the currency stays empty and the prize is a bare number.
    if (const PlayerData* player = MainUser::GetPlayerData()) currency = player->userCurrency;
  } else {
    // Rich text that names a sprite, so the coin is drawn as an icon within the prize label.
    currency = "<sprite name=\"" + gm->currency + "\">";
  }
  const bool draw = data->Draw();
  if (data->PlayerData1.IsWinner) {
    ShowSide(__player1, data->PlayerData1, true, currency);
    ShowSide(__player2, data->PlayerData2, false, currency);
    SetConfetti(true, false);
    // The reason belongs under the loser. The winner's line is emptied as well, since the page may
    // still hold the words of an earlier result.
    ShowReason(__player2, data->DisconnectReason);
    ShowReason(__player1, "");
    ShowWinnerLossMessage(*data);
  } else if (data->PlayerData2.IsWinner) {
    ShowSide(__player1, data->PlayerData1, false, currency);
    ShowSide(__player2, data->PlayerData2, true, currency);
    SetConfetti(false, true);
    ShowReason(__player1, data->DisconnectReason);
    ShowReason(__player2, "");
    ShowWinnerLossMessage(*data);
  } else {
    // ShowSide knows only winner and loser, so a draw fills the names and characters through it
    // and then takes back the badge, the smoke and the prizes.
    ShowSide(__player1, data->PlayerData1, true, currency);
    ShowSide(__player2, data->PlayerData2, false, currency);
    SetActive(__player1.WinnerImage.Get(), false);
    // A draw has no winner's smoke on one side and loser's on the other.
    for (Player* side : {&__player1, &__player2}) {
      SetActive(side->GreenSmoke.Get(), false);
      SetActive(side->RedSmoke.Get(), false);
    }
    SetConfetti(false, false);
    SetText(__player1.PrizeText.Get(), "");
    SetText(__player2.PrizeText.Get(), "");
    // A draw's reason (the time ran out) is the match's: under both.
    ShowReason(__player1, data->DisconnectReason);
    ShowReason(__player2, data->DisconnectReason);
    SetMessage("");  // the draw sign speaks; no earlier result's words stay
  }
  SetActive(DrawObject.Get(), draw);
  ShowRematchDeclineText(false);
  // Stays behind every step above that reads the recent match or the chosen currency.
  gm->ClearLastMatch();
  GameStates::SetCurrent_State_TO(GAME_STATE::RESULT);
}

void WinLossOnlinePage::UIListener_OnHomeButtonClick() {
  SetConfetti(false, false);
  UI_Manager* ui = UI_Manager::Instance();
  if (ui) ui->AddWidget(Widget_ID::LoadingOverlay, {});
  GameManager* gm = GameManager::Instance();
  // Written on the way home too, so a rematch asked for earlier does not carry over.
  gm->rematch = false;
  dflog::Info("home from the result in state " + std::to_string(static_cast<int>(GameStates::currentState)));
  // This state goes straight to scene 0 and skips the choice of state below.
  if (GameStates::currentState == GAME_STATE::TAVRINLOGIN) {
    GameManager::LoadScene(0, true);
    return;
  }
  // With the menu page already present, its state can be entered directly; otherwise the match is
  // left through GAMEOVER, as the rematch does.
  const bool menuHere = ui && ui->GetPage(Page_ID::MainMenu) != nullptr;
  GameStates::SetCurrent_State_TO(menuHere ? GAME_STATE::MAIN_MENU : GAME_STATE::GAMEOVER);
}

void WinLossOnlinePage::UIListener_OnRematchButtonClick() {
  SetConfetti(false, false);
  // Set before the state changes, so code that reacts to GAMEOVER already sees the request.
  GameManager::Instance()->rematch = true;
  GameStates::SetCurrent_State_TO(GAME_STATE::GAMEOVER);
}
