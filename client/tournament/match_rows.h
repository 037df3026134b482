#pragma once
// The rows a tournament match is drawn with: a match row (its title over its teams,
// pressed to see the match's detail), a team row (its members and "WIN"/"LOSE"), a
// member row (the nick coloured by check-in) and a played game's row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/tournament/group_list.h"
#include "client/tournament/match_row_rules.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/tournaments/tournament_records.h"

class TournamentMemberRow : public GroupListRow<tournament_rules::MemberEntry> {
 public:
  engine::Ref<engine::ui::Text> nick, goalText, matchStatusText;
  engine::Ref<engine::GameObject> disconnectIndicator, readyIndicator;

 protected:
  void OnInitializeItem(const tournament_rules::MemberEntry& entry) override;
};

struct TournamentTeamEntry {
  std::int64_t tournamentId = 0;
  std::optional<tournaments::Match> match;  // none: the match is not known
  int teamId = 1, partySize = 1;
  std::vector<MatchStats> matchStats;  // the server's figures of the match's players
  // Who is at the match's hub and ready there; none: everyone counts as connected, nobody as ready.
  tournament_rules::PresenceQuery connected, ready;
};

class TournamentTeamRow : public GroupListRow<TournamentTeamEntry> {
 public:
  engine::Ref<engine::ui::Text> teamPoints;
  engine::Ref<engine::GameObject> winIndicator, members;
  std::string memberTemplate = "TournamentMemberRow";

 protected:
  void OnInitializeItem(const TournamentTeamEntry& entry) override;
  void OnDisable() override;

 private:
  GroupList<tournament_rules::MemberEntry, TournamentMemberRow> list_;
  bool attached_ = false;
};

struct TournamentMatchEntry {
  std::int64_t tournamentId = 0;
  tournaments::Match match;
  int teamsPerMatch = 2, partySize = 1;
  std::vector<MatchStats> matchStats;
};

class TournamentMatchRow : public GroupListRow<TournamentMatchEntry> {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> matchTitle;
  engine::Ref<engine::GameObject> teams;
  std::string teamTemplate = "TournamentTeamRow";
  std::function<void(const TournamentMatchEntry&)> onShowDetail;

 protected:
  void Awake() override;
  void OnInitializeItem(const TournamentMatchEntry& entry) override;
  void OnDisable() override;

 private:
  GroupList<TournamentTeamEntry, TournamentTeamRow> list_;
  bool attached_ = false;
};

struct TournamentGameEntry {
  int index = 0;
  tournaments::GameSession session;
  std::int64_t tournamentId = 0;
};

class TournamentMatchCallbackHandler;

// A played game: when and how long, and its replay - brought onto the phone, then watched
// through the match handler.
class TournamentGameRow : public GroupListRow<TournamentGameEntry> {
 public:
  engine::Ref<engine::ui::Text> info, status;
  engine::Ref<engine::ui::Button> downloadReplayButton, watchReplayButton;
  engine::Ref<engine::GameObject> downloadIndicator;
  TournamentMatchCallbackHandler* matchHandler = nullptr;

  void DownloadReplay();
  void WatchReplay();

 protected:
  void Awake() override;
  void OnInitializeItem(const TournamentGameEntry& entry) override;
  void OnDisable() override { ++download_; }

 private:
  int download_ = 0;  // a download's number: one that completes after the row was hidden rebinds nothing
};

// A list's rows made from a layout template under `container`.
template <class T, class Row>
void AttachTemplate(GroupList<T, Row>& list, const engine::Ref<engine::GameObject>& container, const std::string& templ);
engine::GameObject* MakeTemplateRow(const std::string& templ, engine::GameObject* parent);

template <class T, class Row>
void AttachTemplate(GroupList<T, Row>& list, const engine::Ref<engine::GameObject>& container, const std::string& templ) {
  list.Attach(container, [templ](engine::GameObject* parent) { return MakeTemplateRow(templ, parent); });
}
void DestroyRow(engine::GameObject* row);
