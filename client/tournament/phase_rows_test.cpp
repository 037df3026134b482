// The phases panel's rows: the phase kinds' names, the player's position and its range,
// the move-on warning, the knocked-out and final-place boxes, the buttons and progress
// by the phase's place, and a round's result for him.
#include "client/tournament/phase_rows.h"

#include <gtest/gtest.h>

namespace tournament_rules {
namespace {

using tournaments::MatchStatus;
using tournaments::PhaseType;
using tournaments::TournamentStatus;

// Round ids run from 1 to `rounds`, each a best of one, and the player takes part. With maxPlayers
// equal to teams the phase reads as one player a team, so a test with bigger parties has to set
// maxPlayers again. Fields not set here keep the record's defaults.
tournaments::Phase MakePhase(int id, PhaseType type, int teams, int rounds) {
  tournaments::Phase p;
  p.id = id;
  p.type = type;
  p.teams = teams;
  p.maxPlayers = teams;
  for (int r = 1; r <= rounds; ++r) p.rounds.push_back({r, 1});
  p.participates = true;
  return p;
}

// The loss limit shapes the text for arenas and round robins: 1 reads as Deathmatch, 3 as "Max 3
// loses", and 0 or -1 adds nothing. In the bracket cases the name stands alone, though limits of 1
// and 2 are set.
TEST(PhaseRows, APhaseIsNamedByItsKindAndItsLossLimit) {
  struct Case {
    PhaseType type;
    int maxLosses;
    const char* text;
  };
  // The last case casts 9 to the enum to reach the fallback text, which must be "-" and not the
  // name of some real kind.
  const Case cases[] = {
      {PhaseType::Arena, 1, "Arena | Deathmatch"},          {PhaseType::Arena, 0, "Arena"},
      {PhaseType::Arena, -1, "Arena"},                      {PhaseType::Arena, 3, "Arena | Max 3 loses"},
      {PhaseType::SingleElimination, 1, "SE bracket"},      {PhaseType::DynamicBrackets, 2, "SE bracket"},
      {PhaseType::RoundRobin, 1, "RR Group | Deathmatch"},  {PhaseType::RoundRobin, 0, "RR Group"},
      {PhaseType::RoundRobin, 2, "RR Group | Max 2 loses"}, {PhaseType::DoubleElimination, 2, "DE bracket"},
      {static_cast<PhaseType>(9), 1, "-"},
  };
  for (const Case& c : cases) {
    tournaments::Phase p = MakePhase(1, c.type, 8, 3);
    p.maxLosses = c.maxLosses;
    EXPECT_EQ(PhaseTypeText(p), c.text);
  }
}

// The number after the slash is a group's size where there are groups: 16 teams in 4 groups give
// 4, so second place reads 2/4. The dynamic bracket of three rounds counts 2, 4, 8 and ignores its
// 30 teams. Equal top and bottom places collapse to one number, so 1 and 1 read 1/16.
TEST(PhaseRows, ThePositionIsOutOfTheGroupOrThePhase) {
  struct Case {
    PhaseType type;
    int teams, groups, rounds, top, bottom;
    const char* text;
  };
  const Case cases[] = {
      {PhaseType::SingleElimination, 16, 1, 4, 5, 8, "<b>Position</b> 5-8/16"},
      {PhaseType::SingleElimination, 16, 1, 4, 1, 1, "<b>Position</b> 1/16"},
      {PhaseType::RoundRobin, 16, 4, 3, 2, 2, "<b>Position</b> 2/4"},
      // A dynamic bracket's group: two teams a match, doubled for each round after the first.
      {PhaseType::DynamicBrackets, 30, 1, 3, 3, 4, "<b>Position</b> 3-4/8"},
  };
  for (const Case& c : cases) {
    tournaments::Phase p = MakePhase(1, c.type, c.teams, c.rounds);
    p.groupCount = c.groups;
    p.positionTop = c.top;
    p.positionBottom = c.bottom;
    EXPECT_EQ(UserPosition(p), c.text);
  }
}

// A single elimination or dynamic bracket ends at the first loss, even with maxLosses 3, while a
// limit of 0 in a round robin lets 5 losses pass. Apart from losses, a past phase counts as lost
// when he has no part in the one after it. Having had no part in the phase itself overrides both,
// so the last case is not out.
TEST(PhaseRows, APlayerIsOutAtTheKindsLossLimitOrWhenHeDidNotGoOn) {
  struct Case {
    const char* what;
    PhaseType type;
    int maxLosses, losses, phaseId, currentPhase;
    bool inNext, participates, out;
  };
  const Case cases[] = {
      {"one loss of a single elimination", PhaseType::SingleElimination, 1, 1, 2, 2, false, true, true},
      {"one loss of a double elimination", PhaseType::DoubleElimination, 2, 1, 2, 2, false, true, false},
      {"two losses of a double elimination", PhaseType::DoubleElimination, 2, 2, 2, 2, false, true, true},
      {"one loss of a dynamic bracket", PhaseType::DynamicBrackets, 3, 1, 2, 2, false, true, true},
      {"an arena of three losses, two lost", PhaseType::Arena, 3, 2, 2, 2, false, true, false},
      {"an arena of three losses, three lost", PhaseType::Arena, 3, 3, 2, 2, false, true, true},
      {"a table without a loss limit", PhaseType::RoundRobin, 0, 5, 2, 2, false, true, false},
      {"a past phase he did not go on from", PhaseType::RoundRobin, 0, 0, 1, 2, false, true, true},
      {"a past phase he went on from", PhaseType::RoundRobin, 0, 0, 1, 2, true, true, false},
      {"the current phase, its next not begun", PhaseType::RoundRobin, 0, 0, 1, 1, false, true, false},
      {"a phase he had no part in", PhaseType::SingleElimination, 1, 1, 1, 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tournaments::Tournament t;
    t.phaseCount = 2;
    t.currentPhaseId = c.currentPhase;
    // The phase under test takes the case's kind; the other one is filler, so that the tournament
    // has a phase before or after it.
    tournaments::Phase one = MakePhase(1, c.phaseId == 1 ? c.type : PhaseType::RoundRobin, 16, 3);
    tournaments::Phase two = MakePhase(2, c.phaseId == 2 ? c.type : PhaseType::SingleElimination, 8, 3);
    tournaments::Phase& mine = c.phaseId == 1 ? one : two;
    mine.maxLosses = c.maxLosses;
    mine.losses = c.losses;
    mine.participates = c.participates;
    // inNext matters when phase 1 is under test; for phase 2 it is left unread, as no phase
    // follows.
    if (c.phaseId == 1) two.participates = c.inNext;
    // The vector takes copies, so the edits through `mine` have to come before this line;
    // otherwise the tournament would hold a phase that differs from the one passed in.
    t.phases = {one, two};
    EXPECT_EQ(IsUserKnockedOut(t, mine), c.out);
  }
}

// The move-on warning once the player's rounds of the current phase are played and he is still in.
TEST(PhaseRows, TheWarningSaysHowManyMoveOnFromTheGroupOrThePhase) {
  struct Case {
    int groups, partySize, nextTeams, position, phaseCount;
    bool done;
    const char* text;  // nullptr: hidden
  };
  // The fifth case sets phaseCount to 1 while t.phases still holds two phases, so it is the count,
  // not the vector's length, that makes phase 1 the last and switches to the final placement text.
  const Case cases[] = {
      {4, 2, 8, 3, 2, true, "Top 2 teams from the group move to next phase, your current position is #3."},
      {4, 1, 8, 1, 2, true, "Top 2 players from the group move to next phase, your current position is #1."},
      {1, 1, 4, 5, 2, true, "Top 4 players move to next phase, your current position is #5."},
      {1, 2, 4, 2, 2, true, "Top 4 teams move to next phase, your current position is #2."},
      {1, 1, 4, 2, 1, true, "Your final placement will be calculated after all matches are finished."},
      {1, 1, 4, 2, 2, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "hidden");
    tournaments::Tournament t;
    t.status = TournamentStatus::Running;
    t.partySize = c.partySize;
    t.phaseCount = c.phaseCount;
    t.currentPhaseId = 1;
    tournaments::Phase one = MakePhase(1, PhaseType::RoundRobin, 16, 3);
    one.groupCount = c.groups;
    // Without a loss limit his losses cannot put him out, which matters because the warning is
    // meant for a player still in.
    one.maxLosses = 0;
    one.positionTop = one.positionBottom = c.position;
    // The phase has 3 rounds: with 3 played his part is done and the warning is due, with 2 played
    // a round is still ahead and it stays hidden.
    one.roundsPlayed = c.done ? 3 : 2;
    tournaments::Phase two = MakePhase(2, PhaseType::SingleElimination, c.nextTeams, 2);
    // Keeps maxPlayers in step with the party size: 8 teams of 2 give 16, so counting the teams
    // directly or dividing the players by the party size gives the same 8.
    two.maxPlayers = c.nextTeams * c.partySize;
    // He is not yet placed in the next phase, and that must not knock him out while phase 1 is
    // still the current one.
    two.participates = false;
    t.phases = {one, two};
    const PhaseRow row = PhaseRowFor(t, one);
    EXPECT_EQ(row.warningShown, c.text != nullptr);
    // A hidden warning must have an empty text as well; the null pointer is swapped for "" because
    // a std::string cannot be compared with a null C string.
    EXPECT_EQ(row.warning, c.text ? c.text : "");
    // His own rounds being over does not end the phase: it is still the current one, so it reads
    // During.
    EXPECT_EQ(row.phaseProgress, Progress::During);
  }
}

// A player who lost gets the title Knocked out, and one who ended unbeaten but not first gets Your
// place. The winner and a player still in get no box, and then its texts must be empty. A final
// place of 0 means not known yet and gives the waiting text.
TEST(PhaseRows, TheFinishBoxShowsTheKnockOutOrThePlaceAfterTheEnd) {
  struct Case {
    const char* what;
    TournamentStatus status;
    int losses, finalPlace;
    bool prizeDelivered;
    bool finishShown;
    const char* title;
    const char* place;
    bool prizeWarning;
    std::vector<int> rounds;
  };
  const Case cases[] = {
      {"out in the first round, his place not known", TournamentStatus::Running, 1, 0, false, true, "Knocked out", "| Waiting for final placement...", true, {1}},
      {"out, the tournament over and paid", TournamentStatus::Finished, 1, 3, true, true, "Knocked out", "| You finished <b>#3</b>", false, {1}},
      {"the runner-up of the last phase", TournamentStatus::Finished, 0, 2, true, true, "Your place", "| You finished <b>#2</b>", false, {1, 2, 3}},
      {"the winner: no box", TournamentStatus::Finished, 0, 1, true, false, "", "", false, {1, 2, 3}},
      {"still in", TournamentStatus::Running, 0, 0, false, false, "", "", false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tournaments::Tournament t;
    t.status = c.status;
    t.phaseCount = t.currentPhaseId = 1;
    t.finalPlace = c.finalPlace;
    t.prizeDelivered = c.prizeDelivered;
    tournaments::Phase p = MakePhase(1, PhaseType::SingleElimination, 8, 3);
    p.losses = c.losses;
    // The first and the last case share roundsPlayed 1 yet list different rounds, {1} against {1,
    // 2, 3}. So it is being out, and not the count alone, that has to shorten the list.
    p.roundsPlayed = c.losses > 0 ? 1 : c.status == TournamentStatus::Finished ? 3 : 1;
    t.phases = {p};
    const PhaseRow row = PhaseRowFor(t, p);
    EXPECT_EQ(row.finishShown, c.finishShown);
    EXPECT_EQ(row.finishTitle, c.title);
    EXPECT_EQ(row.finishStatus, c.place);
    EXPECT_EQ(row.finishWarningShown, c.prizeWarning);
    EXPECT_EQ(row.finishWarning, c.prizeWarning ? "You are out ;(. Any prizes will be delivered after tournament is finished." : "");
    EXPECT_EQ(row.rounds, c.rounds) << "a player out sees only the rounds he played";
    EXPECT_EQ(row.contentEnabled, c.status != TournamentStatus::Finished);
  }
}

// The button follows the kind once the phase is reached: phase 3 is still ahead and has none,
// while the past phase 1 keeps its own. A dynamic bracket's button also needs the player to take
// part, unlike the double elimination's. The timer belongs to the current phase alone.
TEST(PhaseRows, TheRowsTextsButtonsAndProgressFollowThePhasesPlace) {
  struct Case {
    PhaseType type;
    int phaseId, currentPhase;
    bool participates;
    bool bracket, arena, roundRobin, timer;
    Progress progress;
  };
  const Case cases[] = {
      {PhaseType::RoundRobin, 1, 2, true, false, false, true, false, Progress::After},
      {PhaseType::SingleElimination, 2, 2, true, true, false, false, true, Progress::During},
      {PhaseType::DoubleElimination, 2, 2, false, true, false, false, true, Progress::During},
      {PhaseType::Arena, 2, 2, true, false, true, false, true, Progress::During},
      {PhaseType::DynamicBrackets, 2, 2, false, false, false, false, true, Progress::During},
      {PhaseType::DynamicBrackets, 2, 2, true, true, false, false, true, Progress::During},
      {PhaseType::SingleElimination, 3, 2, true, false, false, false, false, Progress::Before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " phase " + std::to_string(c.phaseId));
    tournaments::Tournament t;
    t.status = TournamentStatus::Running;
    t.phaseCount = 3;
    t.currentPhaseId = c.currentPhase;
    t.nextPhaseAt = 1'900'000'500;
    for (int id = 1; id <= 3; ++id) t.phases.push_back(MakePhase(id, id == c.phaseId ? c.type : PhaseType::RoundRobin, 8, 3));
    // Taken after the loop, since push_back may move the elements and leave a reference dangling.
    // The ids were pushed as 1, 2, 3, so id minus one is the index, and edits made here reach the
    // tournament itself.
    tournaments::Phase& p = t.phases[static_cast<std::size_t>(c.phaseId - 1)];
    p.participates = c.participates;
    p.points = 6;
    p.positionTop = p.positionBottom = 2;
    const PhaseRow row = PhaseRowFor(t, p);
    EXPECT_EQ(row.title, "Phase " + std::to_string(c.phaseId));
    EXPECT_EQ(row.bracketButton, c.bracket);
    EXPECT_EQ(row.arenaButton, c.arena);
    EXPECT_EQ(row.roundRobinButton, c.roundRobin);
    EXPECT_EQ(row.timerShown, c.timer);
    EXPECT_EQ(row.timerTarget, c.timer ? t.nextPhaseAt : 0);
    EXPECT_EQ(row.phaseProgress, c.progress);
    // The stats depend on taking part, not on progress: the upcoming phase 3 shows them too.
    EXPECT_EQ(row.statsShown, c.participates);
    EXPECT_EQ(row.points, c.participates ? "<b>Total points</b> | 6pts" : "");
  }
}

// Without a match the text depends on the rounds played: round 3 with one played is TBD, round 1
// with two played is not played, and round 2 of a double elimination with three played is skipped.
// Without a part in the phase the text is empty.
TEST(PhaseRows, ARoundReadsThePlayersResultInIt) {
  constexpr std::int64_t me = 7;
  const auto user = [](std::int64_t id, int teamId, bool winner, int points) {
    tournaments::MatchUser u;
    u.id = id;
    u.teamId = teamId;
    u.winner = winner;
    u.teamPoints = points;
    return u;
  };
  struct Case {
    const char* what;
    PhaseType type;
    int teamsPerMatch, round, roundsPlayed;
    bool participates, hasMatch;
    MatchStatus status;
    std::vector<tournaments::MatchUser> users;
    std::string text;
  };
  // A draw is a finished match in which no user has the winner flag. In the match of four teams
  // his 2 points trail team 2 with 5 and team 3 with 4, so he is 1 + 2 = third; counting users
  // instead of teams would give #4.
  const Case cases[] = {
      {"a won match", PhaseType::SingleElimination, 2, 1, 1, true, true, MatchStatus::MatchFinished, {user(me, 1, true, 1), user(8, 2, false, 0)}, "<color=#3DD07A>win</color>"},
      {"a lost match", PhaseType::SingleElimination, 2, 1, 1, true, true, MatchStatus::Closed, {user(me, 1, false, 0), user(8, 2, true, 1)}, "<color=#E05050>lose</color>"},
      {"a drawn match", PhaseType::RoundRobin, 2, 1, 1, true, true, MatchStatus::MatchFinished, {user(me, 1, false, 0), user(8, 2, false, 0)}, "draw"},
      {"a match being played", PhaseType::RoundRobin, 2, 2, 1, true, true, MatchStatus::GameInProgress, {user(me, 1, false, 0)}, "in progress"},
      {"a match of unknown state", PhaseType::RoundRobin, 2, 2, 1, true, true, MatchStatus::Unknown, {user(me, 1, false, 0)}, "-"},
      // Four teams a match: two other teams scored more (one of them listed twice).
      {"third of four teams", PhaseType::Arena, 4, 1, 1, true, true, MatchStatus::MatchFinished,
       {user(me, 1, false, 2), user(8, 2, false, 5), user(9, 2, false, 5), user(10, 3, false, 4), user(11, 4, false, 1)}, "placed #3"},
      {"a round not reached", PhaseType::SingleElimination, 2, 3, 1, true, false, MatchStatus::Unknown, {}, "TBD"},
      {"a double elimination round without his match", PhaseType::DoubleElimination, 2, 2, 3, true, false, MatchStatus::Unknown, {}, "skipped"},
      {"a past round without his match", PhaseType::RoundRobin, 2, 1, 2, true, false, MatchStatus::Unknown, {}, "<color=#E05050>not played</color>"},
      {"a phase he had no part in", PhaseType::RoundRobin, 2, 1, 2, false, false, MatchStatus::Unknown, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tournaments::Phase p = MakePhase(2, c.type, 8, 4);
    p.teamsPerMatch = c.teamsPerMatch;
    p.roundsPlayed = c.roundsPlayed;
    p.participates = c.participates;
    std::vector<tournaments::Match> mine;
    // A match of another phase in the same round is not his result here.
    tournaments::Match elsewhere;
    // This win goes in first, so a lookup by round alone, or one that just takes the first match,
    // would pick it up and report a win where another text is expected.
    elsewhere.phase = 1;
    elsewhere.round = c.round;
    elsewhere.status = MatchStatus::MatchFinished;
    elsewhere.users = {user(me, 1, true, 1)};
    mine.push_back(elsewhere);
    if (c.hasMatch) {
      tournaments::Match m;
      m.phase = 2;
      m.round = c.round;
      m.status = c.status;
      m.users = c.users;
      mine.push_back(m);
    }
    const tournaments::Round round{c.round, 3};
    EXPECT_EQ(RoundInfo(round), "Round " + std::to_string(c.round) + " - BO3");
    EXPECT_EQ(RoundMatchStatus(p, round, mine, me), c.text);
  }
}

}  // namespace
}  // namespace tournament_rules
