/*
 * Shows one page of game history in a panel, with a line of rated-game counts per opponent below
 * it. Opening the panel or pressing a paging button goes through Load, which blanks the texts,
 * locks paging and asks GameHistoryManager for the page. Show then fills the texts and unlocks the
 * paging buttons that still lead somewhere. The page and limit fields drive both the request and
 * the line numbers.
 */
#include "client/lobby_pages/game_history_view.h"

#include "client/lobby_pages/game_history_manager.h"
#include "client/services/player_settings.h"
#include "platform/engine/game_object.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

// The match status is printed only while no winner is named. With localId "ann", a winner "ann"
// gives WIN, "bob" gives LOSE, and an empty winner leaves the status as it came.
std::string GameHistoryView::Line(int number, const GameHistoryData& entry, const std::string& localId) {
  std::string outcome = entry.matchStatus;
  // A settled draw names "DRAW" as its winner: it is no loss.
  if (entry.winnerName == "DRAW") outcome = "DRAW";
  else if (!entry.winnerName.empty()) outcome = entry.winnerName == localId ? "WIN" : "LOSE";
  return std::to_string(number) + " | " + entry.playerOneUserName + " VS " + entry.playerTwoUserName + "  " +
         entry.playerOneGoal + ":" + entry.playerTwoGoal + " (" + outcome + ")";
}

// Numbers run on from firstNumber, with a line break between entries but none at the end. An empty
// page gives the localized "no games" text instead.
std::string GameHistoryView::Lines(const GameHistory& history, int firstNumber, const std::string& localId) {
  std::string text;
  int number = firstNumber;
  for (const GameHistoryData& entry : history.data) text += (text.empty() ? "" : "\n") + Line(number++, entry, localId);
  return text.empty() ? Localize(kEmpty) : text;
}

void GameHistoryView::Start() {
  if (!_openButton) _openButton = GetComponent<engine::ui::Button>();
  if (auto* p = _panel.Get()) p->SetActive(false);
  if (auto* b = _openButton.Get()) b->onClick.AddListener([this] { Open(); });
  if (auto* b = _closeButton.Get())
    b->onClick.AddListener([this] {
      if (auto* p = _panel.Get()) p->SetActive(false);
    });
  if (auto* b = _nextButton.Get()) b->onClick.AddListener([this] { Load(page + 1); });
  if (auto* b = _previousButton.Get()) b->onClick.AddListener([this] { Load(page - 1); });
}

void GameHistoryView::Open() {
  if (auto* p = _panel.Get()) p->SetActive(true);
  Load(0);
}

// A negative page is ignored, so stepping back from page 0 does nothing. Both paging buttons stay
// locked until Show runs, which keeps a second press from starting another request meanwhile.
void GameHistoryView::Load(int pageId) {
  if (pageId < 0) return;
  page = pageId;
  if (auto* t = _listText.Get()) t->SetText(Localize(kLoading));
  if (auto* t = _countsText.Get()) t->SetText("");
  for (auto* b : {_nextButton.Get(), _previousButton.Get()})
    if (b) b->SetInteractable(false);
  // The answer may come after this view is gone, so the callbacks hold a Ref and test it instead
  // of capturing this.
  engine::Ref<GameHistoryView> self(this);
  GameHistoryManager::Instance()->GetGameHistoryByPage(
      gameId, page, limit,
      [self](const GameHistory& history) {
        if (auto* me = self.Get()) me->Show(history);
      },
      [self](const std::string& reason) {
        if (auto* me = self.Get(); me && me->_listText) me->_listText->SetText(FormatText(Localize("Ui.HistoryNotLoaded"), {reason}));
      });
}

void GameHistoryView::Show(const GameHistory& history) {
  count_ = history.count;
  if (auto* t = _listText.Get()) t->SetText(Lines(history, page * limit + 1, PlayerSettings::LocalPlayerID()));
  std::string counts;
  for (const auto& [name, n] : GameHistoryManager::Instance()->MatchRecords())
    counts += (counts.empty() ? "" : ", ") + name + " " + std::to_string(n);
  if (auto* t = _countsText.Get()) t->SetText(counts.empty() ? "" : FormatText(Localize("Ui.RatedGamesAgainst"), {counts}));
  // With 25 games and a limit of 10, page 1 allows another page (20 < 25) and page 2 does not (30
  // < 25). The wider type keeps the product from overflowing int.
  if (auto* b = _nextButton.Get()) b->SetInteractable(static_cast<long long>(limit) * (page + 1) < count_);
  if (auto* b = _previousButton.Get()) b->SetInteractable(page > 0);
}
