#pragma once
// One tournament match in a pop-up panel: its title with the best-of count and how
// far it is, its teams with the players' figures, the games played so far (both loaded
// when the panel opens) and a join button while the match is not over. The hub's match list opens it; the join
// button hands the match to the hub (which plays it when it is the player's own).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/tournament/group_list.h"
#include "client/tournament/match_rows.h"
#include "platform/engine/component.h"

class TournamentMatchDetailPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> closeButton, joinMatchButton;
  engine::Ref<engine::ui::Text> matchTitle, gameSessionStatus;
  engine::Ref<engine::GameObject> matchTeamList, gameSessionList, gameSessionLoadingIndicator, adminContainer;
  std::function<void(std::int64_t tournamentId, const tournaments::Match&)> onJoinTournamentMatch;

  void ShowMatchDetail(std::int64_t tournamentId, const tournaments::Match& match);
  void CloseMatchDetail();
  void JoinMatch();
  void BindData();
  const std::optional<tournaments::Match>& Shown() const { return match_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::int64_t tournamentId_ = 0;
  std::optional<tournaments::Match> match_;
  std::vector<MatchStats> stats_;
  int load_ = 0;
  GroupList<TournamentTeamEntry, TournamentTeamRow> teams_;
  GroupList<TournamentGameEntry, TournamentGameRow> games_;
};

// The matches of the tournament's current phase as match rows (with the players'
// figures once the game server's statistics come); a row opens its detail.
class TournamentMatchesPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> title, emptyText;
  engine::Ref<engine::GameObject> matchList;
  engine::Ref<TournamentMatchDetailPanel> detail;

  void Open(const tournaments::Tournament& t, const std::vector<tournaments::Match>& matches);
  void Close();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Fill();
  GroupList<TournamentMatchEntry, TournamentMatchRow> rows_;
  std::vector<TournamentMatchEntry> entries_;
  int load_ = 0;
};

// Fills a list of match rows; each row opens its match in `detail`.
void FillMatchRows(GroupList<TournamentMatchEntry, TournamentMatchRow>& rows, const std::vector<TournamentMatchEntry>& entries,
                   engine::Ref<TournamentMatchDetailPanel> detail);
