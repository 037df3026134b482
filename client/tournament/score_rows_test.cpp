// The standings' texts and splits: a row of a party that has not shown up, the two
// decimals, the group a view starts on, and the knock-out line by groups and party size.
#include "client/tournament/score_rows.h"

#include <gtest/gtest.h>

namespace tournament_rules {
namespace {

// Only checkedIn differs between two calls, so a test that compares both results sees the effect
// of that flag alone. The first nick carries markup to give the escaping something to act on.
tournaments::Score Scored(bool checkedIn) {
  tournaments::Score s;
  s.position = 3;
  s.checkedIn = checkedIn;
  s.points = 7;
  s.matchesWon = 2;
  s.matchesLost = 1;
  s.gamesWon = 5;
  s.gamesLost = 4;
  s.stat1Sum = 2.5;
  s.stat2Sum = 11;
  s.loseWeight = 1;
  s.rounds = 3;
  s.users = {{1, "ann<b>", true}, {2, "bob", false}};
  return s;
}

TEST(ScoreRows, ARowShowsItsNumbersOnceThePartyHasShownUp) {
  const ScoreRowText in = ScoreRow(Scored(true));
  EXPECT_EQ(in.place, "#3");
  EXPECT_EQ(in.points, "7pts");
  // The six whole numbers are joined in one string, 2, 1, 5, 4, 1 and 3, so two swapped fields
  // with different values fail here as well.
  EXPECT_EQ(in.matchWins + in.matchLoses + in.gameWins + in.gameLoses + in.loseWeight + in.rounds, "215413");
  EXPECT_EQ(in.stat1Sum, "2.50");
  EXPECT_EQ(in.stat2Sum, "11.00");
  EXPECT_EQ(in.party.find('<'), std::string::npos);  // names are escaped
  const ScoreRowText out = ScoreRow(Scored(false));
  EXPECT_EQ(out.place, "#3");
  EXPECT_FALSE(out.party.empty());
  // The score behind this row holds the same numbers as the one above; the dashes come from the
  // missing check-in, not from zeros.
  for (const std::string& v : {out.points, out.matchWins, out.matchLoses, out.gameWins, out.gameLoses, out.stat1Sum, out.stat2Sum,
                               out.loseWeight, out.rounds})
    EXPECT_EQ(v, "-");
}

TEST(ScoreRows, TwoDecimals) {
  struct Case {
    double v;
    const char* text;
  };
  // 0.004 and 0.005 lie on either side of the rounding step: 0.4 + 0.5 is cut to 0, while 0.5 +
  // 0.5 reaches 1. The negative case checks that the half is taken off below zero.
  for (const Case c : {Case{0, "0.00"}, Case{2.5, "2.50"}, Case{0.004, "0.00"}, Case{0.005, "0.01"}, Case{12.349, "12.35"}, Case{-1.5, "-1.50"},
                       Case{100, "100.00"}})
    EXPECT_EQ(TwoDecimals(c.v), c.text) << c.v;
}

TEST(ScoreRows, TheViewStartsOnThePlayersGroupElseTheFirstElseAll) {
  struct Case {
    int groupCount, userGroup, start;
    std::vector<int> buttons;
  };
  // In order: no groups, groups without one of the player's own, then two cases where the player's
  // own group wins over group 1.
  for (const Case& c : {Case{1, 0, 0, {}}, Case{4, 0, 1, {1, 2, 3, 4}}, Case{4, 3, 3, {1, 2, 3, 4}}, Case{2, 2, 2, {1, 2}}}) {
    tournaments::Phase p;
    p.groupCount = c.groupCount;
    p.userGroup = c.userGroup;
    EXPECT_EQ(ScoresGroup(p), c.start) << c.groupCount << "/" << c.userGroup;
    EXPECT_EQ(GroupButtons(p), c.buttons);
  }
}

TEST(ScoreRows, TheStandingsSplitAtTheNextPhasesAllowance) {
  struct Case {
    int phaseCount, groups, nextTeams, partySize;
    std::size_t entries, first;
    bool line;
    const char* text;
  };
  // In the first case 16 places over 4 groups leave 4 for each group. In the second, 8 places meet
  // only 5 rows, so the split is 5 but the text keeps 8.
  for (const Case& c : {Case{2, 4, 16, 2, 8, 4, true, "Top 4 teams move to next phase"},
                        Case{2, 1, 8, 1, 5, 5, true, "Top 8 players move to next phase"},
                        Case{2, 1, 4, 1, 10, 4, true, "Top 4 players move to next phase"},
                        Case{1, 1, 0, 1, 6, 6, false, ""},          // the last phase: everyone in the first list
                        Case{2, 2, 0, 1, 6, 6, false, ""}}) {       // a next phase without a limit
    tournaments::Tournament t;
    t.phaseCount = c.phaseCount;
    t.partySize = c.partySize;
    tournaments::Phase first;
    first.id = 1;
    first.groupCount = c.groups;
    t.phases.push_back(first);
    if (c.phaseCount > 1) {
      tournaments::Phase next;
      next.id = 2;
      next.maxTeams = c.nextTeams;
      t.phases.push_back(next);
    }
    // The phase is taken from the vector after the last push_back, since growing the vector may
    // move its elements and leave an earlier reference dangling.
    const StandingsSplit s = SplitStandings(t, t.phases[0], c.entries);
    EXPECT_EQ(s.first, c.first) << c.text;
    EXPECT_EQ(s.lineShown, c.line);
    EXPECT_EQ(s.lineText, c.text);
  }
}

TEST(ScoreRows, APartyIsFinishedWhenItPlayedEveryRound) {
  tournaments::Phase p;
  p.rounds = {{1, 1}, {2, 1}, {3, 1}};
  tournaments::Score s = Scored(true);
  EXPECT_TRUE(ScoreFinished(s, p));
  s.rounds = 2;
  EXPECT_FALSE(ScoreFinished(s, p));
  // This score still has all 3 rounds, so the check-in flag alone makes the result false.
  s = Scored(false);
  EXPECT_FALSE(ScoreFinished(s, p));
}

}  // namespace
}  // namespace tournament_rules
