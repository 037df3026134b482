// How matches read in their rows: the title by state, "TBD" places and WIN/LOSE by
// the first member, nick colours and indicators, and a game's line.
#include "client/tournament/match_row_rules.h"

#include <gtest/gtest.h>

namespace tournament_rules {
namespace {

using tournaments::MatchStatus;

// Covers every state the title switch lists, plus the value 7, which it does not list and which
// must give no title rather than a wrong one.
TEST(MatchRows, TheTitleFollowsTheMatchState) {
  struct Case {
    MatchStatus status;
    int maxGames, curGame;
    std::optional<std::string> title;
  };
  // WaitingForOpponent has curGame 1 here and still reads as not started: the game number matters
  // only in the three game states, where it is shown one higher.
  for (const Case& c : {Case{MatchStatus::Unknown, 1, 0, "BO1 | Not started"}, Case{MatchStatus::Created, 3, 0, "BO3 | Not started"},
                        Case{MatchStatus::WaitingForOpponent, 3, 1, "BO3 | Not started"}, Case{MatchStatus::GameReady, 3, 0, "BO3 | Game 1"},
                        Case{MatchStatus::GameInProgress, 3, 1, "BO3 | Game 2"}, Case{MatchStatus::GameFinished, 5, 2, "BO5 | Game 3"},
                        Case{MatchStatus::MatchFinished, 3, 2, "BO3 | Finished"}, Case{MatchStatus::Closed, 3, 1, "BO3 | Finished"},
                        Case{static_cast<MatchStatus>(7), 3, 1, std::nullopt}}) {
    tournaments::Match m;
    m.status = c.status;
    m.maxGames = c.maxGames;
    m.curGame = c.curGame;
    EXPECT_EQ(MatchStatusTitle(m), c.title) << static_cast<int>(c.status);
  }
  // The list starts at 1 and includes the last team, so 2 teams give 1 and 2.
  EXPECT_EQ(TeamNumbers(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(TeamNumbers(4), (std::vector<int>{1, 2, 3, 4}));
}

TEST(MatchRows, ATeamShowsItsMembersOrPlacesToBeFilled) {
  tournaments::Match m;
  // Sides 0 and 1 are teams 1 and 2. On the first side amy carries the winner flag and ann, who is
  // listed first, does not, so the test can tell whether the first member decides.
  m.users = {{1, "ann", 0, 5, true, false, 0}, {2, "amy", 0, 5, true, true, 0}, {3, "bob", 1, 6, true, true, 1}};
  m.status = MatchStatus::GameInProgress;  // not over: the games won so far, nobody has won
  EXPECT_EQ(TeamOf(&m, 1, 2).points, "0");
  EXPECT_EQ(TeamOf(&m, 2, 2).points, "1");
  EXPECT_FALSE(TeamOf(&m, 2, 2).winner);
  // The same users are read again with only the status changed, so the points turn from games won
  // into a result.
  m.status = MatchStatus::MatchFinished;
  const TeamView first = TeamOf(&m, 1, 2);
  ASSERT_EQ(first.members.size(), 2u);
  EXPECT_EQ(first.members[0].user->nick, "ann");
  EXPECT_EQ(first.points, "LOSE");  // by the first member, though another carries the flag
  EXPECT_FALSE(first.winner);
  const TeamView second = TeamOf(&m, 2, 2);
  EXPECT_EQ(second.points, "WIN");
  EXPECT_TRUE(second.winner);
  // An absent match and a match with nobody on team 3 must look the same: three open places for a
  // party of 3, no points and no winner.
  for (const tournaments::Match* none : std::initializer_list<const tournaments::Match*>{nullptr, &m}) {
    const TeamView open = TeamOf(none, 3, 3);
    ASSERT_EQ(open.members.size(), 3u);
    EXPECT_FALSE(open.members[0].user);
    EXPECT_EQ(open.points, "0");
    EXPECT_FALSE(open.winner);
    EXPECT_EQ(MemberOf(open.members[0]).nick, "TBD");
  }
}

// Runs the whole path from match user to member view, with presence given by queries, and checks
// the colour and both markers together.
TEST(MatchRows, AMembersColourAndIndicatorsFollowCheckInAndPresence) {
  // Checked in: in the match's room, or came to its hub (and may have left it since).
  struct Case {
    bool checkedIn, cameToHub, connected, ready;
    NickColour colour;
    bool disconnect, readyShown;
  };
  // The first case is connected but never checked in, so it stays NotCheckedIn. The last is ready
  // but away: being away wins, so the disconnect marker shows and the ready one does not.
  for (const Case c : {Case{false, false, true, false, NickColour::NotCheckedIn, false, false},
                       Case{true, false, true, false, NickColour::Connected, false, false},
                       Case{true, false, false, false, NickColour::Disconnected, true, false},
                       Case{true, false, true, true, NickColour::Connected, false, true},
                       Case{false, false, false, true, NickColour::NotCheckedIn, false, false},
                       Case{false, true, true, true, NickColour::Connected, false, true},
                       Case{false, true, false, false, NickColour::Disconnected, true, false},
                       Case{true, true, false, true, NickColour::Disconnected, true, false}}) {
    tournaments::Match one;
    // The nick holds a tag so that the escaping can be checked below. The user's own connected
    // flag stays false in all cases, because TeamOf takes presence from the queries and not from
    // that field.
    one.users = {{1, "<i>ann", 0, 1, c.checkedIn, false, 0, false, c.cameToHub}};
    const TeamView t = TeamOf(&one, 1, 1, [&](std::int64_t) { return c.connected; }, [&](std::int64_t) { return c.ready; });
    const MemberView v = MemberOf(t.members[0]);
    EXPECT_EQ(v.colour, c.colour);
    EXPECT_EQ(v.disconnectShown, c.disconnect);
    EXPECT_EQ(v.readyShown, c.readyShown);
    // No opening bracket may be left, or the nick could be read as markup in the row.
    EXPECT_EQ(v.nick.find('<'), std::string::npos);
  }
  // Without the followed match's presence, a checked-in member is connected and not ready.
  tournaments::Match m;
  m.users = {{1, "ann", 0, 1, true, false, 0}};
  // With no queries passed, the entry's defaults decide: connected is true and ready is false.
  const MemberView plain = MemberOf(TeamOf(&m, 1, 1).members[0]);
  EXPECT_EQ(plain.colour, NickColour::Connected);
  EXPECT_FALSE(plain.disconnectShown || plain.readyShown);
}

// Joins PresenceOf, TeamOf and MemberOf as a list would, so the markers come from the match data
// alone.
TEST(MatchRows, EveryListShowsTheHubPresenceTheMatchDataGives) {
  // What the backend says of a member (at the hub now, came before) and of the match.
  struct Case {
    bool connected, cameToHub;
    tournaments::MatchStatus status;
    bool away, ready;
  };
  using S = tournaments::MatchStatus;
  // In the third case ann was never at the hub, so she is not shown as away. In the last she is
  // connected, but the match is over and nobody counts as ready.
  for (const Case c : {Case{true, true, S::WaitingForOpponent, false, true},
                       Case{false, true, S::WaitingForOpponent, true, false},
                       Case{false, false, S::WaitingForOpponent, false, false},
                       Case{true, true, S::GameInProgress, false, true},
                       Case{false, true, S::GameReady, true, false},
                       Case{true, true, S::MatchFinished, false, false}}) {
    tournaments::Match m;
    m.status = c.status;
    // Neither user has checked in to the room, so cameToHub alone decides whether ann counts as
    // checked in. Bob is at the hub in every case, so a lookup that ignored the id would show ann
    // as there when she is away.
    m.users = {{1, "ann", 0, 1, false, false, 0, c.connected, c.cameToHub}, {2, "bob", 1, 2, false, false, 0, true, true}};
    const HubPresence p = PresenceOf(m);
    const MemberView v = MemberOf(TeamOf(&m, 1, 1, p.connected, p.ready).members[0]);
    EXPECT_EQ(v.disconnectShown, c.away) << c.connected << c.cameToHub << int(c.status);
    EXPECT_EQ(v.readyShown, c.ready) << c.connected << c.cameToHub << int(c.status);
    // Someone not in the match is nowhere.
    EXPECT_FALSE(p.connected(3));
  }
}

TEST(MatchRows, AMembersStatisticsAreFoundByHisExactNick) {
  tournaments::Match m;
  m.users = {{1, "Ann", 0, 1, true, false, 0}, {2, "bob", 1, 2, true, false, 0}};
  // The list holds a nick that differs only in case and two entries for Ann. The first exact match
  // counts, so Ann has 3 goals, not 9 or 7.
  const std::vector<MatchStats> stats{{"ann", 9, 0, 9.0}, {"Ann", 3, 1, 0.5}, {"Ann", 7, 7, 7.0}, {"bob", 1, 3, 1.0 / 3.0}};
  struct Case {
    int team;
    std::vector<MatchStats> stats;
    std::optional<std::string> goals, ppm;
  };
  // One third is cut to five decimals as 0.33333. When only the lower-case entry is there, Ann has
  // no figures at all, which differs from having zero.
  for (const Case& c : {Case{1, stats, "3", "0.50000"}, Case{2, stats, "1", "0.33333"}, Case{1, {{"ann", 9, 0, 9.0}}, std::nullopt, std::nullopt},
                        Case{1, {}, std::nullopt, std::nullopt}}) {
    const MemberView v = MemberOf(TeamOf(&m, c.team, 1, {}, {}, c.stats).members[0]);
    EXPECT_EQ(v.goals, c.goals) << c.team << " of " << c.stats.size();
    EXPECT_EQ(v.pointsPerMinute, c.ppm) << c.team << " of " << c.stats.size();
  }
  // An open place has no statistics whatever the list holds.
  EXPECT_FALSE(MemberOf(TeamOf(&m, 3, 1, {}, {}, stats).members[0]).goals);
}

TEST(MatchRows, AGameReadsItsNumberTimeAndLength) {
  tournaments::GameSession s;
  s.playDate = 1000;
  s.playTime = 125;
  // The clock here echoes its argument, which shows that it is given playDate. 125 seconds are 2
  // whole minutes and 5 seconds, with the 5 padded to two digits.
  EXPECT_EQ(GameInfo(0, s, [](std::int64_t t) { return "t" + std::to_string(t); }), "<b>Game 1</b> <size=24>(t1000 | 2m:05s)</size>");
  s.playTime = 59;
  // Under a minute the line still shows 0m, and index 2 reads as game 3.
  EXPECT_EQ(GameInfo(2, s, [](std::int64_t) { return std::string("15:09"); }), "<b>Game 3</b> <size=24>(15:09 | 0m:59s)</size>");
  struct Case {
    int status;
    const char* text;
  };
  // 0 and 9 both take the default branch, so an unknown status reads as no replay. The text is
  // empty only for 2, the status for which a replay button is offered.
  for (const Case c : {Case{0, "Replay not available"}, Case{1, "Processing replay"}, Case{2, ""}, Case{3, "Replay expired"}, Case{9, "Replay not available"}})
    EXPECT_EQ(ReplayStatus(c.status), c.text);
}

}  // namespace
}  // namespace tournament_rules
