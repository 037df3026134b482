/*
 * Turns tournament records into the texts, flags and progress marks that phase and round rows
 * show. PhaseRowFor builds a whole phase row, and much of it hangs on whether IsUserKnockedOut
 * says the player is out. RoundMatchStatus does the same job for a single round, from the player's
 * own matches. The functions keep no state between calls, so a row is brought up to date by
 * building it again from newer records.
 */
#include "client/tournament/phase_rows.h"

#include <algorithm>
#include <set>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/tournament/score_rows.h"

namespace tournament_rules {

namespace {

using tournaments::PhaseType;
using tournaments::TournamentStatus;

// "Arena", "Arena | Deathmatch", "Arena | Max {0} loses".
std::string WithLosses(const char* name, int maxLosses) {
  const std::string base = Localize(name);
  // Zero or less means no limit on losses, as in IsUserKnockedOut.
  if (maxLosses <= 0) return base;
  if (maxLosses == 1) return base + " | " + Localize("Tournament.PhaseRow.Deathmatch");
  return base + " | " + FormatText(Localize("Tournament.PhaseRow.MaxLoses"), {std::to_string(maxLosses)});
}

// The colour is given without its "#", which is added here.
std::string Colored(const char* color, const std::string& text) { return "<color=#" + std::string(color) + ">" + text + "</color>"; }

}  // namespace

// There are two ways to be out: reaching the phase's loss limit, or missing from the phase that
// follows. A player who never took part in this phase is not knocked out of it.
bool IsUserKnockedOut(const tournaments::Tournament& t, const tournaments::Phase& phase) {
  if (!phase.participates) return false;
  int limit = 0;
  switch (phase.type) {
    case PhaseType::SingleElimination:
    case PhaseType::DynamicBrackets: limit = 1; break;
    case PhaseType::DoubleElimination: limit = 2; break;
    case PhaseType::Arena:
    // A limit of 0 switches the loss test off. With maxLosses 3 the third loss puts the player
    // out; in a double elimination the second does.
    case PhaseType::RoundRobin: limit = phase.maxLosses > 0 ? phase.maxLosses : 0; break;
  }
  if (limit > 0 && phase.losses >= limit) return true;
  // Missing from the next phase counts only once the tournament has moved past this one; until
  // then the player may still advance. The last phase has no next one to look at.
  if (phase.id >= t.phaseCount || phase.id >= t.currentPhaseId) return false;
  const tournaments::Phase* next = t.FindPhase(phase.id + 1);
  return !next || !next->participates;
}

std::string PhaseTypeText(const tournaments::Phase& phase) {
  switch (phase.type) {
    case PhaseType::Arena: return WithLosses("Tournament.PhaseRow.Arena", phase.maxLosses);
    case PhaseType::SingleElimination:
    case PhaseType::DynamicBrackets: return Localize("Tournament.PhaseRow.SingleBracket");
    case PhaseType::RoundRobin: return WithLosses("Tournament.PhaseRow.Group", phase.maxLosses);
    case PhaseType::DoubleElimination: return Localize("Tournament.PhaseRow.DoubleBracket");
  }
  return "-";
}

int PhaseGroupSize(const tournaments::Phase& phase) {
  if (phase.type == PhaseType::DynamicBrackets) {
    // Each round halves the bracket, so 4 rounds with 2 teams per match give 8 * 2 = 16 teams. The
    // size becomes an int before 1 is taken off, so an empty round list gives -1, raised to 0, and
    // not a huge unsigned number. The cap of 20 bounds the shift.
    const int r = std::min(20, std::max(static_cast<int>(phase.rounds.size()) - 1, 0));
    return (1 << r) * phase.teamsPerMatch;
  }
  if (!HasGroups(phase)) return phase.teams;
  // Whole division: 10 teams in 4 groups are shown as 2.
  return phase.teams / phase.groupCount;
}

// Players level on a place share a range, such as "3-5"; a range of one place is shown as "3".
std::string PositionRange(const tournaments::Phase& phase) {
  if (phase.positionTop == phase.positionBottom) return std::to_string(phase.positionTop);
  return std::to_string(phase.positionTop) + "-" + std::to_string(phase.positionBottom);
}

std::string UserPosition(const tournaments::Phase& phase) {
  return FormatText(Localize("Tournament.PhaseRow.Position"), {PositionRange(phase), std::to_string(PhaseGroupSize(phase))});
}

std::string FinalPlaceText(const tournaments::Tournament& t) {
  // Zero or less means that no final place has been given yet.
  if (t.finalPlace <= 0) return Localize("Tournament.PhaseRow.WaitingPlacement");
  return FormatText(Localize("Tournament.PhaseRow.Finished"), {std::to_string(t.finalPlace)});
}

PhaseRow PhaseRowFor(const tournaments::Tournament& t, const tournaments::Phase& phase) {
  PhaseRow row;
  const bool out = IsUserKnockedOut(t, phase);
  // A phase with no rounds counts as done at once, since 0 played reaches 0.
  const bool done = out || phase.roundsPlayed >= static_cast<int>(phase.rounds.size());
  const bool current = phase.id == t.currentPhaseId;
  row.title = FormatText(Localize("Tournament.Hub.Phase"), {std::to_string(phase.id)});
  row.status = "| " + PhaseTypeText(phase);
  // Only a phase that has begun can be opened; a dynamic bracket only by its own players.
  if (t.currentPhaseId >= phase.id) {
    row.arenaButton = phase.type == PhaseType::Arena;
    row.roundRobinButton = phase.type == PhaseType::RoundRobin;
    row.bracketButton = phase.type == PhaseType::SingleElimination || phase.type == PhaseType::DoubleElimination ||
                        (phase.type == PhaseType::DynamicBrackets && phase.participates);
  }
  // A player who is out sees only the rounds up to the last one played: with 2 of 5 played, rounds
  // 3 to 5 are left out.
  for (const tournaments::Round& r : phase.rounds)
    if (!out || r.id <= phase.roundsPlayed) row.rounds.push_back(r.id);
  // The timer counts to the next phase, so the last phase has none and its target stays 0.
  row.timerShown = current && t.currentPhaseId < t.phaseCount;
  row.timerTarget = row.timerShown ? t.nextPhaseAt : 0;
  row.statsShown = phase.participates;
  if (phase.participates) {
    row.position = UserPosition(phase);
    row.points = FormatText(Localize("Tournament.PhaseRow.TotalPoints"), {std::to_string(phase.points)});
  }
  // The notice is for a player who has finished the current phase's rounds, is still in, and has
  // no final place yet.
  if (done && phase.participates && !out && current && t.finalPlace == 0) {
    row.warningShown = true;
    if (phase.id < t.phaseCount) {
      const tournaments::Phase* next = t.FindPhase(phase.id + 1);
      const bool groups = HasGroups(phase);
      // The number that advances is the size of the next phase, in players for a party of one and
      // otherwise in teams. An unknown next phase gives 0.
      int on = next ? (t.partySize == 1 ? next->maxPlayers : next->teams) : 0;
      // The places are split evenly over the groups: 32 places from 4 groups show as the top 8 of
      // each.
      if (groups) on /= phase.groupCount;
      const char* key = t.partySize == 1 ? (groups ? "Tournament.PhaseRow.TopPlayersOfGroup" : "Tournament.PhaseRow.TopPlayers")
                                         : (groups ? "Tournament.PhaseRow.TopTeamsOfGroup" : "Tournament.PhaseRow.TopTeams");
      row.warning = FormatText(Localize(key), {std::to_string(on), PositionRange(phase)});
    } else {
      row.warning = Localize("Tournament.PhaseRow.FinalPlacementLater");
    }
  }
  bool finishStep = true;  // the "Your place" box may be shown (not for the current phase he is out of)
  // The tournament's end is tested first, so it overrides any comparison of phase numbers. While
  // it runs with phase 2 current, phase 1 is After and phase 3 is Before. Phase 2 is During, or
  // After with the finish step During if the player is out.
  if (t.status == TournamentStatus::Finished || t.status == TournamentStatus::Cancelled) {
    row.contentEnabled = false;
    row.phaseProgress = row.finishProgress = Progress::After;
  } else if (phase.id > t.currentPhaseId) {
    row.phaseProgress = Progress::Before;
  } else if (phase.id < t.currentPhaseId) {
    row.phaseProgress = row.finishProgress = Progress::After;
  } else if (!out) {
    row.phaseProgress = Progress::During;
  } else {
    row.phaseProgress = Progress::After;
    row.finishProgress = Progress::During;
    finishStep = false;
  }
  // Places from 2 down get the "your place" box on the last phase. A winner goes on to the code
  // below, where no box is shown because he is not out.
  if (finishStep && !out && phase.participates && t.status == TournamentStatus::Finished && phase.id == t.phaseCount && t.finalPlace >= 2) {
    row.finishShown = true;
    row.finishTitle = Localize("Tournament.PhaseRow.YourPlace");
    row.finishStatus = FinalPlaceText(t);
    return row;
  }
  row.finishShown = out;
  if (out) {
    row.finishTitle = Localize("Tournament.PhaseRow.KnockedOut");
    row.finishStatus = FinalPlaceText(t);
    row.finishWarningShown = !t.prizeDelivered;
    if (row.finishWarningShown) row.finishWarning = Localize("Tournament.PhaseRow.OutPrizesLater");
  }
  return row;
}

std::string RoundInfo(const tournaments::Round& round) {
  return FormatText(Localize("Tournament.PhaseRow.Round"), {std::to_string(round.id), std::to_string(round.maxGames)});
}

// Looks up the player's match of this round and words its result from his side. An empty text
// means he is not in the phase, and "-" that there is no result to tell.
std::string RoundMatchStatus(const tournaments::Phase& phase, const tournaments::Round& round, const std::vector<tournaments::Match>& mine,
                             std::int64_t me) {
  using tournaments::MatchStatus;
  if (!phase.participates) return "";
  const tournaments::Match* m = nullptr;
  for (const tournaments::Match& candidate : mine)
    if (candidate.phase == phase.id && candidate.round == round.id) {
      m = &candidate;
      break;
    }
  if (!m) {
    // With no match found, a round still to come is undecided. One already played was skipped in a
    // double elimination and counts as not played elsewhere.
    if (round.id > phase.roundsPlayed) return Localize("Tournament.PhaseRow.Tbd");
    if (phase.type == PhaseType::DoubleElimination) return Localize("Tournament.PhaseRow.Skipped");
    return Colored(kLoseColor, Localize("Tournament.PhaseRow.NotPlayed"));
  }
  if (m->status == MatchStatus::Created || m->status == MatchStatus::WaitingForOpponent || m->status == MatchStatus::GameReady ||
      m->status == MatchStatus::GameInProgress || m->status == MatchStatus::GameFinished)
    return Localize("Tournament.PhaseRow.InProgress");
  if (!m->Finished()) return "-";
  const tournaments::MatchUser* self = nullptr;
  for (const tournaments::MatchUser& u : m->users)
    if (u.id == me) self = &u;
  if (!self) return "-";
  if (phase.teamsPerMatch != 2) {
    // Teams are collected in a set because each of their players carries the team's points. With 5
    // points against two players of a team on 8 and one of a team on 6, two teams are ahead and
    // the place is 3. Equal points do not count as ahead, so level teams share a place.
    std::set<int> ahead;
    for (const tournaments::MatchUser& u : m->users)
      if (u.teamPoints > self->teamPoints) ahead.insert(u.teamId);
    return FormatText(Localize("Tournament.PhaseRow.Placed"), {std::to_string(1 + ahead.size())});
  }
  // Only a match in which nobody is marked as winner is a draw, so this is settled before the
  // player's own flag is read as a loss.
  bool anyWinner = false;
  for (const tournaments::MatchUser& u : m->users) anyWinner = anyWinner || u.winner;
  if (!anyWinner) return Localize("Tournament.PhaseRow.Draw");
  return self->winner ? Colored(kWinColor, Localize("Tournament.PhaseRow.Win")) : Colored(kLoseColor, Localize("Tournament.PhaseRow.Lose"));
}

}  // namespace tournament_rules
