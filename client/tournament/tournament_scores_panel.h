#pragma once
// The standings of one phase of a tournament, for one group at a time when the
// phase has groups: the parties that go on to the next phase first, the others under
// the knock-out line ("Top 2 teams move to next phase"). Pages of 100 scores are
// loaded until a page comes back short; a failed page is asked again every 5 s while
// the panel is open. Opened from the hub's Standings button; Close hides it.

#include <cstdint>
#include <string>
#include <vector>

#include "client/tournament/group_list.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/tournaments/tournament_records.h"

struct TournamentScoreEntry {
  bool isFinished = false;
  tournaments::Score score;
};

class TournamentScoreRow : public GroupListRow<TournamentScoreEntry> {
 public:
  engine::Ref<engine::ui::Text> place, party, points, matchWins, matchLoses, gameWins, gameLoses, stat1Sum, stat2Sum, loseWeight, rounds;
  engine::Ref<engine::GameObject> finishIndicator;

 protected:
  void OnInitializeItem(const TournamentScoreEntry& entry) override;
};

struct TournamentGroupButtonEntry {
  int groupId = 0;
  bool isSelected = false, isLastGroup = false;
};

// A selector button of a group (or, with its word "Round", of a round).
class TournamentGroupButtonRow : public GroupListRow<TournamentGroupButtonEntry> {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> label;
  std::string word = "Group", namePrefix = "ScoresGroup";
  std::function<void(int)> onSelect;

 protected:
  void Awake() override;
  void OnInitializeItem(const TournamentGroupButtonEntry& entry) override;
};

class TournamentScoresPanel : public engine::Component {
 public:
  static constexpr int kPerPage = 100;
  static constexpr double kRetrySeconds = 5;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> title, loadingStatus, knockoutLineText;
  engine::Ref<engine::GameObject> content, loadingIndicator, knockoutLine, groupButtons, leaderboard, knockedOut;
  std::string rowTemplate = "TournamentScoreRow", groupButtonTemplate = "TournamentGroupButton";

  void OpenScores(std::int64_t tournamentId, int phaseId);
  void SelectGroup(int groupId);
  void CloseScores();
  int GroupId() const { return groupId_; }
  const std::vector<TournamentScoreEntry>& Entries() const { return entries_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetGroupButtons();
  void StartLoad();
  void RequestPage();
  void Finish();
  const tournaments::Tournament* FindTournament() const;

  std::int64_t tournamentId_ = 0;
  int phaseId_ = 0, groupId_ = 0, page_ = 0;
  int load_ = 0;            // names the load under way: answers of an older one are dropped
  double retryIn_ = -1;     // seconds to the next try of a failed page; < 0: none due
  std::vector<TournamentScoreEntry> entries_;
  GroupList<TournamentScoreEntry, TournamentScoreRow> top_, out_;
  GroupList<TournamentGroupButtonEntry, TournamentGroupButtonRow> buttons_;
};
