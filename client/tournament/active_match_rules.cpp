#include "client/tournament/active_match_rules.h"

#include "client/services/localized_text.h"
#include "client/tournament/tournament_rules.h"

namespace tournament_rules {

using tournaments::TournamentStatus;

bool PartyComplete(const tournaments::Tournament& t) {
  if (!t.Confirmed()) return false;
  const int members = t.party ? static_cast<int>(t.party->users.size()) : 1;
  return members == t.partySize;
}

HubStatus HubStatusOf(const tournaments::Tournament& t, std::int64_t now) {
  if (t.status == TournamentStatus::Finished || t.status == TournamentStatus::Cancelled) return HubStatus::Finished;
  if (t.invite && *t.invite == tournaments::InviteStatus::KickedOutByAdmin) return HubStatus::KickedOutByAdmin;
  switch (t.status) {
    case TournamentStatus::NotStarted:
      return t.invitationOpensAt - now <= kRegistrationEdgeSeconds ? HubStatus::RegistrationOpening : HubStatus::RegistrationClosed;
    case TournamentStatus::InvitationOpen:
      if (now >= t.startsAt) return HubStatus::Starting;
      return t.startsAt - now <= kRegistrationEdgeSeconds ? HubStatus::RegistrationClosing : HubStatus::RegistrationOpened;
    case TournamentStatus::InvitationClosed: return now >= t.startsAt ? HubStatus::Starting : HubStatus::WaitingForTournamentStart;
    case TournamentStatus::Running: break;
    default: return HubStatus::RegistrationClosed;
  }
  if (t.activeMatch) {
    const tournaments::Match& m = *t.activeMatch;
    // The backend has not yet said where it is played: it is still being made up.
    if (m.room.empty()) return HubStatus::ResolvingPartiallyFilledMatch;
    if (now >= m.nextGameFinish - kDeadlineMarginSeconds) return HubStatus::ClosingOverdueMatch;
    return HubStatus::MatchInProgress;
  }
  const tournaments::Phase* phase = t.FindPhase(t.currentPhaseId);
  if (!t.Confirmed() || !phase || !phase->participates) return HubStatus::WaitingForTournamentToFinish;
  const int limit = phase->type == tournaments::PhaseType::DoubleElimination ? 2
                    : phase->type == tournaments::PhaseType::SingleElimination || phase->type == tournaments::PhaseType::DynamicBrackets
                        ? 1
                        : phase->maxLosses;
  if (limit > 0 && phase->losses >= limit) return HubStatus::WaitingForTournamentToFinish;
  // His rounds of the phase are played: the next phase (or the end) is the next thing to come.
  if (phase->roundsPlayed >= static_cast<int>(phase->rounds.size()) && !phase->rounds.empty())
    return t.currentPhaseId < t.phaseCount ? HubStatus::WaitingForNextPhase : HubStatus::WaitingForTournamentToFinish;
  return HubStatus::Started;
}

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
  if (t.status == TournamentStatus::Finished) b.status = Localize("Tournament.Active.Over");
  if (t.status == TournamentStatus::Cancelled) b.status = Localize("Tournament.Active.Cancelled");
  return b;
}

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

bool JoinedPanelCloses(HubStatus status) {
  return status == HubStatus::KickedOutByAdmin || status == HubStatus::WaitingForTournamentToFinish || status == HubStatus::Finishing ||
         status == HubStatus::Finished;
}

}  // namespace tournament_rules
