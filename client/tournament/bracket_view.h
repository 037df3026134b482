#pragma once
// A bracket phase drawn as a player reads one: the rounds side by side, each a column
// of match boxes (stage and progress over the two teams with the players' figures),
// every box level with the midpoint of the two that feed it and joined to them by a
// connector; rounds not played yet show their places as "TBD". Opened from the hub;
// a box opens the match's detail.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/match/match_answers.h"
#include "client/tournament/bracket_rules.h"
#include "client/tournament/group_list.h"
#include "client/tournament/match_rows.h"
#include "client/tournament/tournament_match_detail.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/rect_transform.h"

struct TournamentBracketMatchEntry {
  std::int64_t tournamentId = 0;
  tournament_rules::BracketPlace place;
  tournaments::Match match;  // id 0: a place whose match is not made yet
  int partySize = 1;
  std::vector<MatchStats> matchStats;
};

class TournamentBracketMatchRow : public GroupListRow<TournamentBracketMatchEntry> {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> matchTitle;
  engine::Ref<engine::GameObject> teams, matchConnector, matchStub;
  engine::Ref<engine::ui::RectTransform> matchConnectorRect, matchConnectorLineRect, matchListItemRect;
  std::string teamTemplate = "TournamentBracketTeamRow";
  std::function<void(const TournamentBracketMatchEntry&)> onShowDetail;

  // The match box's height, which the column's spacing is made of.
  float BoxHeight() const;

 protected:
  void Awake() override;
  void OnInitializeItem(const TournamentBracketMatchEntry& entry) override;
  void OnDisable() override;

 private:
  void SizeConnector(const TournamentBracketMatchEntry& entry);
  GroupList<TournamentTeamEntry, TournamentTeamRow> list_;
  bool attached_ = false;
  float lineBaseWidth_ = 0;
};

struct TournamentBracketRoundEntry {
  std::int64_t tournamentId = 0;
  tournaments::Phase phase;
  int rounds = 1, round = 1, groupId = 0, partySize = 1;
  std::vector<tournaments::Match> matches;  // the phase's matches
  std::vector<MatchRecord> matchRecords;    // the game server's figures of them
  std::function<void(const TournamentBracketMatchEntry&)> onShowDetail;
};

class TournamentBracketRoundRow : public GroupListRow<TournamentBracketRoundEntry> {
 public:
  engine::Ref<engine::GameObject> matchList;  // a vertical layout: its spacing and padding are set here
  std::string matchTemplate = "TournamentBracketMatch";

 protected:
  void OnInitializeItem(const TournamentBracketRoundEntry& entry) override;
  void OnDisable() override;

 private:
  GroupList<TournamentBracketMatchEntry, TournamentBracketMatchRow> list_;
  bool attached_ = false;
};

class TournamentBracketPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> title, emptyText;
  engine::Ref<engine::GameObject> roundList;
  engine::Ref<TournamentMatchDetailPanel> detail;

  void OpenBracket(const tournaments::Tournament& t, const std::vector<tournaments::Match>& matches);
  void CloseBracket();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Fill(const std::vector<MatchRecord>& records);
  GroupList<TournamentBracketRoundEntry, TournamentBracketRoundRow> rounds_;
  std::vector<TournamentBracketRoundEntry> entries_;
  int load_ = 0;
};
