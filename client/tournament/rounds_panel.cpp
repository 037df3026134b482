/*
 * Shows the matches of one round of a phase, with a button per round to switch between them.
 * Opening the panel or choosing a round starts a new load, which asks for page after page until
 * the pager has them all, then sorts and draws the rows. Match statistics come separately: the
 * last known ones are drawn first and the rows are filled again when newer ones arrive. Each
 * start, close or disable raises the load counter, and answers carrying an older number are
 * dropped.
 */
#include "client/tournament/rounds_panel.h"

#include <algorithm>

#include "client/tournament/match_stats.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/view_parts.h"
#include "platform/engine/runtime.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace {

using tournament_view::Say;
using tournament_view::Show;

}  // namespace

void TournamentRoundsPanel::Awake() {
  AttachTemplate(buttons_, roundButtons, "TournamentRoundButton");
  AttachTemplate(rows_, matchList, "TournamentMatchRow");
  engine::Ref<TournamentRoundsPanel> self(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->CloseRounds();
  });
}

const tournaments::Tournament* TournamentRoundsPanel::FindTournament() const {
  return TournamentCore::Instance()->Client().FindTournament(tournamentId_);
}

void TournamentRoundsPanel::OpenRounds(std::int64_t tournamentId, int phaseId, std::optional<int> groupId) {
  tournamentId_ = tournamentId;
  phaseId_ = phaseId;
  roundId_ = 1;
  Owner().SetActive(true);
  const tournaments::Tournament* t = FindTournament();
  const tournaments::Phase* phase = t ? t->FindPhase(phaseId) : nullptr;
  // An arena is one table of every group; a round robin is the player's group's (none: all).
  const bool roundRobin = phase && phase->type == tournaments::PhaseType::RoundRobin;
  // Group 0 asks for the whole phase and is also what an unknown phase gets, so userGroup is read
  // only when the phase was found. In a round robin a given group 3 wins over the player's own.
  groupId_ = !roundRobin ? 0 : groupId ? *groupId : phase->userGroup;
  Say(title, groupId_ > 0 ? FormatText(Localize("Tournament.RoundsPhaseGroup"), {std::to_string(phaseId), std::to_string(groupId_)})
                        : FormatText(Localize("Tournament.RoundsPhase"), {std::to_string(phaseId)}));
  SetRoundButtons();
  StartLoad();
}

void TournamentRoundsPanel::SelectRound(int roundId) {
  roundId_ = roundId;
  SetRoundButtons();
  StartLoad();
}

// Besides making pending answers stale, this stops a waiting retry, as -1 means none is due.
void TournamentRoundsPanel::CloseRounds() {
  ++load_;
  retryIn_ = -1;
  if (detail) detail->CloseMatchDetail();
  Owner().SetActive(false);
}

void TournamentRoundsPanel::OnDisable() {
  ++load_;
  retryIn_ = -1;
  buttons_.Drop(DestroyRow);
  rows_.Drop(DestroyRow);
}

void TournamentRoundsPanel::SetRoundButtons() {
  const tournaments::Tournament* t = FindTournament();
  const tournaments::Phase* phase = t ? t->FindPhase(phaseId_) : nullptr;
  if (!phase) return;
  // The larger of the two counts is used, so a phase that lists 3 rounds but is already in round 5
  // still gets 5 buttons.
  const int rounds = std::max(static_cast<int>(phase->rounds.size()), phase->round);
  std::vector<TournamentGroupButtonEntry> entries;
  for (int r = 1; r <= rounds; ++r) entries.push_back({r, r == roundId_, r == rounds});
  buttons_.Fill(entries);
  engine::Ref<TournamentRoundsPanel> self(this);
  for (int i = 0; i < buttons_.Count(); ++i)
    buttons_.At(i).onSelect = [self](int round) {
      if (self) self->SelectRound(round);
    };
}

// A tournament or phase that is no longer known ends here with an empty list and the loading
// indicator off, as no request will follow to do it.
void TournamentRoundsPanel::StartLoad() {
  ++load_;
  retryIn_ = -1;
  Show(content, false);
  Show(loadingIndicator, true);
  Say(emptyText, "");
  const tournaments::Tournament* t = FindTournament();
  if (!t || !t->FindPhase(phaseId_)) {
    entries_.clear();
    rows_.Fill({});
    Show(content, true);
    Show(loadingIndicator, false);
    return;
  }
  tournaments::MatchQuery q;
  q.tournamentId = tournamentId_;
  q.phaseId = phaseId_;
  q.fromRound = q.toRound = roundId_;
  q.groupId = groupId_;
  // A new pager for each load, so pages gathered for another round cannot mix with this one's.
  pager_.emplace(q);
  RequestPage();
}

void TournamentRoundsPanel::RequestPage() {
  if (!pager_) return;
  engine::Ref<TournamentRoundsPanel> self(this);
  // The number is read, not raised: further pages and retries belong to the same load as the first
  // request.
  const int load = load_;
  TournamentCore::Instance()->Client().LoadMatchesPage(pager_->Request(), [self, load](tournaments::Page<tournaments::Match> p) {
    if (!self || self->load_ != load || !self->pager_) return;
    const MatchPager::Step step = self->pager_->Take(p);
    Say(self->loadingStatus, self->pager_->Status());
    // The content stays hidden and the pager is kept, so Update can repeat the request after the
    // wait.
    if (step == MatchPager::Step::Retry) {
      self->retryIn_ = kRetrySeconds;
      return;
    }
    if (step == MatchPager::Step::More) return self->RequestPage();
    const tournaments::Tournament* t = self->FindTournament();
    const int partySize = t ? std::max(1, t->partySize) : 1;
    self->entries_.clear();
    for (const tournaments::Match& m : self->pager_->Matches()) self->entries_.push_back({self->tournamentId_, m, 2, partySize, {}});
    // Pages need not arrive in match order; the stable sort keeps matches with equal numbers in
    // the order they were received.
    std::stable_sort(self->entries_.begin(), self->entries_.end(),
                     [](const TournamentMatchEntry& a, const TournamentMatchEntry& b) { return a.match.numberInRound < b.match.numberInRound; });
    const TournamentMatchStats::Records* known = TournamentMatchStats::Shared().Last(self->tournamentId_);
    self->Fill(known ? *known : std::vector<MatchRecord>{});
    Say(self->emptyText, self->entries_.empty() ? Localize("Tournament.NoMatchesInRound") : "");
    Say(self->loadingStatus, "");
    Show(self->content, true);
    Show(self->loadingIndicator, false);
    TournamentMatchStats::Shared().Load(self->tournamentId_, [self, load](const std::optional<TournamentMatchStats::Records>& records) {
      // If the statistics fail to load, the rows keep what was drawn from the last known ones.
      if (self && self->load_ == load && records) self->Fill(*records);
    });
  });
}

void TournamentRoundsPanel::Fill(const std::vector<MatchRecord>& records) {
  for (TournamentMatchEntry& e : entries_) e.matchStats = TournamentMatchStats::OfMatch(records, e.match.id);
  FillMatchRows(rows_, entries_, detail);
}

void TournamentRoundsPanel::Update() {
  if (retryIn_ < 0) return;
  retryIn_ -= engine::Time::UnscaledDeltaTime();
  if (retryIn_ > 0) return;
  // Cleared before the request, so that a new wait set by its answer is not overwritten.
  retryIn_ = -1;
  RequestPage();
}
