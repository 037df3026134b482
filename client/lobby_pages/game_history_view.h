#pragma once
// The game history on the player's profile: a page of recent games, one line each
// ("1 | ann VS bob  3:1 (WIN)"), and the rated games against each opponent.

#include <string>

#include "client/match/match_answers.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class GameHistoryView : public engine::Component {
 public:
  static constexpr const char* kEmpty = "Ui.NoGamesPlayedYet";
  static constexpr const char* kLoading = "Ui.LoadingGameHistory";

  engine::Ref<engine::ui::Button> _openButton, _closeButton, _nextButton, _previousButton;
  engine::Ref<engine::GameObject> _panel;
  engine::Ref<engine::ui::Text> _listText, _countsText;
  std::string gameId;  // empty: every offer
  int limit = 10;
  int page = 0;

  // "{n} | {p1} VS {p2}  {g1}:{g2} ({WIN|LOSE|status})"
  static std::string Line(int number, const GameHistoryData& entry, const std::string& localId);
  static std::string Lines(const GameHistory& history, int firstNumber, const std::string& localId);

  void Open();
  void Load(int pageId);

 protected:
  void Start() override;

 private:
  void Show(const GameHistory& history);
  int count_ = 0;
};
