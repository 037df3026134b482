/*
 * Draws a tournament as a list of phase rows, each with a nested list of round rows. Opening the
 * panel draws at once with the matches it already holds, then requests the player's matches and
 * draws again when the last answer is in. Entries carry ids and copies of those matches, not
 * pointers to the tournament, so a row looks the tournament and phase up again when it is filled
 * or clicked. The load counter ties each answer to the load that asked for it.
 */
#include "client/tournament/phases_panel.h"

#include <algorithm>
#include <memory>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/tournament/phase_rows.h"
#include "client/tournament/match_rows.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/view_parts.h"

namespace {

using tournament_view::Say;
using tournament_view::Show;

const char* ProgressKey(tournament_rules::Progress p) {
  switch (p) {
    case tournament_rules::Progress::Before: return "Tournament.PhaseRow.Upcoming";
    case tournament_rules::Progress::During: return "Tournament.PhaseRow.Running";
    case tournament_rules::Progress::After: return "Tournament.PhaseRow.Done";
  }
  return "Tournament.PhaseRow.Upcoming";
}

// Minutes are not split into hours and seconds are padded to two digits: 125 gives 2:05 and 3725
// gives 62:05. A target already past is clamped to 0:00 instead of showing negative parts.
std::string Countdown(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(0, seconds);
  std::string minutes = std::to_string(seconds / 60), secs = std::to_string(seconds % 60);
  if (secs.size() < 2) secs = "0" + secs;
  return FormatText(Localize("Tournament.PhaseRow.NextPhaseIn"), {minutes + ":" + secs});
}

}  // namespace

// If the tournament or phase is no longer known, the row is renamed but its texts stay as they
// were. With no current user the id 0 is passed.
void TournamentRoundRow::OnInitializeItem(const TournamentRoundEntry& entry) {
  Owner().SetName("PhaseRound" + std::to_string(entry.phaseId) + "_" + std::to_string(entry.roundId));
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(entry.tournamentId);
  const tournaments::Phase* phase = t ? t->FindPhase(entry.phaseId) : nullptr;
  if (!phase) return;
  for (const tournaments::Round& r : phase->rounds)
    if (r.id == entry.roundId) {
      const std::optional<tournaments::User> me = TournamentCore::Instance()->Client().CurrentUser();
      Say(roundInfo, tournament_rules::RoundInfo(r));
      Say(matchStatus, tournament_rules::RoundMatchStatus(*phase, r, entry.mine, me ? me->id : 0));
    }
}

// The handlers read onOpen at the click, not here, because the panel assigns it only after the
// rows have been filled.
void TournamentPhaseRow::Awake() {
  AttachTemplate(rounds_, roundList, roundTemplate);
  engine::Ref<TournamentPhaseRow> self(this);
  const auto open = [self](bool bracket) {
    if (!self || !self->onOpen) return;
    // Only a phase of a tournament still known is opened.
    if (TournamentCore::Instance()->Client().FindTournament(self->ListItem().tournamentId)) self->onOpen(self->ListItem().phaseId, bracket);
  };
  if (bracketButton) bracketButton->onClick.AddListener([open] { open(true); });
  if (roundsButton) roundsButton->onClick.AddListener([open] { open(false); });
}

// Redraws the countdown about once a second, on unscaled time so that a changed time scale does
// not slow it.
void TournamentPhaseRow::Update() {
  sinceTick_ += engine::Time::UnscaledDeltaTime();
  if (sinceTick_ >= 1) Tick();
}

// The time left is worked out afresh from the server's clock at each tick, so late frames add no
// drift. A target of 0 means there is nothing to count down to.
void TournamentPhaseRow::Tick() {
  sinceTick_ = 0;
  if (timerTarget_ > 0) Say(phaseTimer, Countdown(timerTarget_ - TournamentCore::Instance()->Client().ServerUtcNow()));
}

void TournamentPhaseRow::OnInitializeItem(const TournamentPhaseEntry& entry) {
  Owner().SetName("PhaseRow" + std::to_string(entry.phaseId));
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(entry.tournamentId);
  const tournaments::Phase* phase = t ? t->FindPhase(entry.phaseId) : nullptr;
  if (!phase) return;
  const tournament_rules::PhaseRow row = tournament_rules::PhaseRowFor(*t, *phase);
  Say(title, row.title);
  Say(status, row.status);
  Say(state, Localize(ProgressKey(row.phaseProgress)));
  Show(bracketButton, row.bracketButton);
  Show(roundsButton, row.arenaButton || row.roundRobinButton);
  if (bracketButton) bracketButton->Owner().SetName("PhaseBracket" + std::to_string(entry.phaseId));
  if (roundsButton) roundsButton->Owner().SetName("PhaseRounds" + std::to_string(entry.phaseId));
  std::vector<TournamentRoundEntry> rounds;
  for (const int id : row.rounds) rounds.push_back({entry.tournamentId, entry.phaseId, id, entry.mine});
  rounds_.Fill(rounds);
  // Has to be set before Tick below, which draws the new countdown at once instead of leaving the
  // old text up to a second.
  timerTarget_ = row.timerShown ? row.timerTarget : 0;
  Show(phaseTimer, row.timerShown && row.timerTarget > 0);
  Tick();
  Show(statsContainer, row.statsShown);
  Say(currentPosition, row.position);
  Say(totalPoints, row.points);
  Show(warning, row.warningShown);
  Say(warning, row.warning);
  if (content) content->alpha = row.contentEnabled ? 1.0f : 0.8f;
  Show(finishContainer, row.finishShown);
  Say(finishTitle, row.finishTitle);
  Say(finishStatus, row.finishStatus);
  Show(finishWarning, row.finishWarningShown);
  Say(finishWarning, row.finishWarning);
}

void TournamentPhasesPanel::Awake() {
  AttachTemplate(rows_, phaseList, rowTemplate);
  engine::Ref<TournamentPhasesPanel> self(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->Close();
  });
}

void TournamentPhasesPanel::OnDisable() { ++load_; }

// Matches of another tournament are cleared so that the first draw cannot show them, while
// reopening the same one keeps its results until fresh ones arrive. The panel is activated before
// Refresh, which returns at once on an inactive panel.
void TournamentPhasesPanel::Open(const tournaments::Tournament& t) {
  if (tournamentId_ != t.id) mine_.clear();
  tournamentId_ = t.id;
  Owner().SetActive(true);
  Fill(t);
  Refresh(t);
}

// Raising the counter makes a load under way stale. Its final step then returns before it clears
// loading_, so the flag is cleared here to let the next Open load again.
void TournamentPhasesPanel::Close() {
  ++load_;
  loading_ = false;
  Owner().SetActive(false);
}

void TournamentPhasesPanel::Refresh(const tournaments::Tournament& t) {
  if (!Owner().ActiveSelf() || t.id != tournamentId_ || loading_) return;
  // The player's matches, one by one; the rows are drawn again once all are in, so that a
  // row never shows the tournament newer than his results.
  loading_ = true;
  const int load = ++load_;
  auto gathered = std::make_shared<std::vector<tournaments::Match>>();
  // Holds the full count before the first request goes out, so an answer that comes immediately
  // cannot end the load early.
  auto left = std::make_shared<std::size_t>(t.userMatches.size());
  engine::Ref<TournamentPhasesPanel> self(this);
  const std::int64_t id = t.id;
  const auto done = [self, load, id, gathered] {
    if (!self || self->load_ != load) return;
    self->loading_ = false;
    self->mine_ = *gathered;
    // Looked up by id again, because the reference passed to Refresh may be gone or outdated by
    // the time the answers are in.
    if (const tournaments::Tournament* now = TournamentCore::Instance()->Client().FindTournament(id)) self->Fill(*now);
  };
  // With no ids no answer would ever arrive to finish the load, so it is finished here.
  if (t.userMatches.empty()) return done();
  for (const std::int64_t matchId : t.userMatches)
    TournamentCore::Instance()->Client().LoadMatch(matchId, [gathered, left, done](std::optional<tournaments::Match> m) {
      // A match that failed to load is left out but still counted: three ids with one failure end
      // the load with two matches.
      if (m) gathered->push_back(std::move(*m));
      if (--*left == 0) done();
    });
}

void TournamentPhasesPanel::Fill(const tournaments::Tournament& t) {
  std::vector<TournamentPhaseEntry> entries;
  for (const tournaments::Phase& p : t.phases) entries.push_back({t.id, p.id, mine_});
  Show(emptyText, entries.empty());
  Say(emptyText, entries.empty() ? Localize("Tournament.PhaseRow.None") : "");
  rows_.Fill(entries);
  // Rows get a copy of the callback after Fill has made them; a callback changed later reaches
  // them at the next Fill.
  for (int i = 0; i < rows_.Count(); ++i) rows_.At(i).onOpen = onOpen;
}
