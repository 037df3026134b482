#pragma once
// The tournament screens of the tournament scene: the list of the zone's
// tournaments and a tournament's hub (its information, the registration panel with
// the party code, the phase's bracket or table, the active match with its play
// button, the winners). Both read the tournament backend through TournamentCore;
// the hub reloads its tournament every few seconds while it is open.

#include <cstdint>
#include <string>
#include <vector>

#include "client/services/page.h"
#include "client/tournament/bracket_view.h"
#include "client/tournament/match_rows.h"
#include "client/tournament/phases_panel.h"
#include "client/tournament/rounds_panel.h"
#include "client/tournament/season_stats_panel.h"
#include "client/tournament/tournament_match_detail.h"
#include "client/tournament/tournament_picture.h"
#include "client/tournament/tournament_scores_panel.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/tournaments/tournament_records.h"

class TournamentListPage : public Page {
 public:
  static constexpr double kRefreshSeconds = 5;
  engine::Ref<engine::ui::Button> backButton, seasonButton, whatsappButton;
  engine::Ref<engine::ui::InputField> whatsappInputField;
  engine::Ref<SeasonStatsPanel> seasonPanel;
  engine::Ref<engine::ui::Text> title, emptyText;
  engine::Ref<engine::GameObject> rows;  // a vertical layout of the tournaments' cards
  std::string rowTemplate = "TournamentCard";

  void Reload();
  // Which of the loaded tournaments the list shows and in what order: the country's and
  // the zone's, upcoming and running by start (at most 50), then the 4 last finished.
  static std::vector<const tournaments::Tournament*> Shown(const std::vector<tournaments::Tournament>& all, const std::string& country,
                                                           const std::string& zone);

 protected:
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void Update() override;

 private:
  void Fill();
  void UpdatePhone();
  bool open_ = false;
  bool sendingPhone_ = false;
  double sinceLoad_ = 0;
};

class TournamentHubPage : public Page {
 public:
  static constexpr double kRefreshSeconds = 2;
  engine::Ref<engine::ui::Button> backButton, signUpButton, createCodeButton, joinCodeButton, playButton, standingsButton, matchesButton;
  engine::Ref<TournamentScoresPanel> scoresPanel;
  engine::Ref<TournamentMatchesPanel> matchesPanel;
  engine::Ref<engine::ui::Button> bracketButton;
  engine::Ref<TournamentBracketPanel> bracketPanel;
  engine::Ref<engine::ui::Button> roundsButton;
  engine::Ref<TournamentRoundsPanel> roundsPanel;
  engine::Ref<engine::ui::Button> phasesButton;
  engine::Ref<TournamentPhasesPanel> phasesPanel;
  engine::Ref<engine::ui::Text> title, info, registration, entryFee, partyWarning, partyText, phaseView, matchTitle, matchStatus,
      winners;
  engine::Ref<engine::ui::InputField> codeInput;
  engine::Ref<TournamentPicture> picture;
  engine::Ref<engine::GameObject> matchTeams;  // the player's match's teams, their members marked ready or away
  std::string teamTemplate = "TournamentHubTeamRow";
  std::int64_t tournamentId = 0;

  void Open(std::int64_t id);
  void Reload();
  void Bind(const tournaments::Tournament& t);
  // The phase as text: a bracket's rounds with their matches, or a round robin's or arena's table.
  static std::string PhaseText(const tournaments::Tournament& t, const std::vector<tournaments::Match>& matches,
                               const std::vector<tournaments::Score>& scores);

 protected:
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void Update() override;

 private:
  void SignUp();
  void JoinByCode();
  void CreateCode();
  void Play();
  void LoadPhase(const tournaments::Tournament& t);
  void LoadMatchesFrom(std::int64_t id, int phaseId, int page, std::vector<tournaments::Match> collected);
  void OpenPhase(int phaseId, bool bracket);
  void BindMatchTeams(const tournaments::Tournament& t);
  GroupList<TournamentTeamEntry, TournamentTeamRow> teams_;
  bool open_ = false;
  double sinceLoad_ = 0;
  bool busy_ = false;
  float titleSize_ = 0;
  std::int64_t remindWhenConfirmed_ = 0;
  // Play was pressed while no match was there to join: the line says what he waits for.
  std::int64_t waitingToPlay_ = 0;
  std::vector<tournaments::Match> matches_;
  std::vector<tournaments::Score> scores_;
};

// Opens the hub of a tournament (the list's rows and the return after a match).
void OpenTournamentHub(std::int64_t tournamentId);
// The online match of a tournament's game whose session the backend opened, played as the
// game server's game `gameId` (the one the ticket is for).
void StartTournamentMatch(const tournaments::Tournament& t, const tournaments::Match& m, const tournaments::GameSession& session,
                          const std::string& gameId);
// Plays a game of the tournament back in the match scene from its replay on the phone;
// the tournament's hub opens again after it.
void WatchTournamentReplay(std::int64_t tournamentId, const tournaments::GameSession& session);
void RegisterTournamentComponents();
