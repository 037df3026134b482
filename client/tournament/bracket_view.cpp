/*
 * Draws a bracket through three nested lists: rounds, the match boxes of a round, and the two
 * teams of a box. Opening the panel makes one entry per round and fills the lists at once with the
 * records already known, then again when the loaded ones arrive. Names, places and sizes are
 * decided by tournament_rules, while the code here measures the boxes and applies the answers. A
 * press on a box goes back through onShowDetail to the panel's match detail. Each level destroys
 * its own rows when it is disabled.
 */
#include "client/tournament/bracket_view.h"

#include <algorithm>

#include "client/tournament/match_stats.h"
#include "client/tournament/view_parts.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace {

using tournament_view::Say;
using tournament_view::Show;

float HeightOf(const engine::Ref<engine::ui::RectTransform>& r) { return r ? r->Size().y : 0.0f; }

}  // namespace

// Heard from its making on: a row pressed in the frame it first shows is not lost.
void TournamentBracketMatchRow::Awake() {
  if (!button) return;
  engine::Ref<TournamentBracketMatchRow> self(this);
  // The entry is read at the press, not when the listener is added, so a row reused by a later
  // fill reports the match it shows now.
  button->onClick.AddListener([self] {
    if (self && self->onShowDetail) self->onShowDetail(self->ListItem());
  });
}

float TournamentBracketMatchRow::BoxHeight() const { return HeightOf(matchListItemRect); }

void TournamentBracketMatchRow::OnInitializeItem(const TournamentBracketMatchEntry& entry) {
  // A fill binds a row before activating it, so the inner list is attached on the first bind
  // instead of relying on Awake.
  if (!attached_) {
    AttachTemplate(list_, teams, teamTemplate);
    attached_ = true;
  }
  const tournaments::Match& m = entry.match;
  // A place without a match has no id to be named by, so it takes its position: place 1 of round 2
  // becomes "BracketSlot2_1".
  Owner().SetName(m.id ? "BracketMatch" + std::to_string(m.id) : "BracketSlot" + std::to_string(m.round) + "_" + std::to_string(m.numberInRound));
  if (const std::optional<std::string> t = tournament_rules::BracketMatchTitle(entry.place, m)) Say(matchTitle, *t);
  // Bars only where a match feeds the one they reach; the last round feeds nothing.
  const bool joined = tournament_rules::PairedByPlace(entry.place.type);
  if (const std::optional<bool> shown = tournament_rules::ConnectorShown(entry.place)) Show(matchConnector, joined && *shown);
  Show(matchStub, joined && entry.place.round < entry.place.rounds);
  SizeConnector(entry);
  const tournament_rules::HubPresence presence = tournament_rules::PresenceOf(m);
  std::vector<TournamentTeamEntry> rows;
  for (const int team : tournament_rules::TeamNumbers(2)) {
    TournamentTeamEntry e{entry.tournamentId, std::nullopt, team, entry.partySize, entry.matchStats, {}, {}};
    // An unfilled place still gets two team rows, but with no match and no presence in them.
    if (m.id) {
      e.match = m;
      e.connected = presence.connected;
      e.ready = presence.ready;
    }
    rows.push_back(std::move(e));
  }
  list_.Fill(rows);
}

// Rows are reused, so the line's template length is measured only once. Otherwise lengths would
// add up: a line of 30 beside a box of 360 is set to 390, and the next fill would start from 390
// and reach 750. A size the rules leave empty keeps its current value.
void TournamentBracketMatchRow::SizeConnector(const TournamentBracketMatchEntry& entry) {
  if (!matchListItemRect) return;
  // The line's length in the template, before the first sizing changes it.
  if (lineBaseWidth_ <= 0 && matchConnectorLineRect) lineBaseWidth_ = matchConnectorLineRect->Size().x;
  const engine::ui::Vec2 box = matchListItemRect->Size();
  const float barWidth = matchConnectorRect ? matchConnectorRect->Size().x : 0;
  const tournament_rules::ConnectorSize size = tournament_rules::ConnectorSizeOf(entry.place, box.y, box.x, barWidth, lineBaseWidth_);
  if (matchConnectorRect && size.barHeight) matchConnectorRect->SetSize({barWidth, *size.barHeight});
  if (matchConnectorLineRect && size.lineWidth) matchConnectorLineRect->SetSize({*size.lineWidth, matchConnectorLineRect->Size().y});
}

// The list stays attached, so the next bind makes the rows again.
void TournamentBracketMatchRow::OnDisable() { list_.Drop(DestroyRow); }

void TournamentBracketRoundRow::OnInitializeItem(const TournamentBracketRoundEntry& entry) {
  if (!attached_) {
    AttachTemplate(list_, matchList, matchTemplate);
    attached_ = true;
  }
  Owner().SetName("BracketRound" + std::to_string(entry.round));
  const tournament_rules::BracketColumn column =
      tournament_rules::BracketColumnOf(entry.matches, entry.phase, entry.rounds, entry.round, entry.groupId);
  // This place stands for the whole column; each match gets a copy with its own number, on which
  // its title and connector depend.
  const tournament_rules::BracketPlace place{entry.phase.type, entry.rounds, entry.round, 1, false};
  std::vector<TournamentBracketMatchEntry> rows;
  for (const tournaments::Match& m : column.matches) {
    tournament_rules::BracketPlace p = place;
    p.number = m.numberInRound;
    rows.push_back({entry.tournamentId, p, m, entry.partySize, m.id ? TournamentMatchStats::OfMatch(entry.matchRecords, m.id) : std::vector<MatchStats>{}});
  }
  list_.Fill(rows);
  // The callbacks are set after the fill because the rows may only be made by it.
  for (int i = 0; i < list_.Count(); ++i) list_.At(i).onShowDetail = entry.onShowDetail;
  engine::ui::VerticalLayoutGroup* layout = matchList ? matchList->GetComponent<engine::ui::VerticalLayoutGroup>() : nullptr;
  if (!layout) return;
  // An empty column has no first row to measure, and At(0) would throw. The spacing and padding of
  // an earlier fill are cleared as well.
  if (rows.empty()) {
    layout->layout.spacing = 0;
    layout->layout.padding.top = layout->layout.padding.bottom = 0;
    return;
  }
  const float h = list_.At(0).BoxHeight();
  if (const std::optional<float> spacing = tournament_rules::ColumnSpacing(place, h)) layout->layout.spacing = *spacing;
  // The padding uses the spacing now in force, whether it was just set or left as it was.
  const tournament_rules::ColumnPadding pad = tournament_rules::ColumnPaddingOf(place, column.minNumber, column.maxNumber, h, layout->layout.spacing);
  layout->layout.padding.top = pad.top;
  if (pad.bottom) layout->layout.padding.bottom = *pad.bottom;
}

void TournamentBracketRoundRow::OnDisable() { list_.Drop(DestroyRow); }

void TournamentBracketPanel::Awake() {
  AttachTemplate(rounds_, roundList, "TournamentBracketRound");
  engine::Ref<TournamentBracketPanel> self(this);
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->CloseBracket();
  });
}

void TournamentBracketPanel::OpenBracket(const tournaments::Tournament& t, const std::vector<tournaments::Match>& matches) {
  Owner().SetActive(true);
  entries_.clear();
  const tournaments::Phase* phase = t.FindPhase(t.currentPhaseId);
  Say(title, FormatText(Localize("Tournament.BracketPhase"), {std::to_string(t.currentPhaseId)}));
  // entries_ is already empty here, so this fill hides the columns of a bracket shown before.
  if (!phase || !tournament_rules::IsBracket(phase->type)) {
    Say(emptyText, Localize("Tournament.NotBracket"));
    Fill({});
    return;
  }
  Say(emptyText, "");
  // The phase's current round may be beyond its listed rounds: 2 listed with round 3 under way
  // gives 3 columns.
  const int rounds = std::max(static_cast<int>(phase->rounds.size()), phase->round);
  engine::Ref<TournamentBracketPanel> self(this);
  // Places without a match have id 0 and open no detail.
  const auto showDetail = [self](const TournamentBracketMatchEntry& e) {
    if (self && self->detail && e.match.id) self->detail->ShowMatchDetail(e.tournamentId, e.match);
  };
  for (int r = 1; r <= rounds; ++r)
    entries_.push_back({t.id, *phase, rounds, r, 0, std::max(1, t.partySize), matches, {}, showDetail});
  const TournamentMatchStats::Records* known = TournamentMatchStats::Shared().Last(t.id);
  Fill(known ? *known : std::vector<MatchRecord>{});
  // The number is taken before the request, so even an immediate answer matches it. Reopening or
  // disabling the panel raises load_, and answers to older requests are then ignored. A failed
  // load leaves the bracket as first filled.
  const int load = ++load_;
  TournamentMatchStats::Shared().Load(t.id, [self, load](const std::optional<TournamentMatchStats::Records>& records) {
    if (!self || self->load_ != load) return;
    if (!records) {
      dflog::Warning("the bracket is drawn without the players' figures");
      return;
    }
    dflog::Info("match record count: " + std::to_string(records->size()));
    self->Fill(*records);
  });
}

// Rebinds every round, because each entry carries its own copy of the records.
void TournamentBracketPanel::Fill(const std::vector<MatchRecord>& records) {
  for (TournamentBracketRoundEntry& e : entries_) e.matchRecords = records;
  rounds_.Fill(entries_);
}

void TournamentBracketPanel::CloseBracket() {
  if (detail) detail->CloseMatchDetail();
  Owner().SetActive(false);
}

void TournamentBracketPanel::OnDisable() {
  ++load_;
  rounds_.Drop(DestroyRow);
}
