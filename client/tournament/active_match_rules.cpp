/*
 * Turns a tournament or match record and the current time into a status, and that status into the
 * texts, button state and countdown to show. HubStatusOf feeds PlayButtonFor through
 * ActiveMatchFor, while JoinedLoadingText and JoinedPanelCloses take the same kind of status.
 * MatchHubStatusOf does the like for a single match, and MatchPanelFor puts its result into words.
 * The functions keep no state, and the order of their checks decides which status wins when
 * several conditions hold.
 */
#include "client/tournament/active_match_rules.h"

#include <algorithm>
#include <vector>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/tournament/tournament_rules.h"

namespace tournament_rules {

using tournaments::TournamentStatus;

// Without a party the player counts as one member, which is complete only at a party size of 1.
// The count must match exactly, and an unconfirmed entry is never complete.
bool PartyComplete(const tournaments::Tournament& t) {
  if (!t.Confirmed()) return false;
  const int members = t.party ? static_cast<int>(t.party->users.size()) : 1;
  return members == t.partySize;
}

HubStatus HubStatusOf(const tournaments::Tournament& t, std::int64_t now) {
  // The end of the tournament outranks a kick, and a kick outranks everything below.
  if (t.status == TournamentStatus::Finished || t.status == TournamentStatus::Cancelled) return HubStatus::Finished;
  if (t.invite && *t.invite == tournaments::InviteStatus::KickedOutByAdmin) return HubStatus::KickedOutByAdmin;
  switch (t.status) {
    case TournamentStatus::NotStarted:
      // The difference turns negative once the opening time has passed, so that case also reads as
      // opening.
      return t.invitationOpensAt - now <= kRegistrationEdgeSeconds ? HubStatus::RegistrationOpening : HubStatus::RegistrationClosed;
    case TournamentStatus::InvitationOpen:
      // Checked before the difference below, which would be negative after the start and read as
      // closing.
      if (now >= t.startsAt) return HubStatus::Starting;
      return t.startsAt - now <= kRegistrationEdgeSeconds ? HubStatus::RegistrationClosing : HubStatus::RegistrationOpened;
    case TournamentStatus::InvitationClosed: return now >= t.startsAt ? HubStatus::Starting : HubStatus::WaitingForTournamentStart;
    case TournamentStatus::Running: break;
    default: return HubStatus::RegistrationClosed;
  }
  // Only a running tournament gets here. A match at hand decides the status before the phase
  // standings are looked at.
  if (t.activeMatch) {
    const tournaments::Match& m = *t.activeMatch;
    // The backend has not yet said where it is played: it is still being made up.
    if (m.room.empty()) return HubStatus::ResolvingPartiallyFilledMatch;
    if (now >= m.nextGameFinish - kDeadlineMarginSeconds) return HubStatus::ClosingOverdueMatch;
    return HubStatus::MatchInProgress;
  }
  const tournaments::Phase* phase = t.FindPhase(t.currentPhaseId);
  // A phase that cannot be found is treated like one the player takes no part in.
  if (!t.Confirmed() || !phase || !phase->participates) return HubStatus::WaitingForTournamentToFinish;
  // The number of losses that puts the player out: 2 in double elimination, 1 in single
  // elimination and dynamic brackets, otherwise the phase's maxLosses, where 0 sets no limit.
  const int limit = phase->type == tournaments::PhaseType::DoubleElimination ? 2
                    : phase->type == tournaments::PhaseType::SingleElimination || phase->type == tournaments::PhaseType::DynamicBrackets
                        ? 1
                        : phase->maxLosses;
  if (limit > 0 && phase->losses >= limit) return HubStatus::WaitingForTournamentToFinish;
  // His rounds of the phase are played: the next phase (or the end) is the next thing to come.
  if (phase->roundsPlayed >= static_cast<int>(phase->rounds.size()) && !phase->rounds.empty())
    return t.currentPhaseId < t.phaseCount ? HubStatus::WaitingForNextPhase : HubStatus::WaitingForTournamentToFinish;
  // Also the result for a phase that lists no rounds. Without the empty test above, 0 played of 0
  // rounds would count as a finished phase.
  return HubStatus::Started;
}

// Starts from the party and lets the status override it: a kick or an end hides the button even
// for a complete party, but no status shows it for an incomplete one.
PlayButton PlayButtonFor(HubStatus status, bool partyComplete) {
  PlayButton b;
  b.shown = partyComplete;
  switch (status) {
    case HubStatus::RegistrationClosed:
    case HubStatus::RegistrationOpening: b.status = Localize("Tournament.Play.RegistrationNotOpen"); break;
    case HubStatus::RegistrationOpened:
    case HubStatus::RegistrationClosing:
    case HubStatus::WaitingForTournamentStart:
    case HubStatus::Starting: b.status = Localize(partyComplete ? "Tournament.Play.AllSet" : "Tournament.Play.NotStarted"); break;
    case HubStatus::Started: b.status = Localize("Tournament.Play.InProgress"); break;
    case HubStatus::ResolvingPartiallyFilledMatch:
    case HubStatus::ClosingOverdueMatch:
    case HubStatus::MatchInProgress:
    case HubStatus::WaitingForUserReadyConfirmation:
      b.clickable = true;
      b.status = Localize("Tournament.Play.JoinYourMatch");
      break;
    case HubStatus::WaitingForNextPhase:
      b.clickable = true;
      b.status = Localize("Tournament.Play.PhaseFinishing");
      break;
    case HubStatus::KickedOutByAdmin:
      b.shown = false;
      b.status = Localize("Tournament.Play.KickedOut");
      break;
    case HubStatus::WaitingForTournamentToFinish:
    case HubStatus::Finishing:
    case HubStatus::Finished: b.shown = false; break;
  }
  return b;
}

PlayButton ActiveMatchFor(const tournaments::Tournament& t, std::int64_t now) {
  PlayButton b = PlayButtonFor(HubStatusOf(t, now), PartyComplete(t));
  // HubStatusOf gives Finished for both endings and PlayButtonFor sets no text for it, so the
  // tournament's own status is needed to tell them apart.
  if (t.status == TournamentStatus::Finished) b.status = Localize("Tournament.Active.Over");
  if (t.status == TournamentStatus::Cancelled) b.status = Localize("Tournament.Active.Cancelled");
  return b;
}

// The leader flag changes only the text for the ready confirmation. MatchInProgress and the four
// statuses that close the panel fall to the empty default.
std::string JoinedLoadingText(HubStatus status, bool leader) {
  switch (status) {
    case HubStatus::RegistrationClosed:
    case HubStatus::RegistrationOpening:
    case HubStatus::RegistrationOpened:
    case HubStatus::RegistrationClosing:
    case HubStatus::WaitingForTournamentStart:
    case HubStatus::Starting: return Localize("Tournament.Joined.WaitingStart");
    case HubStatus::Started: return Localize("Tournament.Joined.NoMatch");
    case HubStatus::ResolvingPartiallyFilledMatch: return Localize("Tournament.Joined.LoadingActive");
    case HubStatus::ClosingOverdueMatch: return Localize("Tournament.Joined.Overdue");
    case HubStatus::WaitingForUserReadyConfirmation: return Localize(leader ? "Tournament.Joined.LoadingNext" : "Tournament.Joined.LoadingNextCaptain");
    case HubStatus::WaitingForNextPhase: return Localize("Tournament.Play.PhaseFinishing");
    default: return "";
  }
}

// The same four statuses hide the button in PlayButtonFor. Waiting for the next phase is not among
// them, so the panel stays open between phases.
bool JoinedPanelCloses(HubStatus status) {
  return status == HubStatus::KickedOutByAdmin || status == HubStatus::WaitingForTournamentToFinish || status == HubStatus::Finishing ||
         status == HubStatus::Finished;
}

namespace {

// A side counts as there once every one of its users is at the match's hub.
std::vector<int> SidesThere(const tournaments::Match& m, bool& anySide) {
  // One absent user is enough to drop a side: with two users of team 1, one of them absent, and a
  // connected user of team 2, the result is {2}.
  std::vector<int> sides, missing;
  for (const tournaments::MatchUser& u : m.users) {
    if (std::find(sides.begin(), sides.end(), u.team) == sides.end()) sides.push_back(u.team);
    if (!u.connected && std::find(missing.begin(), missing.end(), u.team) == missing.end()) missing.push_back(u.team);
  }
  // Taken before the erasing, so it tells whether the match lists any user at all and not whether
  // a side is complete.
  anySide = !sides.empty();
  std::erase_if(sides, [&](int side) { return std::find(missing.begin(), missing.end(), side) != missing.end(); });
  return sides;
}

// Gives -1 for a user who is not listed. MatchHubStatusOf then counts his side as present, so he
// is neither late nor told to wait for teammates.
int SideOf(const tournaments::Match& m, std::int64_t user) {
  for (const tournaments::MatchUser& u : m.users)
    if (u.id == user) return u.team;
  return -1;
}

}  // namespace

MatchHubStatus MatchHubStatusOf(const tournaments::Match& m, const MatchHubState& s, std::int64_t now) {
  bool anySide = false;
  const std::vector<int> there = SidesThere(m, anySide);
  const int mine = SideOf(m, s.me);
  const bool mineThere = mine < 0 || std::find(there.begin(), there.end(), mine) != there.end();
  // A match lost because his side never came in time is his party's lateness, not a plain end.
  const bool late = mine >= 0 && !mineThere && (m.endReason == "walkover" || (m.deadline > 0 && now >= m.deadline));
  if (m.Finished()) return late ? MatchHubStatus::PartyNotReadyInTime : MatchHubStatus::MatchFinished;
  // The deadline can pass before the match is marked as finished. This stands ahead of the
  // connection test, so lateness is reported even while the backend is out of reach.
  if (late) return MatchHubStatus::PartyNotReadyInTime;
  if (!s.backendReached) return MatchHubStatus::ConnectingToNetwork;
  if (s.sessionInProgress) return MatchHubStatus::StartingMatch;
  if (!mineThere) return MatchHubStatus::WaitingForTeammates;
  const int sides = static_cast<int>(m.users.empty() ? 0 : there.size());
  // At least two sides are needed, whatever teamsPerMatch says. With teamsPerMatch 4, three
  // complete sides still leave the match filling.
  const int wanted = std::max(2, s.teamsPerMatch);
  bool allSidesListed = true;
  // A single 0 among the teams keeps the match filling, even when enough sides are complete.
  for (const int team : m.teams) allSidesListed = allSidesListed && team != 0;
  if (!anySide || sides < wanted || !allSidesListed) return MatchHubStatus::WaitingForMatchToFill;
  return MatchHubStatus::WaitingForStart;
}

// MatchFinished leaves the line empty, and PartyNotReadyInTime sets only the warning.
MatchPanelLine MatchPanelFor(MatchHubStatus status, const tournaments::Match& m, const MatchHubState& s) {
  MatchPanelLine line;
  switch (status) {
    case MatchHubStatus::ConnectingToNetwork: line.text = Localize("Tournament.Joined.Connecting"); break;
    case MatchHubStatus::StartingMatch: line.text = Localize("Tournament.Joined.StartingMatch"); break;
    case MatchHubStatus::WaitingForTeammates:
      line.text = Localize("Tournament.Joined.TeamCheckIn");
      line.countdownTo = m.deadline;
      break;
    case MatchHubStatus::WaitingForMatchToFill: {
      line.text = Localize(m.status == tournaments::MatchStatus::WaitingForOpponent ? "Tournament.Joined.Searching" : "Tournament.Joined.OpponentsJoin");
      line.countdownTo = m.deadline;
      bool anySide = false;
      // Counted again because the status does not carry the number. With 4 teams per match and 3
      // complete sides the warning names 4, while a match of two teams never gets one.
      const int there = static_cast<int>(SidesThere(m, anySide).size());
      if (s.teamsPerMatch >= 3 && there < s.teamsPerMatch)
        line.warning = FormatText(Localize("Tournament.Joined.TeamsRequired"), {std::to_string(s.teamsPerMatch)});
      break;
    }
    case MatchHubStatus::WaitingForStart:
      line.text = Localize("Tournament.Joined.GetReady");
      // A game begun inside the deadline guard is ended at once: that is the last start.
      line.countdownTo = m.nextGameFinish > 0 ? m.nextGameFinish - kDeadlineMarginSeconds : 0;
      break;
    case MatchHubStatus::MatchFinished: break;
    case MatchHubStatus::PartyNotReadyInTime: line.warning = Localize(s.partySize <= 1 ? "Tournament.Joined.NotReady" : "Tournament.Joined.PartyNotReady"); break;
  }
  // Without a deadline to count to, the line is its plain text.
  if (line.countdownTo <= 0) {
    // Cuts the countdown mark and whatever follows it, so a text like "Get ready | {0}" becomes
    // "Get ready". A text without the mark stays whole.
    const std::size_t bar = line.text.find(" | {0}");
    if (bar != std::string::npos) line.text.resize(bar);
  }
  return line;
}

}  // namespace tournament_rules
