#pragma once
// The result of a match two people played on one phone: the score, who won, and
// two roads on from it - Home back to the menus, or Play again: the same two people,
// formations and rules, at once in a fresh match.

#include <string>

#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class WinLossOfflineWidget : public Widget {
 public:
  engine::Ref<engine::ui::Text> __scoreText, __messageText;
  engine::Ref<engine::ui::Button> __homeButton, __playAgainButton;

  // What the widget is opened with.
  struct Result {
    int p1Score = 0, p2Score = 0;
    std::string message;
  };

  void SetScore(int p1Score, int p2Score);
  void SetMessage(const std::string& message);
  void UIListener_OnHomeButtonClick();
  void UIListener_OnPlayAgainButtonClick();

  void OnToggle(bool on, const StateData& state) override;

 protected:
  void OnAwake() override;
};
