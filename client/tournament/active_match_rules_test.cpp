// The active match panel's table: for every hub status, with the party complete or not,
// whether the play button shows and works and what its line says; and what the joined
// panel says while the match itself has nothing to show.
#include "client/tournament/active_match_rules.h"

#include <gtest/gtest.h>

namespace tournament_rules {
namespace {

TEST(ActiveMatchRules, ThePlayButtonAndItsLineFollowTheHubStatus) {
  constexpr const char* kNotOpen = "Registration has not opened yet, come back later to sign up for this tournament.";
  constexpr const char* kAllSet = "You are all set, just wait or come back when tournament begins.";
  constexpr const char* kNotStarted = "Tournament has not started yet.";
  constexpr const char* kJoin = "Join your match, not being present in match lobby can lead to autolose.";
  constexpr const char* kPhase = "Current phase is about to finish, next phase will start shortly.";
  struct Case {
    HubStatus status;
    bool clickable, hidden;  // hidden: not shown even with the party complete
    const char* complete;    // the line with the party complete
    const char* incomplete;  // and without
  };
  const Case cases[] = {
      {HubStatus::RegistrationClosed, false, false, kNotOpen, kNotOpen},
      {HubStatus::RegistrationOpening, false, false, kNotOpen, kNotOpen},
      {HubStatus::RegistrationOpened, false, false, kAllSet, kNotStarted},
      {HubStatus::RegistrationClosing, false, false, kAllSet, kNotStarted},
      {HubStatus::WaitingForTournamentStart, false, false, kAllSet, kNotStarted},
      {HubStatus::Starting, false, false, kAllSet, kNotStarted},
      {HubStatus::Started, false, false, "Tournament is in progress.", "Tournament is in progress."},
      {HubStatus::ResolvingPartiallyFilledMatch, true, false, kJoin, kJoin},
      {HubStatus::ClosingOverdueMatch, true, false, kJoin, kJoin},
      {HubStatus::MatchInProgress, true, false, kJoin, kJoin},
      {HubStatus::KickedOutByAdmin, false, true, "You have been kicked out by administrators.", "You have been kicked out by administrators."},
      {HubStatus::WaitingForUserReadyConfirmation, true, false, kJoin, kJoin},
      {HubStatus::WaitingForNextPhase, true, false, kPhase, kPhase},
      {HubStatus::WaitingForTournamentToFinish, false, true, "", ""},
      {HubStatus::Finishing, false, true, "", ""},
      {HubStatus::Finished, false, true, "", ""},
  };
  for (const Case& c : cases)
    for (const bool complete : {true, false}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.status)) + (complete ? " complete" : " not complete"));
      const PlayButton b = PlayButtonFor(c.status, complete);
      EXPECT_EQ(b.shown, complete && !c.hidden);
      EXPECT_EQ(b.clickable, c.clickable);
      EXPECT_EQ(b.status, complete ? c.complete : c.incomplete);
    }
}

// The hub status as the phone reads it from the tournament, its player's match and the clock.
TEST(ActiveMatchRules, TheHubStatusIsReadFromTheTournamentHisMatchAndTheClock) {
  using tournaments::InviteStatus;
  using tournaments::PhaseType;
  using tournaments::TournamentStatus;
  constexpr std::int64_t now = 1'900'000'000;
  enum class Match { None, NoRoom, Open, InTheGuard };
  struct Case {
    const char* what;
    TournamentStatus status;
    std::int64_t opensIn, startsIn;
    std::optional<InviteStatus> invite;
    PhaseType type;
    int losses, roundsPlayed, phaseCount;
    Match match;
    HubStatus want;
  };
  const Case cases[] = {
      {"sign-up opens in an hour", TournamentStatus::NotStarted, 3600, 7200, std::nullopt, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::RegistrationClosed},
      {"sign-up opens within the minute", TournamentStatus::NotStarted, 60, 7200, std::nullopt, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::RegistrationOpening},
      {"sign-up open", TournamentStatus::InvitationOpen, -60, 3600, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::RegistrationOpened},
      {"sign-up closes within the minute", TournamentStatus::InvitationOpen, -60, 30, std::nullopt, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::RegistrationClosing},
      {"the start time passed, the backend not yet started it", TournamentStatus::InvitationOpen, -60, -1, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::Starting},
      {"sign-up closed before the start", TournamentStatus::InvitationClosed, -60, 600, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::WaitingForTournamentStart},
      {"removed by the administrators", TournamentStatus::Running, -60, -30, InviteStatus::KickedOutByAdmin, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::KickedOutByAdmin},
      {"between his matches", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::RoundRobin, 0, 1, 1, Match::None, HubStatus::Started},
      {"his match being made", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::NoRoom, HubStatus::ResolvingPartiallyFilledMatch},
      {"his match on", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::Open, HubStatus::MatchInProgress},
      {"his match inside the deadline guard", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::InTheGuard, HubStatus::ClosingOverdueMatch},
      {"out of the bracket", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::SingleElimination, 1, 1, 2, Match::None, HubStatus::WaitingForTournamentToFinish},
      {"one loss of a double elimination", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::DoubleElimination, 1, 1, 1, Match::None, HubStatus::Started},
      {"his rounds played, a next phase to come", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::RoundRobin, 0, 3, 2, Match::None, HubStatus::WaitingForNextPhase},
      {"his rounds of the last phase played", TournamentStatus::Running, -60, -30, InviteStatus::Confirmed, PhaseType::RoundRobin, 0, 3, 1, Match::None, HubStatus::WaitingForTournamentToFinish},
      {"watching, not signed up", TournamentStatus::Running, -60, -30, std::nullopt, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::WaitingForTournamentToFinish},
      {"finished", TournamentStatus::Finished, -60, -30, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 3, 1, Match::None, HubStatus::Finished},
      {"cancelled", TournamentStatus::Cancelled, -60, -30, InviteStatus::Confirmed, PhaseType::SingleElimination, 0, 0, 1, Match::None, HubStatus::Finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tournaments::Tournament t;
    t.status = c.status;
    t.invitationOpensAt = now + c.opensIn;
    t.startsAt = now + c.startsIn;
    t.invite = c.invite;
    t.phaseCount = c.phaseCount;
    t.currentPhaseId = c.status == TournamentStatus::Running ? 1 : 0;
    tournaments::Phase p;
    p.id = 1;
    p.type = c.type;
    p.participates = c.invite.has_value();
    p.losses = c.losses;
    p.roundsPlayed = c.roundsPlayed;
    p.rounds = {{1, 1}, {2, 1}, {3, 1}};
    t.phases = {p};
    if (c.match != Match::None) {
      tournaments::Match m;
      m.room = c.match == Match::NoRoom ? "" : "key_0";
      m.nextGameFinish = now + (c.match == Match::InTheGuard ? 120 : 121);
      t.activeMatch = m;
    }
    EXPECT_EQ(HubStatusOf(t, now), c.want);
  }
}

TEST(ActiveMatchRules, TheJoinedPanelSaysWhatItWaitsForAndClosesOnceThereIsNoMatch) {
  struct Case {
    HubStatus status;
    bool leader;
    const char* text;
    bool closes;
  };
  const Case cases[] = {
      {HubStatus::RegistrationOpened, true, "Waiting for tournament to start.", false},
      {HubStatus::Starting, true, "Waiting for tournament to start.", false},
      {HubStatus::Started, true, "No match loaded.", false},
      {HubStatus::ResolvingPartiallyFilledMatch, true, "Loading active match...", false},
      {HubStatus::ClosingOverdueMatch, true, "Current match is overdue and will be closed shortly, wait for next match.", false},
      {HubStatus::MatchInProgress, true, "", false},
      {HubStatus::WaitingForUserReadyConfirmation, true, "Loading next match...", false},
      {HubStatus::WaitingForUserReadyConfirmation, false, "Loading next match... (Waiting for captain)", false},
      {HubStatus::WaitingForNextPhase, false, "Current phase is about to finish, next phase will start shortly.", false},
      {HubStatus::KickedOutByAdmin, true, "", true},
      {HubStatus::WaitingForTournamentToFinish, true, "", true},
      {HubStatus::Finished, true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    EXPECT_EQ(JoinedLoadingText(c.status, c.leader), c.text);
    EXPECT_EQ(JoinedPanelCloses(c.status), c.closes);
  }
}

TEST(ActiveMatchRules, APartyIsCompleteOnlyConfirmedAndFull) {
  tournaments::Tournament t;
  t.partySize = 2;
  EXPECT_FALSE(PartyComplete(t)) << "no invite";
  t.invite = tournaments::InviteStatus::PartyNotFull;
  t.party = tournaments::Party{1, true, "", {{1, "ann", true}, {2, "bob", false}}};
  EXPECT_FALSE(PartyComplete(t)) << "not confirmed";
  t.invite = tournaments::InviteStatus::Confirmed;
  EXPECT_TRUE(PartyComplete(t));
  t.party->users.pop_back();
  EXPECT_FALSE(PartyComplete(t)) << "one of two";
  t.partySize = 1;
  t.party.reset();
  EXPECT_TRUE(PartyComplete(t)) << "a single player needs no party record";
}

}  // namespace
}  // namespace tournament_rules
