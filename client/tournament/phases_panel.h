#pragma once
// The hub's phases panel: one row per phase of the tournament, telling the player where
// he stands in it (its kind and state, his place and points, how many move on, whether
// he is out and his final place, the time to the next phase) with a row per round of
// his result in it, and a button that opens the phase's bracket or rounds. His matches
// are loaded by their ids each time the panel is opened or its tournament reloaded.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/tournament/group_list.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/tournaments/tournament_records.h"

struct TournamentRoundEntry {
  std::int64_t tournamentId = 0;
  int phaseId = 0, roundId = 0;
  std::vector<tournaments::Match> mine;  // the player's matches of the tournament
};

class TournamentRoundRow : public GroupListRow<TournamentRoundEntry> {
 public:
  engine::Ref<engine::ui::Text> roundInfo, matchStatus;

 protected:
  void OnInitializeItem(const TournamentRoundEntry& entry) override;
};

struct TournamentPhaseEntry {
  std::int64_t tournamentId = 0;
  int phaseId = 0;
  std::vector<tournaments::Match> mine;
};

class TournamentPhaseRow : public GroupListRow<TournamentPhaseEntry> {
 public:
  engine::Ref<engine::ui::Text> title, status, state, currentPosition, totalPoints, warning, finishTitle, finishStatus, finishWarning,
      phaseTimer;
  engine::Ref<engine::ui::Button> bracketButton, roundsButton;
  engine::Ref<engine::GameObject> statsContainer, finishContainer, roundList;
  engine::Ref<engine::CanvasGroup> content;
  std::string roundTemplate = "TournamentRoundRow";
  // Opens the phase: its bracket (true) or its rounds.
  std::function<void(int phaseId, bool bracket)> onOpen;

 protected:
  void Awake() override;
  void Update() override;
  void OnInitializeItem(const TournamentPhaseEntry& entry) override;

 private:
  void Tick();
  GroupList<TournamentRoundEntry, TournamentRoundRow> rounds_;
  std::int64_t timerTarget_ = 0;
  double sinceTick_ = 0;
};

class TournamentPhasesPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> title, emptyText;
  engine::Ref<engine::GameObject> phaseList;
  std::string rowTemplate = "TournamentPhaseRow";
  std::function<void(int phaseId, bool bracket)> onOpen;

  void Open(const tournaments::Tournament& t);
  // The hub reloaded the tournament: the open panel follows it once his matches are reloaded.
  void Refresh(const tournaments::Tournament& t);
  void Close();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Fill(const tournaments::Tournament& t);
  std::int64_t tournamentId_ = 0;
  int load_ = 0;  // names the load under way: answers of an older one are dropped
  bool loading_ = false;
  std::vector<tournaments::Match> mine_;
  GroupList<TournamentPhaseEntry, TournamentPhaseRow> rows_;
};
