/*
 * Shows one match with its teams and games, and a list of matches whose rows open that detail.
 * Both panels draw at once from what is known, with the last figures heard, then load newer data
 * and draw again. Answers arrive through callbacks that compare their number with load_, which
 * each opening and each disabling raises. FillMatchRows ties a list's rows to the detail panel.
 */
#include "client/tournament/tournament_match_detail.h"

#include <algorithm>

#include "client/tournament/match_stats.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/tournament_rules.h"
#include "client/tournament/view_parts.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace {

using tournament_view::Say;
using tournament_view::Show;

// An unknown tournament or a size below 1 counts as 1, so the rows have at least one player per
// team.
int PartySize(std::int64_t tournamentId) {
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(tournamentId);
  return t ? std::max(1, t->partySize) : 1;
}

}  // namespace

void TournamentMatchDetailPanel::Awake() {
  AttachTemplate(teams_, matchTeamList, "TournamentTeamRow");
  AttachTemplate(games_, gameSessionList, "TournamentGameRow");
  engine::Ref<TournamentMatchDetailPanel> self(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->CloseMatchDetail();
  });
  if (joinMatchButton) joinMatchButton->onClick.AddListener([self] {
    if (self) self->JoinMatch();
  });
}

void TournamentMatchDetailPanel::ShowMatchDetail(std::int64_t tournamentId, const tournaments::Match& match) {
  tournamentId_ = tournamentId;
  // The panel keeps its own copy, so the caller's match may change or go away while the loads are
  // under way.
  match_ = match;
  const TournamentMatchStats::Records* known = TournamentMatchStats::Shared().Last(tournamentId);
  stats_ = known ? TournamentMatchStats::OfMatch(*known, match.id) : std::vector<MatchStats>{};
  Owner().SetActive(true);
  BindData();
  // Has to follow BindData, which hides the indicator and, for a match without games, shows the
  // "no games" text before the games have been asked for.
  Show(gameSessionLoadingIndicator, true);
  if (gameSessionStatus) gameSessionStatus->Owner().SetActive(false);
  engine::Ref<TournamentMatchDetailPanel> self(this);
  // One number covers both loads below. They may answer in either order, as each replaces only its
  // own part, the games or the figures, and then draws everything again.
  const int load = ++load_;
  const std::int64_t matchId = match.id;
  TournamentCore::Instance()->Client().LoadGameSessions(matchId, [self, load, matchId](std::optional<std::vector<tournaments::GameSession>> games) {
    if (!self || self->load_ != load || !self->match_ || self->match_->id != matchId) return;
    // A failed load keeps the games the match came with; BindData still runs and ends the loading
    // display.
    if (games) self->match_->games = std::move(*games);
    self->BindData();
  });
  TournamentMatchStats::Shared().Load(tournamentId, [self, load, matchId](const std::optional<TournamentMatchStats::Records>& records) {
    if (!self || self->load_ != load || !self->match_ || self->match_->id != matchId || !records) return;
    self->stats_ = TournamentMatchStats::OfMatch(*records, matchId);
    self->BindData();
  });
}

void TournamentMatchDetailPanel::CloseMatchDetail() { Owner().SetActive(false); }

void TournamentMatchDetailPanel::OnDisable() {
  // Raised first so that answers still under way are dropped; the match they would have completed
  // is cleared next.
  ++load_;
  match_.reset();
  stats_.clear();
  teams_.Drop(DestroyRow);
  games_.Drop(DestroyRow);
}

void TournamentMatchDetailPanel::JoinMatch() {
  if (match_ && onJoinTournamentMatch) onJoinTournamentMatch(tournamentId_, *match_);
}

// Draws the whole panel from match_ and stats_, so it can run again after either load. Without a
// match it does nothing.
void TournamentMatchDetailPanel::BindData() {
  if (!match_) return;
  const tournaments::Match& m = *match_;
  // A match without a status title leaves the text as it was.
  if (const std::optional<std::string> title = tournament_rules::MatchStatusTitle(m)) Say(matchTitle, *title);
  const tournament_rules::HubPresence presence = tournament_rules::PresenceOf(m);
  std::vector<TournamentTeamEntry> teams;
  for (const int team : tournament_rules::TeamNumbers(2))
    teams.push_back({tournamentId_, m, team, PartySize(tournamentId_), stats_, presence.connected, presence.ready});
  teams_.Fill(teams);
  std::vector<TournamentGameEntry> games;
  for (std::size_t i = 0; i < m.games.size(); ++i) games.push_back({static_cast<int>(i), m.games[i], tournamentId_});
  games_.Fill(games);
  // The handler is no part of a game entry, so it is set on the rows after each Fill, up to the
  // smaller of the two counts.
  for (int i = 0; i < games_.Count() && i < games_.Created(); ++i) games_.At(i).matchHandler = &TournamentCore::Instance()->Handler();
  Show(gameSessionLoadingIndicator, false);
  if (gameSessionStatus) {
    gameSessionStatus->Owner().SetActive(games.empty());
    gameSessionStatus->SetText(games.empty() ? Localize("Tournament.NoGamesFound") : "");
  }
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(tournamentId_);
  // With an unknown tournament t is null, and the admin part is hidden.
  Show(adminContainer, t && t->isAdmin);
  if (joinMatchButton) joinMatchButton->Owner().SetActive(tournament_rules::JoinShown(t, m));
}

void TournamentMatchesPanel::Awake() {
  AttachTemplate(rows_, matchList, "TournamentMatchRow");
  engine::Ref<TournamentMatchesPanel> self(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->Close();
  });
}

void TournamentMatchesPanel::Open(const tournaments::Tournament& t, const std::vector<tournaments::Match>& matches) {
  Owner().SetActive(true);
  dflog::Info("match list of tournament " + std::to_string(t.id) + ": " + std::to_string(matches.size()) + " matches");
  Say(title, FormatText(Localize("Tournament.MatchesPhase"), {std::to_string(t.currentPhaseId)}));
  Say(emptyText, matches.empty() ? Localize("Tournament.NoMatchesYet") : "");
  // The figures last heard stay on the rows until the new ones come.
  const TournamentMatchStats::Records* known = TournamentMatchStats::Shared().Last(t.id);
  entries_.clear();
  for (const tournaments::Match& m : matches)
    entries_.push_back({t.id, m, 2, std::max(1, t.partySize), known ? TournamentMatchStats::OfMatch(*known, m.id) : std::vector<MatchStats>{}});
  // By round, then by number in the round: (2,1), (1,2), (1,1) become (1,1), (1,2), (2,1). Entries
  // equal in both keep the order they came in.
  std::stable_sort(entries_.begin(), entries_.end(), [](const TournamentMatchEntry& a, const TournamentMatchEntry& b) {
    return a.match.round != b.match.round ? a.match.round < b.match.round : a.match.numberInRound < b.match.numberInRound;
  });
  Fill();
  // The players' figures come from the game server; the rows are drawn again with them.
  engine::Ref<TournamentMatchesPanel> self(this);
  const int load = ++load_;
  TournamentMatchStats::Shared().Load(t.id, [self, load](const std::optional<TournamentMatchStats::Records>& records) {
    if (!self || self->load_ != load || !records) return;
    // Only the figures are replaced; the entries keep their sorted order, so the redrawn rows stay
    // in place.
    for (TournamentMatchEntry& e : self->entries_) e.matchStats = TournamentMatchStats::OfMatch(*records, e.match.id);
    self->Fill();
  });
}

// The callbacks are set after Fill, on the rows it has provided. Each holds its own Ref to the
// detail panel and tests it on use, so a missing panel makes the row do nothing.
void FillMatchRows(GroupList<TournamentMatchEntry, TournamentMatchRow>& rows, const std::vector<TournamentMatchEntry>& entries,
                   engine::Ref<TournamentMatchDetailPanel> detail) {
  rows.Fill(entries);
  for (int i = 0; i < rows.Count(); ++i)
    rows.At(i).onShowDetail = [detail](const TournamentMatchEntry& e) {
      if (detail) detail->ShowMatchDetail(e.tournamentId, e.match);
    };
}

void TournamentMatchesPanel::Fill() { FillMatchRows(rows_, entries_, detail); }

void TournamentMatchesPanel::Close() {
  // The detail is closed along with the list it was opened from.
  if (detail) detail->CloseMatchDetail();
  Owner().SetActive(false);
}

void TournamentMatchesPanel::OnDisable() {
  // entries_ is kept here, but Open clears it before filling it anew.
  ++load_;
  rows_.Drop(DestroyRow);
}
