// The season statistics' lines and prize rows: the first kind of game only, 0 without
// any, the prize titles by item type and currency amounts in whole units.
#include <gtest/gtest.h>

#include "client/tournament/tournament_rules.h"

namespace tournament_rules {
namespace {

TEST(SeasonStats, TheLinesCountTheFirstKindOfGameOnly) {
  tournaments::SeasonProfile p;
  p.tournamentsPlayed = 4;
  p.tournamentsWon = 1;
  EXPECT_EQ(SeasonStatLines(p).games, "Games played: <b>0</b>");
  p.sessionCounts = {{0, 0, 7}, {1, 0, 30}};
  const SeasonLines l = SeasonStatLines(p);
  EXPECT_EQ(l.played, "Tournaments played: <b>4</b>");
  EXPECT_EQ(l.won, "Tournaments won: <b>1</b>");
  EXPECT_EQ(l.games, "Games played: <b>7</b>");
}

TEST(SeasonStats, APrizeRowNamesItsKindAndAmount) {
  struct Case {
    int type;
    std::int64_t amount;
    const char* title;
    const char* shown;
  };
  for (const Case& c : {Case{1, 1500, "Currency/Points", "15 KES"}, Case{1, 1550, "Currency/Points", "15.50 KES"}, Case{2, 3, "Item", "3"},
                        Case{10, 200, "External Currency/Points", "2 KES"}, Case{11, 1, "External Item", "1"},
                        Case{3, 9, "Unknown type", "9"}}) {
    EXPECT_EQ(SeasonItemTitle(c.type), c.title);
    EXPECT_EQ(SeasonItemAmount({c.type, 5, "KES", c.amount}), c.shown) << c.type;
  }
  EXPECT_EQ(SeasonItemAmount({1, 5, "<b>", 100}).find('<'), std::string::npos);
}

}  // namespace
}  // namespace tournament_rules
