/*
 * Loads the season record in three steps, each started by the answer to the one before: log-in,
 * current season number, profile of that season. Open starts the chain and BindData puts the
 * result on the panel. Every answer is checked against load_, which Open and OnDisable raise, so
 * an answer to an earlier opening changes nothing.
 */
#include "client/tournament/season_stats_panel.h"

#include "client/tournament/match_rows.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/tournament_rules.h"
#include "client/tournament/view_parts.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

using tournament_view::Say;
using tournament_view::Show;

void TournamentWinningsRow::OnInitializeItem(const tournaments::SeasonPrize& item) {
  Say(itemTitle, tournament_rules::SeasonItemTitle(item.itemType));
  Say(itemId, "#" + std::to_string(item.itemId));
  Say(itemAmount, tournament_rules::SeasonItemAmount(item));
}

void SeasonStatsPanel::Awake() {
  AttachTemplate(winnings_, seasonWinningsList, "TournamentWinningsRow");
  engine::Ref<SeasonStatsPanel> self(this);
  // The listener holds a Ref and tests it, so a click after the panel is gone does nothing.
  if (closeButton) closeButton->onClick.AddListener([self] {
    if (self) self->Close();
  });
}

void SeasonStatsPanel::Open() {
  Owner().SetActive(true);
  Show(statsContainer, false);
  Show(loadingIndicator, true);
  Say(status, "");
  engine::Ref<SeasonStatsPanel> self(this);
  // With load 1 still waiting, a second Open makes load_ 2; the answers that carry 1 are then
  // dropped, failures included.
  const int load = ++load_;
  // Shared by all three steps: it ends the loading display and leaves the statistics hidden, as
  // Open set them.
  const auto failed = [self, load] {
    if (!self || self->load_ != load) return;
    Show(self->loadingIndicator, false);
    Say(self->status, Localize("Tournament.SeasonStatsFailed"));
  };
  TournamentCore::Instance()->EnsureLoggedIn([self, load, failed](bool ok) {
    if (!self || self->load_ != load) return;
    if (!ok) return failed();
    tournaments::TournamentClient& client = TournamentCore::Instance()->Client();
    client.CurrentSeason([self, load, failed](std::optional<int> season) {
      if (!self || self->load_ != load) return;
      if (!season) return failed();
      Say(self->title, FormatText(Localize("Tournament.SeasonNumber"), {std::to_string(*season)}));
      TournamentCore::Instance()->Client().LoadSeasonProfile(*season, [self, load, failed](std::optional<tournaments::SeasonProfile> p) {
        if (!self || self->load_ != load) return;
        if (!p) return failed();
        Show(self->statsContainer, true);
        Show(self->loadingIndicator, false);
        self->BindData(*p);
      });
    });
  });
}

void SeasonStatsPanel::BindData(const tournaments::SeasonProfile& profile) {
  // The value statistics go to the debug log only; the lines shown come from SeasonStatLines.
  for (const tournaments::SeasonCount& c : profile.valueStats)
    dflog::Debug("season stat: type " + std::to_string(c.type) + " stat " + std::to_string(c.statId) + " " + std::to_string(c.total));
  const tournament_rules::SeasonLines lines = tournament_rules::SeasonStatLines(profile);
  Say(statTournamentsPlayed, lines.played);
  Say(statTournamentsWon, lines.won);
  Say(statGameSessionPlayed, lines.games);
  winnings_.Fill(profile.winnings);
}

void SeasonStatsPanel::Close() { Owner().SetActive(false); }

void SeasonStatsPanel::OnDisable() {
  // Raised before the rows are dropped, so a late answer cannot fill the list again while the
  // panel is disabled.
  ++load_;
  winnings_.Drop(DestroyRow);
}
