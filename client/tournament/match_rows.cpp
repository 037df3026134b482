/*
 * Draws a tournament match as nested rows and lets a played game's replay be fetched and watched.
 * Binding runs downwards: a match row turns its entry into one entry per team, each team row works
 * out its members, and each member row shows the nick and figures. The rules in tournament_rules
 * decide what is shown, and the code here only puts it on the widgets. Match and team rows attach
 * their child template at the first binding and drop the child rows when disabled. Presses and
 * finished downloads come back later, so their callbacks test a reference to the row before using
 * it.
 */
#include "client/tournament/match_rows.h"

#include <ctime>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/tournament/match_hub.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/view_parts.h"
#include "platform/log/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/ui_types.h"

namespace {

using tournament_view::Say;

// Every colour string here must parse, since the result is dereferenced unchecked. NotCheckedIn,
// and any value outside the enum, ends at the grey below the switch.
engine::ui::Color ColourOf(tournament_rules::NickColour c) {
  switch (c) {
    case tournament_rules::NickColour::Connected: return *engine::ui::ParseColor("#FFFFFF");
    case tournament_rules::NickColour::Disconnected: return *engine::ui::ParseColor("#FFB070");
    case tournament_rules::NickColour::NotCheckedIn: break;
  }
  return *engine::ui::ParseColor("#9AA5B1");
}

// The time of day a game was played, on the phone's clock.
std::string TimeOfDay(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm local{};
  // The result goes into the local struct, not into the static buffer that plain localtime shares
  // between callers.
  localtime_r(&t, &local);
  char text[8];
  // "18:05" takes five characters and the terminator, so it fits the eight bytes.
  std::strftime(text, sizeof text, "%H:%M", &local);
  return text;
}

}  // namespace

engine::GameObject* MakeTemplateRow(const std::string& templ, engine::GameObject* parent) {
  return engine::ui::InstantiateTemplate(templ, parent, engine::Runtime::Get());
}

void DestroyRow(engine::GameObject* row) { engine::Runtime::Get().Destroy(row); }

void TournamentMemberRow::OnInitializeItem(const tournament_rules::MemberEntry& entry) {
  const tournament_rules::MemberView v = tournament_rules::MemberOf(entry);
  // Each widget is tested before use, so a layout may leave out the ones it does not need.
  if (disconnectIndicator) disconnectIndicator->SetActive(v.disconnectShown);
  if (readyIndicator) readyIndicator->SetActive(v.readyShown);
  if (nick) {
    nick->SetText(v.nick);
    nick->color = ColourOf(v.colour);
  }
  // The figures only once the server has some for this player in this match.
  for (const auto& [text, value] : {std::pair{&goalText, &v.goals}, std::pair{&matchStatusText, &v.pointsPerMinute}}) {
    // A figure without a value has its whole object hidden; a value of 0 is still a value and is
    // shown.
    if (!*text) continue;
    (*text)->Owner().SetActive(value->has_value());
    if (*value) (*text)->SetText(**value);
  }
}

void TournamentTeamRow::OnInitializeItem(const TournamentTeamEntry& entry) {
  // A row is bound more than once in its life, but its list must be attached before the first Fill
  // and only then.
  if (!attached_) {
    AttachTemplate(list_, members, memberTemplate);
    attached_ = true;
  }
  // A null match stands for one that is not known; TeamOf still gets the team number and party
  // size to build the view from.
  const tournament_rules::TeamView v = tournament_rules::TeamOf(entry.match ? &*entry.match : nullptr, entry.teamId, entry.partySize, entry.connected, entry.ready,
                                                                     entry.matchStats);
  Say(teamPoints, v.points);
  if (winIndicator) winIndicator->SetActive(v.winner);
  list_.Fill(v.members);
}

// The member rows are destroyed here while attached_ stays set, so the next binding fills the list
// without attaching it again.
void TournamentTeamRow::OnDisable() { list_.Drop(DestroyRow); }

// Heard from its making on: a row pressed in the frame it first shows is not lost.
void TournamentMatchRow::Awake() {
  if (!button) return;
  engine::Ref<TournamentMatchRow> self(this);
  // The entry is read at the press, not when the listener is added, so one listener serves
  // whatever match the row is bound to by then. onShowDetail may likewise be set after Awake.
  button->onClick.AddListener([self] {
    if (self && self->onShowDetail) self->onShowDetail(self->ListItem());
  });
}

void TournamentMatchRow::OnInitializeItem(const TournamentMatchEntry& entry) {
  if (!attached_) {
    AttachTemplate(list_, teams, teamTemplate);
    attached_ = true;
  }
  Owner().SetName("Match" + std::to_string(entry.match.id));
  if (const std::optional<std::string> title = tournament_rules::MatchStatusTitle(entry.match)) {
    std::string line = FormatText(Localize("Tournament.Stage.Round"), {std::to_string(entry.match.round)}) + " " + *title;
    if (entry.match.bye) line += " | " + Localize("Tournament.Match.Bye");
    Say(matchTitle, line);
  }
  // Presence is worked out once per match and handed to every team row, so the teams of one match
  // are drawn from the same answer.
  const tournament_rules::HubPresence presence = tournament_rules::PresenceOf(entry.match);
  std::vector<TournamentTeamEntry> rows;
  for (const int team : tournament_rules::TeamNumbers(entry.teamsPerMatch))
    rows.push_back({entry.tournamentId, entry.match, team, entry.partySize, entry.matchStats, presence.connected, presence.ready});
  list_.Fill(rows);
}

void TournamentMatchRow::OnDisable() { list_.Drop(DestroyRow); }

// Heard from its making on: a row pressed in the frame it first shows is not lost.
void TournamentGameRow::Awake() {
  engine::Ref<TournamentGameRow> self(this);
  if (downloadReplayButton) downloadReplayButton->onClick.AddListener([self] {
    if (self) self->DownloadReplay();
  });
  if (watchReplayButton) watchReplayButton->onClick.AddListener([self] {
    if (self) self->WatchReplay();
  });
}

// Also runs at the end of a download to put the buttons back, so it sets every widget that
// DownloadReplay changes.
void TournamentGameRow::OnInitializeItem(const TournamentGameEntry& entry) {
  Say(info, tournament_rules::GameInfo(entry.index, entry.session, TimeOfDay));
  const tournament_rules::ReplayButtons buttons = tournament_rules::ReplayButtonsOf(entry.session);
  if (downloadReplayButton) downloadReplayButton->Owner().SetActive(buttons.download);
  if (watchReplayButton) watchReplayButton->Owner().SetActive(buttons.watch);
  if (downloadIndicator) downloadIndicator->SetActive(false);
  Say(status, tournament_rules::ReplayStatus(entry.session.replayStatus));
}

// Both buttons give way to the indicator until the answer comes, which keeps a second press from
// starting the same download again.
void TournamentGameRow::DownloadReplay() {
  if (downloadReplayButton) downloadReplayButton->Owner().SetActive(false);
  if (watchReplayButton) watchReplayButton->Owner().SetActive(false);
  if (downloadIndicator) downloadIndicator->SetActive(true);
  engine::Ref<TournamentGameRow> self(this);
  // Hiding the row raises the counter too. A download started as number 1 finds 2 after the row
  // was hidden, and its answer is then ignored.
  const int download = ++download_;
  tournaments::TournamentClient& client = TournamentCore::Instance()->Client();
  client.DownloadReplay(ListItem().tournamentId, ListItem().session, [self, download, &client](bool ok) {
    if (!self || self->download_ != download) return;
    TournamentGameEntry entry = self->ListItem();
    // Success alone is not enough: the client must also hold the replay. After a failure the row
    // is bound again as well, with replayLoaded false, so the indicator goes away.
    entry.session.replayLoaded = ok && client.Replay(entry.session.id) != nullptr;
    self->InitializeItem(std::move(entry));
  });
}

void TournamentGameRow::WatchReplay() {
  if (!matchHandler) {
    dflog::Error("Tournament match handler is not set.");
    return;
  }
  matchHandler->ReplayGameSession(ListItem().session);
}
