#pragma once
// An arena or round-robin phase one round at a time: round buttons ("Round 1" ..., the
// chosen one marked), the round's matches as match rows with the players' figures, for
// the player's group in a round robin (all groups in an arena). The round's matches
// come in pages of 100; a failed page is asked again every 5 s while the panel is open.
// A match row opens the match's detail.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/tournament/match_pager.h"
#include "client/tournament/tournament_match_detail.h"
#include "client/tournament/tournament_scores_panel.h"

class TournamentRoundsPanel : public engine::Component {
 public:
  static constexpr double kRetrySeconds = 5;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> title, loadingStatus, emptyText;
  engine::Ref<engine::GameObject> content, loadingIndicator, roundButtons, matchList;
  engine::Ref<TournamentMatchDetailPanel> detail;

  // The player's group of a round robin, or `groupId` when one is given.
  void OpenRounds(std::int64_t tournamentId, int phaseId, std::optional<int> groupId = std::nullopt);
  void SelectRound(int roundId);
  void CloseRounds();
  int RoundId() const { return roundId_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetRoundButtons();
  void StartLoad();
  void RequestPage();
  void Fill(const std::vector<MatchRecord>& records);
  const tournaments::Tournament* FindTournament() const;

  std::int64_t tournamentId_ = 0;
  int phaseId_ = 0, roundId_ = 1, groupId_ = 0;
  int load_ = 0;         // names the load under way: answers of an older one are dropped
  double retryIn_ = -1;  // seconds to the next try of a failed page; < 0: none due
  std::optional<MatchPager> pager_;
  std::vector<TournamentMatchEntry> entries_;
  GroupList<TournamentGroupButtonEntry, TournamentGroupButtonRow> buttons_;
  GroupList<TournamentMatchEntry, TournamentMatchRow> rows_;
};
