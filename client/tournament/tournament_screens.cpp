/*
 * Drives the tournament list and hub pages, starts the online match or a replay, and registers the
 * layout components that bind these screens. Both pages reload on opening and then on a timer:
 * login first, then the client loads its records, and the view is drawn from what the client
 * holds. On the hub, Play reports the player at the match through TournamentCore; the handler's
 * onPlay later fetches the ticket and ends in StartTournamentMatch, which fills recentMatch before
 * the game state changes. Callbacks that touch a page hold a Ref and test it, because an answer
 * can arrive after the page is gone.
 */
#include "client/tournament/tournament_screens.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "client/api/player_data.h"
#include "client/assets/asset_holder_core.h"
#include "client/chat/chat_ui_types.h"
#include "client/chat/room_chat_panel.h"
#include "client/match/game_manager.h"
#include "client/match_play/match_scene.h"
#include "client/match_play/quantum_simulation.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/text_format.h"
#include "client/services/ui_manager.h"
#include "client/tournament/active_match_rules.h"
#include "client/tournament/match_ticket.h"
#include "client/tournament/tournament_core.h"
#include "client/tournament/tournament_reminders.h"
#include "client/tournament/tournament_rules.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "client/tournament/view_parts.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_element.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "simulation/replay/input_log.h"

namespace {

using tournament_view::Say;
using tournament_view::Show;

using tournament_rules::EscapeRichText;
using tournaments::TournamentStatus;

void OnClick(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

// Title and content go into the dialog as they are, so a caller escapes backend text first.
// Without a UI manager nothing is shown and the call has no effect.
void Inform(const std::string& title, const std::string& content) {
  InformationWidget::Info info;
  info.title = title;
  info.content = content;
  info.okLable = Localize("Ui.Ok");
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Information, info);
}

// Names the tournament's own state for the list, where a running one reads as running. The hub's
// registration line uses RegistrationStatusText instead, which reads closed in that case.
std::string StatusWord(TournamentStatus s) {
  switch (s) {
    case TournamentStatus::NotStarted: return Localize("Tournament.Registration.NotYetOpen");
    case TournamentStatus::InvitationOpen: return Localize("Tournament.Registration.Open");
    case TournamentStatus::Running: return Localize("Tournament.Registration.Running");
    case TournamentStatus::Finished: return Localize("Tournament.Registration.Finished");
    case TournamentStatus::Cancelled: return Localize("Tournament.Registration.Cancelled");
    default: return Localize("Tournament.Registration.Closed");
  }
}

std::string Remaining(std::int64_t seconds) {
  if (seconds <= 0) return Localize("Tournament.Remaining.Now");
  // Two units are shown and the rest is cut off, not rounded: 90061 seconds give 1 day and 1 hour,
  // and 3599 give 59 minutes and 59 seconds.
  if (seconds >= 86400) return FormatText(Localize("Tournament.Remaining.DaysHours"), {std::to_string(seconds / 86400), std::to_string(seconds % 86400 / 3600)});
  if (seconds >= 3600) return FormatText(Localize("Tournament.Remaining.HoursMinutes"), {std::to_string(seconds / 3600), std::to_string(seconds % 3600 / 60)});
  return FormatText(Localize("Tournament.Remaining.MinutesSeconds"), {std::to_string(seconds / 60), std::to_string(seconds % 60)});
}

// Joins one team's escaped nicks with an ampersand. A team with nobody in it yet reads as the
// to-be-decided text, so an open bracket slot still shows something.
std::string Names(const std::vector<tournaments::MatchUser>& users, int team) {
  std::string out;
  for (const tournaments::MatchUser& u : users)
    if (u.team == team) out += (out.empty() ? "" : " & ") + EscapeRichText(u.nick);
  return out.empty() ? Localize("Tournament.Stage.Tbd") : out;
}

// The joined panel's line for the match's hub as the backend last told it.
std::string JoinedStatus(TournamentCore& core, const tournaments::Tournament& t, std::int64_t now) {
  // The joined hub's copy of the match comes first. Without one the tournament's active match is
  // read, so the caller must make sure it is set; Bind calls this only when joined, which includes
  // that test.
  const tournaments::Match m = core.Hub().Match() ? *core.Hub().Match() : *t.activeMatch;
  tournament_rules::MatchHubState state;
  state.backendReached = core.Hub().BackendReached();
  state.sessionInProgress = core.Handler().IsSessionInProgress();
  state.me = core.Client().CurrentUser() ? core.Client().CurrentUser()->id : 0;
  state.partySize = t.partySize;
  if (const tournaments::Phase* phase = t.FindPhase(m.phase)) state.teamsPerMatch = phase->teamsPerMatch;
  const tournament_rules::MatchPanelLine line = tournament_rules::MatchPanelFor(tournament_rules::MatchHubStatusOf(m, state, now), m, state);
  // A countdownTo above 0 is a moment, not a length: the line's text then holds a placeholder that
  // takes the time left from now. Otherwise the text is complete as it is.
  std::string text = line.countdownTo > 0 ? FormatText(line.text, {Remaining(line.countdownTo - now)}) : line.text;
  if (!line.warning.empty()) text += (text.empty() ? "" : "\n") + line.warning;
  return text;
}

}  // namespace

// ---- The list ----

std::vector<const tournaments::Tournament*> TournamentListPage::Shown(const std::vector<tournaments::Tournament>& all,
                                                                       const std::string& country, const std::string& zone) {
  // A requirement that is absent or empty lets everybody in. Otherwise both sides are lowered and
  // the wanted value is looked for anywhere inside the requirement, so "KE,UG" admits "ug"; the
  // requirement "all" admits any value.
  const auto allowed = [&](const tournaments::Tournament& t, const char* key, const std::string& value) {
    const auto it = t.customRequirements.find(key);
    if (it == t.customRequirements.end() || it->second.empty()) return true;
    std::string v = it->second;
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string want = value;
    std::transform(want.begin(), want.end(), want.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v == "all" || v.find(want) != std::string::npos;
  };
  // The pointers lead into the given vector and no tournament is copied, so the result must be
  // used before that list changes or is loaded again.
  std::vector<const tournaments::Tournament*> upcoming, finished;
  for (const tournaments::Tournament& t : all) {
    // An unknown country asks for "all": such a player sees tournaments without a country
    // requirement and those whose requirement contains that word. The zone test is skipped
    // altogether for an empty or "Default" zone.
    if (!allowed(t, "country", country.empty() ? "all" : country)) continue;
    if (!zone.empty() && zone != "Default" && !allowed(t, "zone", zone)) continue;
    (t.status == TournamentStatus::Finished || t.status == TournamentStatus::Cancelled ? finished : upcoming).push_back(&t);
  }
  // Open and running tournaments come soonest first, ended ones latest first. The caps below
  // follow the sort, so what falls away is the farthest future and the oldest past; 60 upcoming
  // and 10 ended give 50 + 4 = 54 rows.
  std::stable_sort(upcoming.begin(), upcoming.end(), [](auto* a, auto* b) { return a->startsAt < b->startsAt; });
  std::stable_sort(finished.begin(), finished.end(), [](auto* a, auto* b) { return a->startsAt > b->startsAt; });
  if (upcoming.size() > 50) upcoming.resize(50);
  if (finished.size() > 4) finished.resize(4);
  upcoming.insert(upcoming.end(), finished.begin(), finished.end());
  return upcoming;
}

void TournamentListPage::OnStart() {
  OnClick(backButton, [] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::None);
  });
  engine::Ref<TournamentListPage> self(this);
  OnClick(seasonButton, [self] {
    if (self && self->seasonPanel) self->seasonPanel->Open();
  });
  OnClick(whatsappButton, [self] {
    if (self) self->UpdatePhone();
  });
}

// Sends the number typed in, one request at a time: sendingPhone_ bars another until the answer
// comes. A number that ContactNumber does not accept is answered with the rule and nothing is
// sent.
void TournamentListPage::UpdatePhone() {
  if (sendingPhone_ || !whatsappInputField) return;
  const auto number = TournamentMobileNotification::ContactNumber(whatsappInputField->GetText());
  if (!number) {
    Inform("WhatsApp", Localize("Tournament.WhatsappNumberRule"));
    return;
  }
  // The number is the player's own: it is not logged.
  sendingPhone_ = true;
  if (whatsappButton) whatsappButton->SetInteractable(false);
  engine::Ref<TournamentListPage> self(this);
  TournamentMobileNotification::UpdatePhoneNumber(*number, [self](bool ok, const std::string& text) {
    if (!self) return;
    // The flag and the button are released together on success and on failure, so a refused number
    // can be corrected and sent again.
    self->sendingPhone_ = false;
    if (self->whatsappButton) self->whatsappButton->SetInteractable(true);
    Inform("WhatsApp", ok ? text : EscapeRichText(text));
  });
}

// open_ has to be set both ways, since Update uses it to stop the refresh of a hidden page. The
// season panel is closed along with the list.
void TournamentListPage::OnToggle(bool on, const StateData&) {
  open_ = on;
  if (!on && seasonPanel) seasonPanel->Close();
  if (on) Reload();
}

void TournamentListPage::Update() {
  if (!open_) return;
  sinceLoad_ += engine::Time::UnscaledDeltaTime();
  if (sinceLoad_ >= kRefreshSeconds) Reload();
}

void TournamentListPage::Reload() {
  // The clock restarts when the request goes out, not when it is answered, so a failed load is
  // tried again after the usual interval.
  sinceLoad_ = 0;
  engine::Ref<TournamentListPage> self(this);
  TournamentCore& core = *TournamentCore::Instance();
  core.EnsureLoggedIn([self](bool ok) {
    if (!self) return;
    if (!ok) {
      Say(self->emptyText, Localize("Tournament.ServerUnreachableRetry"));
      return;
    }
    TournamentCore::Instance()->Client().LoadTournamentList([self](bool loaded) {
      if (!self) return;
      // A failure changes only the message: the rows of the last good load stay on the screen.
      if (!loaded) Say(self->emptyText, Localize("Tournament.ListNotLoaded"));
      else self->Fill();
    });
  });
}

void TournamentListPage::Fill() {
  if (!rows) return;
  tournaments::TournamentClient& client = TournamentCore::Instance()->Client();
  const std::string zone = Senvara::Projects::LumoraVessaAssetHolderManager::CurrentAssetLabel;
  const auto shown = Shown(client.TournamentList(), PlayerSettings::LocalCountry(), zone);
  Say(title, Localize("Tournament.Title") + (zone.empty() || zone == "Default" ? std::string() : " | " + EscapeRichText(zone)));
  Say(emptyText, shown.empty() ? Localize("Tournament.NoneHere") : "");
  // The children are copied first, because destroying them while walking the parent's own list
  // would change it underfoot.
  const std::vector<engine::GameObject*> old = rows->Children();
  for (engine::GameObject* o : old) GetRuntime().DestroyImmediate(o);
  const std::int64_t now = client.ServerUtcNow();
  for (const tournaments::Tournament* t : shown) {
    engine::GameObject* row = engine::ui::InstantiateTemplate(rowTemplate, rows.Get(), GetRuntime());
    // All rows come from the same template, so one that cannot be made ends the loop instead of
    // failing again for the rest.
    if (!row) break;
    row->SetName("Tournament" + std::to_string(t->id));
    auto* height = row->GetComponent<engine::ui::LayoutElement>();
    if (!height) height = row->AddComponent<engine::ui::LayoutElement>();
    height->minHeight = height->preferredHeight = 80;
    // Play needs a started tournament by the server's clock, a confirmed player and a tournament
    // that is not over. It picks only the word on the row: the press opens the hub in both cases.
    const bool play = t->startsAt <= now && t->Confirmed() && t->status != TournamentStatus::Finished && t->status != TournamentStatus::Cancelled;
    std::string label = EscapeRichText(t->name) + "  |  " + StatusWord(t->status) + "  |  " + std::to_string(t->signUps) + "/" +
                        std::to_string(t->maxTeams) + "  |  " + Localize(play ? "Tournament.List.Play" : "Tournament.List.Open");
    // A long name is drawn smaller on its fresh card rather than past its edges.
    if (auto* text = row->GetComponentInChildren<engine::ui::Text>()) tournament_view::SayFitted(engine::Ref<engine::ui::Text>(text), label, text->fontSize, 20);
    if (auto* picture = row->GetComponentInChildren<TournamentPicture>()) {
      picture->Owner().SetName("Tournament" + std::to_string(t->id) + "Picture");
      picture->LoadImage(t->image);
    }
    if (auto* button = row->GetComponent<engine::ui::Button>()) {
      // The id is copied, not the pointer: a later load may replace the records the pointer leads
      // to before the row is pressed.
      const std::int64_t id = t->id;
      button->onClick.AddListener([id] { OpenTournamentHub(id); });
    }
  }
}

// ---- The hub ----

void OpenTournamentHub(std::int64_t tournamentId) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  // The id has to be in place before the page is shown, because OnToggle opens whatever tournament
  // tournamentId names.
  if (auto* hub = ui->GetPage<TournamentHubPage>()) hub->tournamentId = tournamentId;
  ui->GoToPage(Page_ID::TournamentHub);
}

// Wires the handler's two callbacks, the buttons and the panels. The button actions look the
// tournament up again at each press, since a reload may have replaced the record in the meantime.
void TournamentHubPage::OnStart() {
  // The session is open: the ticket first, then the match, played as the ticket's game.
  TournamentCore::Instance()->Handler().onPlay = [](const tournaments::Tournament& t, const tournaments::Match& m,
                                                    const tournaments::GameSession& s) {
    // Tournament, match and session are copied into the ticket's callback, since the references
    // given here may be gone by the time the game id arrives. The page is not captured, so the
    // start does not depend on the hub still being there.
    TournamentTicket::Prepare(t.id, [t, m, s](const std::string& gameId) { StartTournamentMatch(t, m, s, gameId); });
  };
  engine::Ref<TournamentHubPage> page(this);
  TournamentCore::Instance()->Handler().onReplay = [page](const tournaments::GameSession& s) {
    if (page) WatchTournamentReplay(page->tournamentId, s);
  };
  AttachTemplate(teams_, matchTeams, teamTemplate);
  OnClick(backButton, [] {
    // Away from the hub before the match started: no longer at the match.
    TournamentCore& core = *TournamentCore::Instance();
    // With a session in progress the hub stays joined, because leaving then would take the player
    // out of a match that is starting.
    if (core.Hub().Joined() && !core.Handler().IsSessionInProgress()) core.Hub().LeaveMatch();
    if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::TournamentList);
  });
  engine::Ref<TournamentHubPage> self(this);
  OnClick(signUpButton, [self] { if (self) self->SignUp(); });
  OnClick(joinCodeButton, [self] { if (self) self->JoinByCode(); });
  OnClick(createCodeButton, [self] { if (self) self->CreateCode(); });
  OnClick(playButton, [self] { if (self) self->Play(); });
  OnClick(standingsButton, [self] {
    if (!self || !self->scoresPanel) return;
    const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(self->tournamentId);
    // A currentPhaseId of 0 means that no phase is current, so there are no standings to open.
    if (t && t->currentPhaseId > 0) self->scoresPanel->OpenScores(t->id, t->currentPhaseId);
  });
  OnClick(matchesButton, [self] {
    if (!self || !self->matchesPanel) return;
    if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(self->tournamentId))
      self->matchesPanel->Open(*t, self->matches_);
  });
  OnClick(roundsButton, [self] {
    if (!self || !self->roundsPanel) return;
    const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(self->tournamentId);
    if (t && t->currentPhaseId > 0) self->roundsPanel->OpenRounds(t->id, t->currentPhaseId);
  });
  OnClick(bracketButton, [self] {
    if (!self || !self->bracketPanel) return;
    if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(self->tournamentId))
      self->bracketPanel->OpenBracket(*t, self->matches_);
  });
  OnClick(phasesButton, [self] {
    if (!self || !self->phasesPanel) return;
    if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(self->tournamentId)) self->phasesPanel->Open(*t);
  });
  if (phasesPanel)
    phasesPanel->onOpen = [self](int phaseId, bool bracket) {
      if (self) self->OpenPhase(phaseId, bracket);
    };
  if (matchesPanel && matchesPanel->detail)
    matchesPanel->detail->onJoinTournamentMatch = [self](std::int64_t tournamentId, const tournaments::Match& m) {
      // Only the player's own match of this hub's tournament is joined from its detail.
      const tournaments::Tournament* t = self ? TournamentCore::Instance()->Client().FindTournament(self->tournamentId) : nullptr;
      if (!t || t->id != tournamentId || !t->activeMatch || t->activeMatch->id != m.id) return;
      self->matchesPanel->Close();
      if (self->bracketPanel) self->bracketPanel->CloseBracket();
      if (self->roundsPanel) self->roundsPanel->CloseRounds();
      self->Play();
    };
}

// Leaving closes the hub's panels, which also ends the standings' retries, and forgets that the
// player was waiting for a match. It does not leave the match's hub itself: the back button does
// that.
void TournamentHubPage::OnToggle(bool on, const StateData&) {
  open_ = on;
  if (!on && scoresPanel) scoresPanel->CloseScores();
  if (!on && matchesPanel) matchesPanel->Close();
  if (!on && bracketPanel) bracketPanel->CloseBracket();
  if (!on && roundsPanel) roundsPanel->CloseRounds();
  if (!on && phasesPanel) phasesPanel->Close();
  if (!on) waitingToPlay_ = 0;
  if (!on) teams_.Drop(DestroyRow);
  if (on) Open(tournamentId);
}

void TournamentHubPage::Update() {
  if (!open_) return;
  sinceLoad_ += engine::Time::UnscaledDeltaTime();
  if (sinceLoad_ >= kRefreshSeconds) Reload();
}

// The old tournament's matches and scores go first, so that its bracket is not drawn under the new
// title. What the client already holds is shown at once, and the reload replaces it when the
// answer comes.
void TournamentHubPage::Open(std::int64_t id) {
  tournamentId = id;
  matches_.clear();
  scores_.clear();
  if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id)) Bind(*t);
  Reload();
}

void TournamentHubPage::Reload() {
  sinceLoad_ = 0;
  engine::Ref<TournamentHubPage> self(this);
  // The id is fixed for this load. If the page moves to another tournament before the answer, the
  // comparison below drops it rather than binding the wrong record.
  const std::int64_t id = tournamentId;
  TournamentCore::Instance()->EnsureLoggedIn([self, id](bool ok) {
    if (!self || !ok) return;
    TournamentCore::Instance()->Client().LoadTournament(id, [self, id](bool loaded) {
      if (!self || self->tournamentId != id) return;
      // The record is looked up after the load, since a pointer taken earlier may lead to replaced
      // data. A failure writes over the info line and leaves the rest of the page as it was.
      const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id);
      if (!loaded || !t) {
        Say(self->info, Localize("Tournament.NotLoaded"));
        return;
      }
      self->Bind(*t);
      self->LoadPhase(*t);
    });
  });
}

// A phase row's button: the bracket with every page of that phase's matches, or its rounds.
void TournamentHubPage::OpenPhase(int phaseId, bool bracket) {
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(tournamentId);
  if (!t || !t->FindPhase(phaseId)) return;
  if (!bracket) {
    if (roundsPanel) roundsPanel->OpenRounds(t->id, phaseId);
    return;
  }
  if (!bracketPanel) return;
  // The current phase's matches are already on the page; only another phase has to be loaded here.
  if (phaseId == t->currentPhaseId) return bracketPanel->OpenBracket(*t, matches_);
  engine::Ref<TournamentHubPage> self(this);
  const std::int64_t id = t->id;
  // Pages are asked one after the other, so the collected matches and the function that asks for
  // the next page must outlive this call; both are therefore shared.
  auto collected = std::make_shared<std::vector<tournaments::Match>>();
  // The function captures the pointer that holds it, so the two keep each other alive. Setting it
  // to null on an error, on a changed tournament and after the last page breaks that ring; a new
  // way out has to do the same.
  auto next = std::make_shared<std::function<void(int)>>();
  *next = [self, id, phaseId, collected, next](int page) {
    tournaments::MatchQuery q;
    q.tournamentId = id;
    q.phaseId = phaseId;
    q.page = page;
    TournamentCore::Instance()->Client().LoadMatchesPage(q, [self, id, page, collected, next](tournaments::Page<tournaments::Match> p) {
      if (!self || self->tournamentId != id || p.isError) {
        *next = nullptr;
        return;
      }
      collected->insert(collected->end(), p.items.begin(), p.items.end());
      // Pages count from 0: a total of 250 at 100 a page makes 3, so pages 1 and 2 are asked after
      // page 0 and the bracket opens after page 2.
      if (page + 1 < tournament_rules::PageCount(p.total, p.perPage)) return (*next)(page + 1);
      if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id))
        if (self->bracketPanel) self->bracketPanel->OpenBracket(*t, *collected);
      *next = nullptr;
    });
  };
  (*next)(0);
}

void TournamentHubPage::LoadPhase(const tournaments::Tournament& t) {
  const tournaments::Phase* phase = t.FindPhase(t.currentPhaseId);
  if (!phase) return;
  LoadMatchesFrom(t.id, phase->id, 0, {});
}

// Every page of the phase's matches (pages of 100 until the total is in), then its table.
void TournamentHubPage::LoadMatchesFrom(std::int64_t id, int phaseId, int page, std::vector<tournaments::Match> collected) {
  tournaments::MatchQuery q;
  q.tournamentId = id;
  q.phaseId = phaseId;
  q.perPage = 100;
  q.page = page;
  engine::Ref<TournamentHubPage> self(this);
  // The list travels by move from page to page, which is why the lambda is mutable. An error or a
  // changed tournament drops it, and matches_ keeps the last complete set.
  TournamentCore::Instance()->Client().LoadMatchesPage(q, [self, id, phaseId, page, collected = std::move(collected)](tournaments::Page<tournaments::Match> p) mutable {
    if (!self || self->tournamentId != id || p.isError) return;
    collected.insert(collected.end(), p.items.begin(), p.items.end());
    if (page + 1 < tournament_rules::PageCount(p.total, p.perPage)) return self->LoadMatchesFrom(id, phaseId, page + 1, std::move(collected));
    self->matches_ = std::move(collected);
    // An open match list follows the phase as the hub reloads it.
    if (self->matchesPanel && self->matchesPanel->Owner().ActiveSelf())
      if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id)) self->matchesPanel->Open(*t, self->matches_);
    if (self->bracketPanel && self->bracketPanel->Owner().ActiveSelf())
      if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id)) self->bracketPanel->OpenBracket(*t, self->matches_);
    // The table takes only the first 100 scores, with 0 as the group. If they fail to load, the
    // older scores stay and the text is still written again for the new matches.
    TournamentCore::Instance()->Client().LoadScoresPage(id, phaseId, 100, 0, 0, [self, id](tournaments::Page<tournaments::Score> s) {
      if (!self || self->tournamentId != id) return;
      if (!s.isError) self->scores_ = s.items;
      if (const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id))
        Say(self->phaseView, PhaseText(*t, self->matches_, self->scores_));
    });
  });
}

// Builds the phase's text from the records it is given: a bracket phase lists its matches under
// round headings, another phase lists its scores as a table. Scores are not read for a bracket,
// nor matches for a table.
std::string TournamentHubPage::PhaseText(const tournaments::Tournament& t, const std::vector<tournaments::Match>& matches,
                                         const std::vector<tournaments::Score>& scores) {
  const tournaments::Phase* phase = t.FindPhase(t.currentPhaseId);
  // Without a current phase the text says that the bracket comes at the start, except in a running
  // tournament, where it stays empty.
  if (!phase) return t.status == TournamentStatus::Running ? "" : Localize("Tournament.Hub.BracketAtStart");
  std::string out = FormatText(Localize("Tournament.Hub.Phase"), {std::to_string(phase->id)}) + "\n";
  const bool bracket = phase->type == tournaments::PhaseType::SingleElimination || phase->type == tournaments::PhaseType::DoubleElimination ||
                       phase->type == tournaments::PhaseType::DynamicBrackets;
  if (bracket) {
    // The larger of the two counts is used, in case the current round lies past the listed ones.
    // It decides the names: with 3 rounds, round 3 is the final and round 2 the semifinal.
    const int rounds = std::max(static_cast<int>(phase->rounds.size()), phase->round);
    // The map keeps the rounds in ascending order, whatever order the pages brought the matches
    // in; within a round numberInRound sorts them.
    std::map<int, std::vector<const tournaments::Match*>> byRound;
    for (const tournaments::Match& m : matches) byRound[m.round].push_back(&m);
    for (auto& [round, list] : byRound) {
      std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->numberInRound < b->numberInRound; });
      // Stage names count back from the last round and fit a bracket that halves each time, so the
      // other kinds get plain round numbers.
      std::string heading = phase->type == tournaments::PhaseType::SingleElimination
                                ? tournament_rules::BracketRoundLabel(round, rounds)
                                : FormatText(Localize("Tournament.Stage.Round"), {std::to_string(round)});
      // The stage names lead match titles ("Final | BO1"); a heading alone drops the separator.
      while (!heading.empty() && (heading.back() == '|' || heading.back() == ' ')) heading.pop_back();
      out += heading + "\n";
      for (const tournaments::Match* m : list) {
        if (m->bye) {
          out += "  " + FormatText(Localize("Tournament.Hub.Bye"), {Names(m->users, 0)}) + "\n";
          continue;
        }
        out += "  " + Names(m->users, 0) + " " + std::to_string(m->wins[0]) + "-" + std::to_string(m->wins[1]) + " " + Names(m->users, 1);
        out += m->Finished() ? "  " + Localize("Tournament.Match.Finished") + "\n" : "  " + tournament_rules::MatchDetailTitle(*m) + "\n";
      }
    }
    return out;
  }
  out += Localize("Tournament.Hub.TableHead") + "\n";
  for (const tournaments::Score& s : scores) {
    std::string names;
    for (const tournaments::PartyUser& u : s.users) names += (names.empty() ? "" : " & ") + EscapeRichText(u.nick);
    out += "#" + std::to_string(s.position) + "  " + names + "  " + FormatText(Localize("Tournament.Hub.Points"), {std::to_string(s.points)}) + "  " + std::to_string(s.matchesWon) + "-" +
           std::to_string(s.matchesDrawn) + "-" + std::to_string(s.matchesLost) + "\n";
  }
  return out;
}

// Redraws the whole hub from one tournament record. It runs on opening, after a reload and after
// Play, so it must bear being repeated; it also acts, by leaving the hub of a match that is over
// and by scheduling reminders.
void TournamentHubPage::Bind(const tournaments::Tournament& t) {
  tournaments::TournamentClient& client = TournamentCore::Instance()->Client();
  const std::int64_t now = client.ServerUtcNow();
  // The layout's size is the largest; a long name is drawn smaller (two lines at most upright).
  if (title && titleSize_ == 0) titleSize_ = title->fontSize;
  // titleSize_ keeps the layout's size from the first call, since SayFitted can shrink the text
  // and a later call would otherwise start from the shrunken size.
  tournament_view::SayFitted(title, EscapeRichText(t.name), titleSize_, 24);
  if (picture) picture->LoadImage(t.image);
  const std::string signUps = std::to_string(t.signUps), maxTeams = std::to_string(t.maxTeams);
  std::string about = EscapeRichText(t.description) + "\n" + FormatText(Localize("Tournament.Hub.Starts"), {tournament_rules::StartTimeText(t.startsAt)}) + "  |  " +
                      (t.partySize > 1 ? FormatText(Localize("Tournament.Hub.Parties"), {signUps, maxTeams, std::to_string(t.partySize)})
                                       : FormatText(Localize("Tournament.Hub.Players"), {signUps, maxTeams}));
  if (t.status == TournamentStatus::InvitationOpen || t.status == TournamentStatus::NotStarted) about += "  |  " + FormatText(Localize("Tournament.Hub.StartsIn"), {Remaining(t.startsAt - now)});
  Say(info, about);
  Say(registration, FormatText(Localize("Tournament.Registration"), {tournament_rules::RegistrationStatusText(t), tournament_rules::PlayerStatusText(t)}));
  Say(entryFee, tournament_rules::EntryFeeText(t));
  Say(partyWarning, tournament_rules::PartyWarning(t));
  const tournament_rules::SignUpButton button = tournament_rules::SignUpButtonFor(t);
  Show(signUpButton, button.shown);
  Show(standingsButton, t.currentPhaseId > 0);
  Show(matchesButton, t.currentPhaseId > 0);
  const tournaments::Phase* current = t.FindPhase(t.currentPhaseId);
  Show(bracketButton, current && tournament_rules::IsBracket(current->type));
  Show(roundsButton, current && !tournament_rules::IsBracket(current->type));
  // busy_ keeps the button dead while a sign-up is under way, even if a timed reload binds the
  // page in between.
  if (signUpButton) signUpButton->SetInteractable(button.clickable && !busy_);
  const bool partyOpen = t.partySize > 1 && t.Confirmed() && t.status == TournamentStatus::InvitationOpen;
  Show(codeInput, partyOpen);
  Show(joinCodeButton, partyOpen);
  // Only the leader is offered a new code, and only while the party has none; joining by code
  // stays open to any confirmed player of a party tournament while registration is open.
  Show(createCodeButton, partyOpen && t.party && t.party->isLeader && t.party->code.empty());
  std::string party;
  if (t.party && t.partySize > 1) {
    party = "Party";
    if (!t.party->code.empty()) party += " code: " + t.party->code;
    for (const tournaments::PartyUser& u : t.party->users) party += "\n  " + EscapeRichText(u.nick) + (u.leader ? " (Captain)" : "");
  }
  Say(partyText, party);
  const tournament_rules::HubStatus hubStatus = tournament_rules::HubStatusOf(t, now);
  const tournament_rules::PlayButton panel = tournament_rules::ActiveMatchFor(t, now);
  Say(matchTitle, t.activeMatch ? tournament_rules::MatchTitle(*t.activeMatch) + "\n" +
                                      FormatText(Localize("Tournament.Hub.Versus"), {Names(t.activeMatch->users, 0), Names(t.activeMatch->users, 1)})
                                : "");
  TournamentCore& core = *TournamentCore::Instance();
  // Being joined counts only for this very match: a hub joined for another match gives false here,
  // which the leaving below relies on.
  const bool joined = t.activeMatch && core.Hub().Joined() && core.Hub().JoinedMatchId() == t.activeMatch->id;
  // The match joined at this tournament's hub is over (or another is due) before its session opened: no longer there.
  if (!joined && core.Hub().Joined() && core.Handler().tournament && core.Handler().tournament->id == t.id &&
      !core.Handler().IsSessionInProgress())
    core.Hub().LeaveMatch();
  // Once joined, the line says what the match waits for; before its match is there, what the player waits for.
  const bool leader = t.partySize <= 1 || (t.party && t.party->isLeader);
  // Waiting ends when the match is there, when the hub's state has nothing left to wait for, or
  // when another tournament is shown.
  if (t.activeMatch || tournament_rules::JoinedPanelCloses(hubStatus) || waitingToPlay_ != t.id) waitingToPlay_ = 0;
  // The plain status is the starting point. A joined match replaces it with a loading text or, if
  // that is empty, the match hub's own line; a player who pressed Play before his match was there
  // gets what comes next, with a countdown if the next phase's time is known.
  std::string line = panel.status;
  if (joined) {
    line = tournament_rules::JoinedLoadingText(hubStatus, leader);
    if (line.empty()) line = JoinedStatus(core, t, now);
  } else if (waitingToPlay_ == t.id) {
    line = hubStatus == tournament_rules::HubStatus::WaitingForNextPhase && t.nextPhaseAt > 0
               ? FormatText(Localize("Tournament.Joined.NextPhase"), {Remaining(t.nextPhaseAt - now)})
               : tournament_rules::JoinedLoadingText(hubStatus, leader);
  }
  Say(matchStatus, line);
  BindMatchTeams(t);
  // The mark is set by SignUp and cleared before the reminders are made, so they are scheduled
  // once here, when a later reload shows the player confirmed.
  if (remindWhenConfirmed_ == t.id && t.Confirmed()) {
    remindWhenConfirmed_ = 0;
    TournamentMobileNotification::ScheduleReminders(t);
  }
  if (t.activeMatch && hubStatus == tournament_rules::HubStatus::MatchInProgress) TournamentMobileNotification::MatchRunning(t.activeMatch->id);
  // Play disappears once it has been accepted, whether the player is joined or still waiting, so
  // it cannot be pressed twice for the same match.
  Show(playButton, panel.shown && !joined && waitingToPlay_ != t.id);
  if (playButton) playButton->SetInteractable(panel.clickable);
  if (phasesPanel) phasesPanel->Refresh(t);
  std::string won;
  if (t.status == TournamentStatus::Finished)
    for (const tournaments::Winner& w : t.winners) {
      std::string names;
      for (const tournaments::PartyUser& u : w.users) names += (names.empty() ? "" : " & ") + EscapeRichText(u.nick);
      won += "Rank #" + std::to_string(w.place) + "  " + names + "\n";
    }
  Say(winners, won.empty() ? "" : Localize("Tournament.Winners") + "\n" + won);
  // Until matches or scores are in, the phase view is written from here; after that
  // LoadMatchesFrom does it when its data is complete.
  if (phaseView && matches_.empty() && scores_.empty()) Say(phaseView, PhaseText(t, matches_, scores_));
}

void TournamentHubPage::BindMatchTeams(const tournaments::Tournament& t) {
  if (!t.activeMatch) {
    teams_.Fill({});
    return;
  }
  // Who is at the match's hub as the backend last said: the joined hub's own reload of the
  // match when the player is there, else the tournament's (reloaded with the page).
  TournamentCore& core = *TournamentCore::Instance();
  // The joined hub's copy is used only if it belongs to the active match, so the presence of
  // another match is not shown on these teams.
  const bool joined = core.Hub().Joined() && core.Hub().JoinedMatchId() == t.activeMatch->id && core.Hub().Match();
  const tournaments::Match m = joined ? *core.Hub().Match() : *t.activeMatch;
  const tournament_rules::HubPresence presence = tournament_rules::PresenceOf(m);
  std::vector<TournamentTeamEntry> rows;
  for (const int team : tournament_rules::TeamNumbers(2))
    rows.push_back({t.id, m, team, t.partySize, {}, presence.connected, presence.ready});
  teams_.Fill(rows);
}

void TournamentHubPage::SignUp() {
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(tournamentId);
  if (!t || busy_) return;
  engine::Ref<TournamentHubPage> self(this);
  const std::int64_t id = tournamentId;
  // Both ways in share this step: a free entry runs it at once, a paid one from the dialog's Yes.
  // busy_ is set inside it, so a dialog that is turned down leaves the button usable.
  const auto go = [self, id] {
    if (!self) return;
    self->busy_ = true;
    TournamentCore::Instance()->Client().SignUp(id, [self, id](tournaments::Answer a) {
      if (a.ok) {
        // The reminders follow the backend's word that he is in, whichever screen he went on to.
        TournamentCore::Instance()->Client().LoadTournament(id, [id](bool loaded) {
          const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(id);
          if (loaded && t) TournamentMobileNotification::ScheduleReminders(*t);
        });
      }
      // The reminders above are asked for before this test, since they do not need the page; what
      // follows does.
      if (!self) return;
      self->busy_ = false;
      if (!a.ok) Inform(Localize("Tournament.SignUp"), a.message.empty() ? Localize("Tournament.SignUpFailed") : EscapeRichText(a.message));
      else self->remindWhenConfirmed_ = id;  // a party's entry may be confirmed later: reminded then
      // The reload ends in Bind, which makes the button live again if the rules still allow it;
      // busy_ must be false by then.
      self->Reload();
    });
  };
  if (t->entryFee.empty()) return go();
  // A paid entry only once the player agreed to the fee.
  ConfirmationWidget::ConfirmInfo confirm;
  confirm.title = Localize(TournamentTicket::kPurchaseTitle);
  confirm.content = FormatText(Localize("Tournament.SignUpTo"), {EscapeRichText(t->name), tournament_rules::EntryFeeText(*t)});
  confirm.onClickYes = go;
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Confirmation, confirm);
}

void TournamentHubPage::JoinByCode() {
  std::string code = codeInput ? codeInput->GetText() : "";
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  engine::Ref<TournamentHubPage> self(this);
  TournamentCore::Instance()->Client().AcceptPartyCode(tournamentId, code, [self](tournaments::Answer a) {
    if (!self) return;
    static const std::map<std::string, std::string> kKeys{
        {"ok", "Tournament.Party.Joined"},       {"malformed", "Tournament.Party.Malformed"},
        {"notExist", "Tournament.Party.NoSuchCode"}, {"full", "Tournament.Party.Full"},
        {"gone", "Tournament.Party.Gone"},       {"regClosed", "Tournament.Party.RegistrationClosed"},
        {"notSignedUp", "Tournament.Party.SignUpFirst"}};
    // Success is looked up under its own key, a refusal under the backend's code. A code that is
    // not in the table falls back to the general not-joined text.
    const auto it = kKeys.find(a.ok ? "ok" : a.code);
    Inform(Localize("Tournament.Party"), Localize(it != kKeys.end() ? it->second : "Tournament.Party.NotJoined"));
    self->Reload();
  });
}

void TournamentHubPage::CreateCode() {
  engine::Ref<TournamentHubPage> self(this);
  TournamentCore::Instance()->Client().CreatePartyCode(tournamentId, [self](tournaments::Answer a) {
    if (!self) return;
    // Success brings no message: the code shows up in the party text when the reload binds the
    // page.
    if (!a.ok) Inform(Localize("Tournament.Party"), EscapeRichText(a.message));
    self->Reload();
  });
}

void TournamentHubPage::Play() {
  const tournaments::Tournament* t = TournamentCore::Instance()->Client().FindTournament(tournamentId);
  if (!t) return;
  if (!t->activeMatch) {
    // Nothing to join yet (the phase is ending): he is told what comes and when.
    if (tournament_rules::ActiveMatchFor(*t, TournamentCore::Instance()->Client().ServerUtcNow()).clickable) waitingToPlay_ = t->id;
    // Bind turns the mark just set into a waiting line and hides Play. If the rules do not make
    // Play clickable, the mark is not set and the page is only redrawn.
    return Bind(*t);
  }
  // The settings are checked before the player is reported at the match.
  const tournament_rules::MatchStart start = tournament_rules::BuildMatchStart(*t, *t->activeMatch, "");
  // Only the validity and the error of this start count, so it is built without a currency. The
  // start that is played is built again in StartTournamentMatch with the session, the game id and
  // the player's currency.
  if (!start.valid) {
    dflog::Warning("tournament " + std::to_string(t->id) + ": " + start.error);
    Inform(Localize(TournamentTicket::kCancelledTitle), EscapeRichText(start.error));
    return;
  }
  // Joining comes before Bind, which reads the hub's joined state to hide Play and to choose the
  // status line.
  TournamentCore::Instance()->JoinActiveMatch(*t);
  Bind(*t);
}

// The backend opened the session of the match's next game: the online match in its room.
void StartTournamentMatch(const tournaments::Tournament& t, const tournaments::Match& m, const tournaments::GameSession& session,
                          const std::string& gameId) {
  const PlayerData* me = MainUser::GetPlayerData();
  // Built anew because the room now comes from the session and the game id from the ticket. Player
  // data may be missing, in which case the currency is empty and the start goes on.
  const tournament_rules::MatchStart start = tournament_rules::BuildMatchStart(t, m, me ? me->userCurrency : "", &session, gameId);
  if (!start.valid) {
    dflog::Warning("tournament " + std::to_string(t.id) + ": " + start.error);
    Inform(Localize(TournamentTicket::kCancelledTitle), EscapeRichText(start.error));
    return;
  }
  GameManager* manager = GameManager::Instance();
  RecetMatch match;
  match.roomName = start.room;
  match.challengeSource = ChallengeSource::Private;
  match.gameData.matchType = MatchType::tournament;
  match.gameData.gameID = gameId;
  match.gameData.amount = "0" + (me ? me->userCurrency : std::string());
  match.gameData.gameConfig = start.config;
  match.gameData.stadium = start.stadium.empty() ? "0" : start.stadium;
  match.gameData.data = start.data;
  // The match is put in place before the state changes below, so that whatever the change starts
  // finds this match and not the one before.
  manager->recentMatch = match;
  // The deadline passed on already has the guard's margin of 120 seconds taken off, so nothing is
  // subtracted here.
  TournamentCore::Instance()->MatchStarted(t.id, start.deadlineUnix);
  // The room is named by the match's shared key, told only to its players: not logged.
  dflog::Info("PlayTournament: match " + std::to_string(m.id) + ", game " + std::to_string(session.game));
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
}

// Plays a game from the input log the client already holds; nothing is downloaded here. A log that
// is missing and one that cannot be read end in the same way, with the reason in the log and a
// general message for the player.
void WatchTournamentReplay(std::int64_t tournamentId, const tournaments::GameSession& session) {
  const std::vector<std::uint8_t>* bytes = TournamentCore::Instance()->Client().Replay(session.id);
  replay::InputLogReadResult read = bytes ? replay::ReadInputLog(*bytes) : replay::InputLogReadResult{std::nullopt, "not on the phone"};
  if (!read.Log) {
    dflog::Warning("the replay of game " + std::to_string(session.id) + " cannot be played: " + read.Error);
    Inform(Localize("Tournament.Replay"), Localize("Tournament.ReplayNotAvailable"));
    return;
  }
  GameManager* manager = GameManager::Instance();
  RecetMatch match;
  match.gameData.matchType = MatchType::tournament;
  // The match carries no room or settings, only its type and the spectating mark; what is played
  // comes from the input log.
  match.isSpectating = true;
  manager->recentMatch = match;
  // The replay is put in place before the scene is loaded, so the scene can find it when it
  // starts. The log is moved out, since read is not used afterwards.
  QuantumSimulation::NextReplay = std::move(*read.Log);
  TournamentCore::Instance()->ReplayStarted(tournamentId);
  dflog::Info("replay of match " + std::to_string(session.matchId) + ", game " + std::to_string(session.game));
  GameManager::LoadScene(kInGameSceneIndex, true);
}

// Ties the type names that the layouts write to the components made for them. The strings given to
// Bind and Read are the layouts' property names, so renaming one here means renaming it in the
// layout files too; a plain field rename in C++ does not.
void RegisterTournamentComponents() {
  using engine::ui::Json;
  using engine::ui::LayoutBinder;
  engine::ui::RegisterComponentType("TournamentListPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    // A page is added with its Page_ID, unlike rows and panels, because GoToPage names pages by
    // that id.
    auto* page = AddPage<TournamentListPage>(o, Page_ID::TournamentList);
    b.Bind(p, "backButton", page->backButton);
    b.Bind(p, "title", page->title);
    b.Bind(p, "emptyText", page->emptyText);
    b.Bind(p, "rows", page->rows);
    b.Bind(p, "seasonButton", page->seasonButton);
    b.Bind(p, "seasonPanel", page->seasonPanel);
    b.Bind(p, "whatsappInputField", page->whatsappInputField);
    b.Bind(p, "whatsappButton", page->whatsappButton);
    // The current value is passed as the fallback, so a layout that does not name a template keeps
    // the default from the class.
    page->rowTemplate = engine::ui::Read<std::string>(p, "rowTemplate", page->rowTemplate);
  });
  engine::ui::RegisterComponentType("TournamentPicture", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* picture = o.AddComponent<TournamentPicture>();
    b.Bind(p, "image", picture->image);
    b.Bind(p, "loadingIndicator", picture->loadingIndicator);
  });
  engine::ui::RegisterComponentType("TournamentScoreRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentScoreRow>();
    b.Bind(p, "place", row->place);
    b.Bind(p, "party", row->party);
    b.Bind(p, "points", row->points);
    b.Bind(p, "matchWins", row->matchWins);
    b.Bind(p, "matchLoses", row->matchLoses);
    b.Bind(p, "gameWins", row->gameWins);
    b.Bind(p, "gameLoses", row->gameLoses);
    b.Bind(p, "stat1Sum", row->stat1Sum);
    b.Bind(p, "stat2Sum", row->stat2Sum);
    b.Bind(p, "loseWeight", row->loseWeight);
    b.Bind(p, "rounds", row->rounds);
    b.Bind(p, "finishIndicator", row->finishIndicator);
  });
  engine::ui::RegisterComponentType("TournamentGroupButtonRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentGroupButtonRow>();
    b.Bind(p, "button", row->button);
    b.Bind(p, "label", row->label);
    // The same button serves groups and rounds: the layout sets word to the label's first part and
    // namePrefix to the start of the object's name, so "Group" with group 2 reads "Group 2".
    row->word = engine::ui::Read<std::string>(p, "word", row->word);
    row->namePrefix = engine::ui::Read<std::string>(p, "namePrefix", row->namePrefix);
  });
  engine::ui::RegisterComponentType("TournamentMemberRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentMemberRow>();
    b.Bind(p, "nick", row->nick);
    b.Bind(p, "goalText", row->goalText);
    b.Bind(p, "matchStatusText", row->matchStatusText);
    b.Bind(p, "disconnectIndicator", row->disconnectIndicator);
    b.Bind(p, "readyIndicator", row->readyIndicator);
  });
  engine::ui::RegisterComponentType("TournamentTeamRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentTeamRow>();
    b.Bind(p, "teamPoints", row->teamPoints);
    b.Bind(p, "winIndicator", row->winIndicator);
    b.Bind(p, "members", row->members);
    row->memberTemplate = engine::ui::Read<std::string>(p, "memberTemplate", row->memberTemplate);
  });
  engine::ui::RegisterComponentType("TournamentMatchRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentMatchRow>();
    b.Bind(p, "button", row->button);
    b.Bind(p, "matchTitle", row->matchTitle);
    b.Bind(p, "teams", row->teams);
  });
  engine::ui::RegisterComponentType("TournamentBracketMatchRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentBracketMatchRow>();
    b.Bind(p, "button", row->button);
    b.Bind(p, "matchTitle", row->matchTitle);
    b.Bind(p, "teams", row->teams);
    b.Bind(p, "matchConnector", row->matchConnector);
    b.Bind(p, "matchStub", row->matchStub);
    b.Bind(p, "matchConnectorRect", row->matchConnectorRect);
    b.Bind(p, "matchConnectorLineRect", row->matchConnectorLineRect);
    b.Bind(p, "matchListItemRect", row->matchListItemRect);
  });
  engine::ui::RegisterComponentType("TournamentBracketRoundRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentBracketRoundRow>();
    b.Bind(p, "matchList", row->matchList);
  });
  engine::ui::RegisterComponentType("TournamentRoundsPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<TournamentRoundsPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "title", panel->title);
    b.Bind(p, "loadingStatus", panel->loadingStatus);
    b.Bind(p, "emptyText", panel->emptyText);
    b.Bind(p, "content", panel->content);
    b.Bind(p, "loadingIndicator", panel->loadingIndicator);
    b.Bind(p, "roundButtons", panel->roundButtons);
    b.Bind(p, "matchList", panel->matchList);
    b.Bind(p, "detail", panel->detail);
  });
  engine::ui::RegisterComponentType("TournamentBracketPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<TournamentBracketPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "title", panel->title);
    b.Bind(p, "emptyText", panel->emptyText);
    b.Bind(p, "roundList", panel->roundList);
    b.Bind(p, "detail", panel->detail);
  });
  engine::ui::RegisterComponentType("TournamentGameRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentGameRow>();
    b.Bind(p, "info", row->info);
    b.Bind(p, "status", row->status);
    b.Bind(p, "downloadReplayButton", row->downloadReplayButton);
    b.Bind(p, "watchReplayButton", row->watchReplayButton);
    b.Bind(p, "downloadIndicator", row->downloadIndicator);
  });
  engine::ui::RegisterComponentType("TournamentMatchDetailPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<TournamentMatchDetailPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "joinMatchButton", panel->joinMatchButton);
    b.Bind(p, "matchTitle", panel->matchTitle);
    b.Bind(p, "gameSessionStatus", panel->gameSessionStatus);
    b.Bind(p, "matchTeamList", panel->matchTeamList);
    b.Bind(p, "gameSessionList", panel->gameSessionList);
    b.Bind(p, "gameSessionLoadingIndicator", panel->gameSessionLoadingIndicator);
    b.Bind(p, "adminContainer", panel->adminContainer);
  });
  engine::ui::RegisterComponentType("TournamentMatchesPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<TournamentMatchesPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "title", panel->title);
    b.Bind(p, "emptyText", panel->emptyText);
    b.Bind(p, "matchList", panel->matchList);
    b.Bind(p, "detail", panel->detail);
  });
  engine::ui::RegisterComponentType("TournamentWinningsRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentWinningsRow>();
    b.Bind(p, "itemTitle", row->itemTitle);
    b.Bind(p, "itemId", row->itemId);
    b.Bind(p, "itemAmount", row->itemAmount);
  });
  engine::ui::RegisterComponentType("SeasonStatsPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<SeasonStatsPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "title", panel->title);
    b.Bind(p, "statTournamentsPlayed", panel->statTournamentsPlayed);
    b.Bind(p, "statTournamentsWon", panel->statTournamentsWon);
    b.Bind(p, "statGameSessionPlayed", panel->statGameSessionPlayed);
    b.Bind(p, "status", panel->status);
    b.Bind(p, "statsContainer", panel->statsContainer);
    b.Bind(p, "loadingIndicator", panel->loadingIndicator);
    b.Bind(p, "seasonWinningsList", panel->seasonWinningsList);
  });
  engine::ui::RegisterComponentType("TournamentRoundRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentRoundRow>();
    b.Bind(p, "roundInfo", row->roundInfo);
    b.Bind(p, "matchStatus", row->matchStatus);
  });
  engine::ui::RegisterComponentType("TournamentPhaseRow", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* row = o.AddComponent<TournamentPhaseRow>();
    b.Bind(p, "title", row->title);
    b.Bind(p, "status", row->status);
    b.Bind(p, "state", row->state);
    b.Bind(p, "currentPosition", row->currentPosition);
    b.Bind(p, "totalPoints", row->totalPoints);
    b.Bind(p, "warning", row->warning);
    b.Bind(p, "finishTitle", row->finishTitle);
    b.Bind(p, "finishStatus", row->finishStatus);
    b.Bind(p, "finishWarning", row->finishWarning);
    b.Bind(p, "phaseTimer", row->phaseTimer);
    b.Bind(p, "bracketButton", row->bracketButton);
    b.Bind(p, "roundsButton", row->roundsButton);
    b.Bind(p, "statsContainer", row->statsContainer);
    b.Bind(p, "finishContainer", row->finishContainer);
    b.Bind(p, "roundList", row->roundList);
    b.Bind(p, "content", row->content);
    row->roundTemplate = engine::ui::Read<std::string>(p, "roundTemplate", row->roundTemplate);
  });
  engine::ui::RegisterComponentType("TournamentPhasesPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<TournamentPhasesPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "title", panel->title);
    b.Bind(p, "emptyText", panel->emptyText);
    b.Bind(p, "phaseList", panel->phaseList);
  });
  // The panel's row and group-button templates are not read from the layout, so the names set in
  // its class apply.
  engine::ui::RegisterComponentType("TournamentScoresPanel", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* panel = o.AddComponent<TournamentScoresPanel>();
    b.Bind(p, "closeButton", panel->closeButton);
    b.Bind(p, "title", panel->title);
    b.Bind(p, "loadingStatus", panel->loadingStatus);
    b.Bind(p, "knockoutLineText", panel->knockoutLineText);
    b.Bind(p, "content", panel->content);
    b.Bind(p, "loadingIndicator", panel->loadingIndicator);
    b.Bind(p, "knockoutLine", panel->knockoutLine);
    b.Bind(p, "groupButtons", panel->groupButtons);
    b.Bind(p, "leaderboard", panel->leaderboard);
    b.Bind(p, "knockedOut", panel->knockedOut);
  });
  // The hub's room chat: the tournament shown, while the hub is open.
  engine::ui::RegisterComponentType("TournamentRoomChat", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* c = o.AddComponent<RoomChatPanel>();
    BindRoomChatPanel(*c, p, b);
    // The reference sits in shared storage because roomName reads it after this function has
    // returned; it also gives Bind an address that stays valid for as long as the chat keeps that
    // function.
    auto hub = std::make_shared<engine::Ref<TournamentHubPage>>();
    b.Bind(p, "hub", *hub);
    c->roomName = [hub] {
      const TournamentHubPage* page = hub->Get();
      // The room is worked out at each call, not fixed: an empty name, given while the hub is
      // hidden or has no tournament, means no room.
      if (!page || page->tournamentId == 0 || !page->Owner().ActiveInHierarchy()) return std::string();
      return RtcChatRoom::TournamentRoom(std::to_string(page->tournamentId));
    };
  });
  engine::ui::RegisterComponentType("TournamentHubPage", [](engine::GameObject& o, const Json& p, LayoutBinder& b) {
    auto* page = AddPage<TournamentHubPage>(o, Page_ID::TournamentHub);
    b.Bind(p, "backButton", page->backButton);
    b.Bind(p, "signUpButton", page->signUpButton);
    b.Bind(p, "createCodeButton", page->createCodeButton);
    b.Bind(p, "joinCodeButton", page->joinCodeButton);
    b.Bind(p, "playButton", page->playButton);
    b.Bind(p, "standingsButton", page->standingsButton);
    b.Bind(p, "scoresPanel", page->scoresPanel);
    b.Bind(p, "matchesButton", page->matchesButton);
    // OnStart sets callbacks on this panel's detail and on the phases panel, and skips either one
    // that the layout has not bound.
    b.Bind(p, "matchesPanel", page->matchesPanel);
    b.Bind(p, "bracketButton", page->bracketButton);
    b.Bind(p, "bracketPanel", page->bracketPanel);
    b.Bind(p, "roundsButton", page->roundsButton);
    b.Bind(p, "roundsPanel", page->roundsPanel);
    b.Bind(p, "phasesButton", page->phasesButton);
    b.Bind(p, "phasesPanel", page->phasesPanel);
    b.Bind(p, "title", page->title);
    b.Bind(p, "info", page->info);
    b.Bind(p, "registration", page->registration);
    b.Bind(p, "entryFee", page->entryFee);
    b.Bind(p, "partyWarning", page->partyWarning);
    b.Bind(p, "partyText", page->partyText);
    b.Bind(p, "phaseView", page->phaseView);
    b.Bind(p, "matchTitle", page->matchTitle);
    b.Bind(p, "matchStatus", page->matchStatus);
    b.Bind(p, "winners", page->winners);
    b.Bind(p, "codeInput", page->codeInput);
    b.Bind(p, "picture", page->picture);
    b.Bind(p, "matchTeams", page->matchTeams);
    page->teamTemplate = engine::ui::Read<std::string>(p, "teamTemplate", page->teamTemplate);
  });
}
