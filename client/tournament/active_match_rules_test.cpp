// The active match panel's table: for every hub status, with the party complete or not,
// whether the play button shows and works and what its line says; and what the joined
// panel says while the match itself has nothing to show.
#include "client/tournament/active_match_rules.h"

#include <gtest/gtest.h>

namespace tournament_rules {
namespace {

// The loop walks this table and not the enum, so a new HubStatus value is covered only once it has
// a row here. The sixteen rows are each tried with a complete and an incomplete party, which makes
// thirty-two calls of PlayButtonFor.
TEST(ActiveMatchRules, ThePlayButtonAndItsLineFollowTheHubStatus) {
  constexpr const char* kNotOpen = "Registration has not opened yet, come back later to sign up for this tournament.";
  constexpr const char* kAllSet = "You are all set, just wait or come back when tournament begins.";
  constexpr const char* kNotStarted = "Tournament has not started yet.";
  constexpr const char* kJoin = "Join your match, not being present in match lobby can lead to autolose.";
  constexpr const char* kPhase = "Current phase is about to finish, next phase will start shortly.";
  struct Case {
    HubStatus status;
    // A row holds one value of clickable because the flag must not depend on the party. With
    // MatchInProgress and an incomplete party the button is hidden yet still clickable, so a
    // caller has to look at shown as well.
    bool clickable, hidden;  // hidden: not shown even with the party complete
    const char* complete;    // the line with the party complete
    const char* incomplete;  // and without
  };
  // Just four rows have two different lines: RegistrationOpened, RegistrationClosing,
  // WaitingForTournamentStart and Starting. In the others the text must stay the same whether or
  // not the party is complete, even where the button itself is hidden.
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
      // The enum is scoped, so it needs the cast to become a number; a failure then reads "9 not
      // complete", for example, and points to the row and the pass of the inner loop.
      SCOPED_TRACE(std::to_string(static_cast<int>(c.status)) + (complete ? " complete" : " not complete"));
      const PlayButton b = PlayButtonFor(c.status, complete);
      // Both conditions have to hold: KickedOutByAdmin with a complete party gives true && !true,
      // so no button, while Started with an incomplete one gives false && true, again none.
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
  // The clock is an argument of HubStatusOf, so a fixed value makes the second-exact limits below
  // repeatable.
  constexpr std::int64_t now = 1'900'000'000;
  // None leaves the tournament without an active match, and the other three fill one in below.
  // Open and InTheGuard differ by a single second of time left, while NoRoom has as much time as
  // Open and so must be recognised by its room alone.
  enum class Match { None, NoRoom, Open, InTheGuard };
  struct Case {
    const char* what;
    TournamentStatus status;
    // Seconds relative to now, negative for the past. The minute's edge is inclusive: opensIn 60
    // already means RegistrationOpening. A start 30 seconds ahead gives RegistrationClosing, and
    // one second past it gives Starting although the status still says InvitationOpen.
    std::int64_t opensIn, startsIn;
    // An empty invite means the player has not signed up; it also decides whether he takes part in
    // the phase built below. A running tournament then reads as WaitingForTournamentToFinish for
    // him.
    std::optional<InviteStatus> invite;
    PhaseType type;
    // These three decide what a player without a match waits for. One loss ends a single
    // elimination even with a second phase to come (phaseCount 2), but not a double elimination.
    // With 3 of 3 rounds played, phaseCount 2 gives WaitingForNextPhase and phaseCount 1 gives
    // WaitingForTournamentToFinish.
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
    // The phase is added to every row's tournament, but it is made the current one only while the
    // tournament runs; before the start and after the end the id stays 0.
    t.currentPhaseId = c.status == TournamentStatus::Running ? 1 : 0;
    tournaments::Phase p;
    p.id = 1;
    p.type = c.type;
    p.participates = c.invite.has_value();
    p.losses = c.losses;
    p.roundsPlayed = c.roundsPlayed;
    // Three rounds, so a row with roundsPlayed 3 has finished the phase and one with 1 is still
    // between matches.
    p.rounds = {{1, 1}, {2, 1}, {3, 1}};
    t.phases = {p};
    if (c.match != Match::None) {
      tournaments::Match m;
      m.room = c.match == Match::NoRoom ? "" : "key_0";
      // The guard's limit is inclusive: with exactly 120 seconds left the match counts as overdue
      // and is being closed, with 121 it is still in progress.
      m.nextGameFinish = now + (c.match == Match::InTheGuard ? 120 : 121);
      t.activeMatch = m;
    }
    EXPECT_EQ(HubStatusOf(t, now), c.want);
  }
}

// The text and the closing are checked separately because an empty text does not mean that the
// panel closes: MatchInProgress has no text and stays open, while Finished has none and closes.
TEST(ActiveMatchRules, TheJoinedPanelSaysWhatItWaitsForAndClosesOnceThereIsNoMatch) {
  struct Case {
    HubStatus status;
    bool leader;
    const char* text;
    bool closes;
  };
  // WaitingForUserReadyConfirmation appears twice since its text depends on the leader flag: the
  // captain sees the plain line, a teammate is told that the captain is awaited.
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

// Once joined, the panel follows the match's hub: who of each side is there by the
// backend's word, the session and the deadlines it counts down to.
TEST(ActiveMatchRules, TheJoinedPanelFollowsWhoIsAtTheMatchesHub) {
  using tournaments::MatchStatus;
  // Both times lie 600 seconds ahead, yet the expected countdowns differ: waiting for players or
  // opponents counts to the deadline, at now + 600, and waiting for the start counts to finish -
  // 120, at now + 480.
  constexpr std::int64_t now = 1'900'000'000, deadline = now + 600, finish = now + 600;
  struct Case {
    const char* what;
    bool reached, session;
    bool meThere, mateThere, opponentThere;
    int teamsPerMatch;
    MatchStatus status;
    std::string endReason;
    // Usually now; the row for the missed deadline passes the deadline itself, which shows that
    // the exact second is already too late.
    std::int64_t clock;
    MatchHubStatus want;
    const char* text;
    // Zero where the text has no "{0}", so there is nothing to count down to.
    std::int64_t countdownTo;
    const char* warning;
  };
  // The rows also fix which condition wins. An unreached backend gives ConnectingToNetwork even
  // with everybody present. A finished match gives MatchFinished, unless it ended by "walkover"
  // with the player's own side absent: that becomes PartyNotReadyInTime although the deadline has
  // not passed. The same walkover with his side present stays MatchFinished.
  const Case cases[] = {
      {"the backend not reached yet", false, false, true, true, true, 2, MatchStatus::Created, "", now, MatchHubStatus::ConnectingToNetwork,
       "Connecting to game server network...", 0, ""},
      {"his partner not at the hub", true, false, true, false, true, 2, MatchStatus::Created, "", now, MatchHubStatus::WaitingForTeammates,
       "Waiting for your team to check in... | {0}", deadline, ""},
      {"his side there, no opponent listed yet", true, false, true, true, false, 2, MatchStatus::WaitingForOpponent, "", now,
       MatchHubStatus::WaitingForMatchToFill, "Searching opponents... | {0}", deadline, ""},
      {"his side there, the opponent away", true, false, true, true, false, 2, MatchStatus::Created, "", now, MatchHubStatus::WaitingForMatchToFill,
       "Waiting for opponents to join... | {0}", deadline, ""},
      {"a match of three sides with two there", true, false, true, true, true, 3, MatchStatus::Created, "", now, MatchHubStatus::WaitingForMatchToFill,
       "Waiting for opponents to join... | {0}", deadline, "3 team are required for match to start."},
      {"everyone there", true, false, true, true, true, 2, MatchStatus::GameReady, "", now, MatchHubStatus::WaitingForStart,
       "Waiting for players to get ready... | {0}", finish - 120, ""},
      {"the session open", true, true, true, true, true, 2, MatchStatus::GameInProgress, "", now, MatchHubStatus::StartingMatch, "Starting match...", 0, ""},
      {"the match over", true, false, true, true, true, 2, MatchStatus::MatchFinished, "", now, MatchHubStatus::MatchFinished, "", 0, ""},
      {"his partner missed the deadline", true, false, true, false, true, 2, MatchStatus::Created, "", deadline, MatchHubStatus::PartyNotReadyInTime, "", 0,
       "Your party was not ready in time for this match."},
      {"lost as his side never came", true, false, false, false, true, 2, MatchStatus::MatchFinished, "walkover", now,
       MatchHubStatus::PartyNotReadyInTime, "", 0, "Your party was not ready in time for this match."},
      {"won as the other side never came", true, false, true, true, false, 2, MatchStatus::MatchFinished, "walkover", now, MatchHubStatus::MatchFinished,
       "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tournaments::Match m;
    m.status = c.status;
    m.endReason = c.endReason;
    m.deadline = deadline;
    m.nextGameFinish = finish;
    // While an opponent is still being searched the second place holds 0 in place of a team id,
    // and no opponent is added to the users either.
    m.teams = {11, c.status == MatchStatus::WaitingForOpponent ? 0 : 12};
    // The player, id 1, and his partner, id 2, share team 11, so the two flags set next decide
    // whether his side is complete.
    m.users = {{1, "ann", 0, 11}, {2, "bea", 0, 11}};
    m.users[0].connected = c.meThere;
    m.users[1].connected = c.mateThere;
    if (c.status != MatchStatus::WaitingForOpponent) {
      m.users.push_back({3, "cy", 1, 12});
      m.users.back().connected = c.opponentThere;
    }
    // The third side's player is kept away, so two sides of three are present and the match has to
    // go on waiting, now with the warning about the number of teams.
    if (c.teamsPerMatch > 2) {
      m.users.push_back({4, "dee", 2, 13});
      m.users.back().connected = false;
    }
    MatchHubState s;
    s.backendReached = c.reached;
    s.sessionInProgress = c.session;
    s.me = 1;
    // A size of 2 makes the partner count, and it selects the wording "Your party was not ready";
    // the default of 1 is tried after the loop.
    s.partySize = 2;
    s.teamsPerMatch = c.teamsPerMatch;
    const MatchHubStatus status = MatchHubStatusOf(m, s, c.clock);
    EXPECT_EQ(status, c.want);
    // The panel gets the status just computed and not the expected one, so a wrong status usually
    // fails the line's checks too. The match is passed as well because WaitingForMatchToFill has
    // two texts, chosen by the match's own status.
    const MatchPanelLine line = MatchPanelFor(status, m, s);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.countdownTo, c.countdownTo);
    EXPECT_EQ(line.warning, c.warning);
  }
  // Alone, the warning is his own; without a deadline the line is plain.
  tournaments::Match m;
  // The default state has a partySize of 1, which turns "Your party was" into "You were".
  MatchHubState s;
  EXPECT_EQ(MatchPanelFor(MatchHubStatus::PartyNotReadyInTime, m, s).warning, "You were not ready in time for this match.");
  EXPECT_EQ(MatchPanelFor(MatchHubStatus::WaitingForTeammates, m, s).text, "Waiting for your team to check in...");
  // The hub status alone cannot tell a match still looking for an opponent from one whose opponent
  // is away; this field changes the text to the searching one.
  m.status = MatchStatus::WaitingForOpponent;
  EXPECT_EQ(MatchPanelFor(MatchHubStatus::WaitingForMatchToFill, m, s).text, "Searching opponents...");
}

// The steps share one tournament and build on each other, so their order matters: each check
// differs from the one before by just what its message names.
TEST(ActiveMatchRules, APartyIsCompleteOnlyConfirmedAndFull) {
  tournaments::Tournament t;
  t.partySize = 2;
  EXPECT_FALSE(PartyComplete(t)) << "no invite";
  t.invite = tournaments::InviteStatus::PartyNotFull;
  // The party is already full here, so the refusal below comes from the invite alone. The second
  // user's false flag stays as it is through the later success, so PartyComplete does not require
  // it.
  t.party = tournaments::Party{1, true, "", {{1, "ann", true}, {2, "bob", false}}};
  EXPECT_FALSE(PartyComplete(t)) << "not confirmed";
  t.invite = tournaments::InviteStatus::Confirmed;
  EXPECT_TRUE(PartyComplete(t));
  // The invite is still Confirmed, so one user against a partySize of 2 is what fails.
  t.party->users.pop_back();
  EXPECT_FALSE(PartyComplete(t)) << "one of two";
  t.partySize = 1;
  t.party.reset();
  EXPECT_TRUE(PartyComplete(t)) << "a single player needs no party record";
}

}  // namespace
}  // namespace tournament_rules
