/*
 * Fills the standings panel of one phase: scores are loaded page by page into entries_, then split
 * at the knock-out line into two lists. OpenScores and SelectGroup set the ids, redraw the group
 * buttons and call StartLoad, which clears the old result and asks for page 0; a good answer asks
 * for the next page or ends in Finish. load_ numbers the loads, so an answer that belongs to a
 * closed panel or an earlier group is dropped. Update runs the wait before a failed page is asked
 * again.
 */
#include "client/tournament/tournament_scores_panel.h"

#include "client/tournament/match_rows.h"
#include "client/tournament/score_rows.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/view_parts.h"
#include "platform/engine/runtime.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace {

using tournament_view::Say;
using tournament_view::Show;

}  // namespace

void TournamentScoreRow::OnInitializeItem(const TournamentScoreEntry& entry) {
  const tournament_rules::ScoreRowText t = tournament_rules::ScoreRow(entry.score);
  Owner().SetName("ScoreRow" + std::to_string(entry.score.position));
  if (finishIndicator) finishIndicator->SetActive(entry.isFinished);
  Say(place, t.place);
  Say(party, t.party);
  Say(points, t.points);
  Say(matchWins, t.matchWins);
  Say(matchLoses, t.matchLoses);
  Say(gameWins, t.gameWins);
  Say(gameLoses, t.gameLoses);
  Say(stat1Sum, t.stat1Sum);
  Say(stat2Sum, t.stat2Sum);
  Say(loseWeight, t.loseWeight);
  Say(rounds, t.rounds);
}

// Heard from its making on: a row pressed in the frame it first shows is not lost.
void TournamentGroupButtonRow::Awake() {
  if (!button) return;
  engine::Ref<TournamentGroupButtonRow> self(this);
  // Both the callback and the group are read at the press, so onSelect may be set after Awake and
  // a refilled row reports its current group.
  button->onClick.AddListener([self] {
    if (self && self->onSelect) self->onSelect(self->ListItem().groupId);
  });
}

void TournamentGroupButtonRow::OnInitializeItem(const TournamentGroupButtonEntry& entry) {
  Say(label, word + " " + std::to_string(entry.groupId));
  // The selected group's button is off, so a second press cannot restart its load.
  if (button) button->SetInteractable(!entry.isSelected);
  Owner().SetName(namePrefix + std::to_string(entry.groupId));
}

void TournamentScoresPanel::Awake() {
  AttachTemplate(top_, leaderboard, rowTemplate);
  AttachTemplate(out_, knockedOut, rowTemplate);
  AttachTemplate(buttons_, groupButtons, groupButtonTemplate);
  engine::Ref<TournamentScoresPanel> self(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->CloseScores();
  });
}

const tournaments::Tournament* TournamentScoresPanel::FindTournament() const {
  return TournamentCore::Instance()->Client().FindTournament(tournamentId_);
}

void TournamentScoresPanel::OpenScores(std::int64_t tournamentId, int phaseId) {
  tournamentId_ = tournamentId;
  phaseId_ = phaseId;
  Owner().SetActive(true);
  const tournaments::Tournament* t = FindTournament();
  const tournaments::Phase* phase = t ? t->FindPhase(phaseId) : nullptr;
  groupId_ = phase ? tournament_rules::ScoresGroup(*phase) : 0;
  Say(title, FormatText(Localize("Tournament.StandingsPhase"), {std::to_string(phaseId)}));
  SetGroupButtons();
  StartLoad();
}

void TournamentScoresPanel::SelectGroup(int groupId) {
  groupId_ = groupId;
  SetGroupButtons();
  StartLoad();
}

void TournamentScoresPanel::CloseScores() {
  ++load_;  // a load or its retries under way ends here
  retryIn_ = -1;
  Owner().SetActive(false);
}

void TournamentScoresPanel::OnDisable() {
  const auto destroy = [](engine::GameObject* o) { engine::Runtime::Get().Destroy(o); };
  top_.Drop(destroy);
  out_.Drop(destroy);
  buttons_.Drop(destroy);
}

void TournamentScoresPanel::SetGroupButtons() {
  const tournaments::Tournament* t = FindTournament();
  const tournaments::Phase* phase = t ? t->FindPhase(phaseId_) : nullptr;
  if (!phase) return;
  const std::vector<int> ids = tournament_rules::GroupButtons(*phase);
  Show(groupButtons, !ids.empty());
  std::vector<TournamentGroupButtonEntry> entries;
  for (int id : ids) entries.push_back({id, id == groupId_, id == phase->groupCount});
  buttons_.Fill(entries);
  engine::Ref<TournamentScoresPanel> self(this);
  // The rows' callbacks are set after each Fill, by index, since the rows are there only then. The
  // Ref keeps a late press from reaching a panel that is gone.
  for (int i = 0; i < buttons_.Count(); ++i)
    buttons_.At(i).onSelect = [self](int group) {
      if (self) self->SelectGroup(group);
    };
}

void TournamentScoresPanel::StartLoad() {
  ++load_;
  retryIn_ = -1;
  Show(content, false);
  Show(loadingIndicator, true);
  entries_.clear();
  page_ = 0;
  const tournaments::Tournament* t = FindTournament();
  if (!t || !t->FindPhase(phaseId_)) {
    // Nothing to load: an empty view.
    top_.Fill({});
    out_.Fill({});
    Show(knockoutLine, false);
    Show(content, true);
    Show(loadingIndicator, false);
    return;
  }
  RequestPage();
}

void TournamentScoresPanel::RequestPage() {
  engine::Ref<TournamentScoresPanel> self(this);
  // The number is copied now and compared in the answer: a group change or Close raises load_, and
  // the older answer then returns without touching entries_.
  const int load = load_;
  TournamentCore::Instance()->Client().LoadScoresPage(
      tournamentId_, phaseId_, kPerPage, page_, groupId_, [self, load](tournaments::Page<tournaments::Score> p) {
        if (!self || self->load_ != load) return;
        // A failed page leaves page_ and entries_ as they are, so the retry asks for the same page
        // and nothing is loaded twice.
        if (p.isError) {
          Say(self->loadingStatus, Localize("Tournament.ScoresRetrying"));
          self->retryIn_ = kRetrySeconds;
          return;
        }
        Say(self->loadingStatus,
            FormatText(Localize("Tournament.LoadingScoresOf"), {std::to_string(self->entries_.size()), std::to_string(p.total)}));
        const tournaments::Tournament* t = self->FindTournament();
        const tournaments::Phase* phase = t ? t->FindPhase(self->phaseId_) : nullptr;
        for (const tournaments::Score& s : p.items)
          self->entries_.push_back({phase && tournament_rules::ScoreFinished(s, *phase), s});
        ++self->page_;
        // A full page asks for the next. With 250 scores the pages hold 100, 100 and 50 and the
        // third ends it; with exactly 200 the third comes back empty and ends it.
        if (static_cast<int>(p.items.size()) == p.perPage && !p.items.empty()) return self->RequestPage();
        self->Finish();
      });
}

void TournamentScoresPanel::Update() {
  if (retryIn_ < 0) return;
  // Unscaled time lets the wait run on while the game's time is slowed or stopped.
  retryIn_ -= engine::Time::UnscaledDeltaTime();
  if (retryIn_ > 0) return;
  retryIn_ = -1;
  RequestPage();
}

void TournamentScoresPanel::Finish() {
  const tournaments::Tournament* t = FindTournament();
  const tournaments::Phase* phase = t ? t->FindPhase(phaseId_) : nullptr;
  if (t && phase) {
    const tournament_rules::StandingsSplit split = tournament_rules::SplitStandings(*t, *phase, entries_.size());
    Say(knockoutLineText, split.lineText);
    Show(knockoutLine, split.lineShown);
    // split.first is how many entries stand above the line and must not exceed entries_.size().
    // With 10 entries and 4 going on, 0 to 3 go to the top list and 4 to 9 below.
    const auto cut = entries_.begin() + static_cast<std::ptrdiff_t>(split.first);
    top_.Fill(std::vector<TournamentScoreEntry>(entries_.begin(), cut));
    out_.Fill(std::vector<TournamentScoreEntry>(cut, entries_.end()));
  }
  Say(loadingStatus, "");
  Show(content, true);
  Show(loadingIndicator, false);
}
