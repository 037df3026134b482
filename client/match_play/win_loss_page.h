#pragma once
// The result page ("WinLossScreen"): both players' names, the score, the
// penalties line when there were penalties, the winner's smoke, badge and
// confetti (none for a draw, which shows its own sign), the prizes of paid
// matches only and the local player's message; Home goes back to the menus and
// Rematch asks for the next leg where one remains.

#include "client/animation/animation_widgets.h"
#include "client/match_play/win_loss_data.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class WinLossOnlinePage : public Page {
 public:
  struct Player {
    engine::Ref<engine::GameObject> RedSmoke, GreenSmoke, ConfettiGroup, WinnerImage;
    engine::Ref<engine::ui::Text> UsernameText, PrizeText, DisconnectReason;
    engine::Ref<WinLoseAnimationController> Character;  // celebrates or hangs its head
  };
  Player __player1, __player2;
  engine::Ref<engine::ui::Text> __scoreText, __additionalScoreText, __messageText, __rematchDeclineText;
  engine::Ref<engine::ui::Button> __homeButton, __rematchButton;
  engine::Ref<engine::GameObject> DrawObject;

  // 0 the first player's view, 1 the second's; std::invalid_argument naming "player" otherwise.
  Player& GetPlayer(int player);
  void SetScore(int p1Score, int p2Score);
  void SetAdditionalScore(int p1Score, int p2Score);
  void SetMessage(const std::string& message);
  void ShowRematchDeclineText(bool show);
  void SetConfetti(bool p1, bool p2);
  void ShowWinnerLossMessage(const WinLossPageData& data);
  void UIListener_OnHomeButtonClick();
  void UIListener_OnRematchButtonClick();

  void OnToggle(bool on, const StateData& state) override;
  bool ShowsPrizes() const { return showPrizes_; }

 protected:
  void OnAwake() override;

 private:
  void ShowMatchKind();
  void ShowSide(Player& view, const PlayerWinLossData& line, bool winner, const std::string& currency);
  bool showPrizes_ = false;
};
