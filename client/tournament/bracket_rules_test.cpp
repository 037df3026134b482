// The bracket's drawing rules: stage labels and titles, which matches show a connector
// and how long its bar and line are, the columns' spacing and padding, and a round's
// column with the places of matches not made yet.
#include "client/tournament/bracket_rules.h"

#include <gtest/gtest.h>

namespace tournament_rules {
namespace {

using tournaments::MatchStatus;
using tournaments::PhaseType;

constexpr auto SE = PhaseType::SingleElimination;
constexpr auto DE = PhaseType::DoubleElimination;
constexpr auto DB = PhaseType::DynamicBrackets;

// The expected titles join stage label, best-of and progress. An empty label still leaves the
// space after it, hence the leading blank in some rows. The game shown is curGame + 1, so curGame
// 1 reads "Game 2", and an Unknown status puts "TBD" in place of both other parts. A status
// outside the enum gives no title at all, not an empty one.
TEST(Bracket, StageLabelsAndTitles) {
  struct Case {
    PhaseType type;
    int rounds, round, number;
    MatchStatus status;
    int maxGames, curGame;
    std::optional<std::string> title;
  };
  // Double elimination stages are counted from the end: 0 rounds left is the Grand Final, 1 the LB
  // Final, 2 the WB Final, 4 the WB Semifinals and 6 the WB Quaterfinals. Thus round 2 of 6 and
  // round 1 of 7 are named by 6 - 2 = 4 and 7 - 1 = 6. The number matters too: in round 4 of 6,
  // match 1 has a name and match 3 has none.
  const Case cases[] = {
      {SE, 3, 1, 1, MatchStatus::WaitingForOpponent, 1, 0, "Quaterfinals | BO1 | Not started"},
      {SE, 3, 2, 1, MatchStatus::GameInProgress, 3, 1, "Semifinals | BO3 | Game 2"},
      {SE, 3, 3, 1, MatchStatus::Closed, 3, 2, "Final | BO3 | Finished"},
      {SE, 4, 1, 1, MatchStatus::Created, 1, 0, " BO1 | Not started"},  // no name for the first of four rounds
      {DB, 3, 1, 3, MatchStatus::Unknown, 1, 0, "Quaterfinals | TBD"},
      {SE, 3, 3, 1, static_cast<MatchStatus>(7), 1, 0, std::nullopt},
      {DE, 6, 6, 1, MatchStatus::MatchFinished, 1, 0, "Grand Final | BO1 | Finished"},
      {DE, 6, 5, 1, MatchStatus::Created, 1, 0, "LB Final | BO1 | Not started"},
      {DE, 6, 4, 1, MatchStatus::Created, 1, 0, "WB Final | BO1 | Not started"},
      {DE, 6, 4, 3, MatchStatus::Created, 1, 0, " BO1 | Not started"},  // loser bracket: no name
      {DE, 6, 2, 1, MatchStatus::Created, 1, 0, "WB Semifinals | BO1 | Not started"},
      {DE, 7, 1, 1, MatchStatus::Created, 1, 0, "WB Quaterfinals | BO1 | Not started"},
      {PhaseType::RoundRobin, 3, 3, 1, MatchStatus::Created, 1, 0, " BO1 | Not started"},
  };
  for (const Case& c : cases) {
    tournaments::Match m;
    m.status = c.status;
    m.maxGames = c.maxGames;
    m.curGame = c.curGame;
    EXPECT_EQ(BracketMatchTitle({c.type, c.rounds, c.round, c.number}, m), c.title) << c.rounds << "/" << c.round << "/" << c.number;
  }
}

TEST(Bracket, ConnectorsReachTheMatchTheyMeet) {
  // A box of 120 x 360, a bar 4 wide, a line 30 long at rest.
  constexpr float h = 120, w = 360, c = 4, b = 30;
  struct Case {
    PhaseType type;
    int rounds, round, number;
    bool seeded;
    std::optional<bool> shown;
    std::optional<float> bar, line;
  };
  // In single elimination the bar doubles each round: 120, 240, 480. For double elimination the
  // halvings in the formula below drop remainders: 4 rounds, round 1 gives (2^2 + 1) / 2 = 2
  // winner matches, so numbers 3 and 4 are the loser bracket's. With 6 rounds, round 2 also has 2,
  // and the line of match 2 there is 2 * 30 + 360 + 4 = 424. Arena has no connector rule, so all
  // three answers are empty rather than false or 0.
  const Case cases[] = {
      {SE, 3, 1, 1, false, false, h, b},
      {SE, 3, 1, 2, false, true, h, b},
      {SE, 3, 2, 2, false, true, 2 * h, b},
      {SE, 3, 3, 1, false, false, 4 * h, b},
      {DB, 3, 2, 4, false, true, 2 * h, b},
      // Double elimination of 4 rounds: the winner bracket holds (2^((R-r+1)/2)+1)/2 matches.
      {DE, 4, 1, 1, false, false, 0, b + w},
      {DE, 4, 1, 2, false, true, h, b},
      {DE, 6, 2, 2, false, true, 2 * h, 2 * b + w + c},
      {DE, 4, 2, 1, false, true, 0, b + w},  // two rounds before the end: shown though odd
      {DE, 4, 1, 3, false, false, h, b},     // loser bracket, merging in odd rounds unseeded
      {DE, 4, 1, 4, false, true, h, b},
      {DE, 4, 2, 2, false, true, 0, b},      // loser bracket, not merging
      {DE, 4, 1, 3, true, true, 0, b},       // seeded: merging in even rounds only
      {DE, 4, 2, 3, true, false, h, b},
      {DE, 6, 4, 2, true, true, 2 * h, b},
      {PhaseType::Arena, 3, 1, 2, false, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& k : cases) {
    const BracketPlace p{k.type, k.rounds, k.round, k.number, k.seeded};
    // The sizes expected are small whole numbers that a float holds exactly, so they are compared
    // without a tolerance.
    const ConnectorSize size = ConnectorSizeOf(p, h, w, c, b);
    EXPECT_EQ(ConnectorShown(p), k.shown) << k.rounds << "/" << k.round << "/" << k.number << " seeded " << k.seeded;
    EXPECT_EQ(size.barHeight, k.bar) << k.rounds << "/" << k.round << "/" << k.number << " seeded " << k.seeded;
    EXPECT_EQ(size.lineWidth, k.line) << k.rounds << "/" << k.round << "/" << k.number << " seeded " << k.seeded;
  }
}

// ConnectorShown and ConnectorSizeOf still answer for a dynamic bracket, as the cases above show.
// The match row therefore has to combine their answer with PairedByPlace before it draws a bar.
TEST(Bracket, OnlyRoundsMadeFromTheirFeedersPlacesAreJoined) {
  // The backend pairs a dynamic bracket by losses, not by place.
  for (const auto& [type, joined] : {std::pair{PhaseType::SingleElimination, true}, std::pair{PhaseType::DoubleElimination, true},
                                     std::pair{PhaseType::DynamicBrackets, false}, std::pair{PhaseType::RoundRobin, false},
                                     std::pair{PhaseType::Arena, false}})
    EXPECT_EQ(PairedByPlace(type), joined) << static_cast<int>(type);
}

TEST(Bracket, ColumnsAreSpacedAndPaddedToSitBetweenTheirFeeders) {
  constexpr float h = 100;
  struct Case {
    PhaseType type;
    int round;
    bool seeded;
    int minNumber, maxNumber;
    std::optional<float> spacing;
    float top;
    std::optional<float> bottom;
  };
  // The single elimination gap is (2^(round - 1) - 1) boxes: 0, 100, 300. In the dynamic row two
  // places are absent before number 3, each a box and a gap, so the top is 2 * (100 + 100) = 400.
  // Seeding changes double elimination: round 4 is spaced 100 when seeded and 300 when not, and
  // only the unseeded round 1 has room at the bottom. An empty bottom means the rule sets none,
  // which differs from setting 0.
  const Case cases[] = {
      {SE, 1, false, 1, 4, 0, 0, 0.0f},
      {SE, 2, false, 1, 2, h, 0, std::nullopt},
      {SE, 3, false, 1, 1, 3 * h, 0, std::nullopt},
      {DB, 2, false, 3, 4, h, 2 * h + 2 * h, std::nullopt},  // the first known match is number 3
      {DE, 1, false, 1, 4, 0, 0, 4 * h},
      {DE, 1, true, 1, 4, 0, 0, 0.0f},
      {DE, 3, false, 1, 2, h, 0, std::nullopt},
      {DE, 3, true, 1, 2, h, 0, std::nullopt},
      {DE, 4, true, 1, 2, h, 0, std::nullopt},
      {DE, 4, false, 1, 2, 3 * h, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const BracketPlace column{c.type, 5, c.round, 1, c.seeded};
    const std::optional<float> spacing = ColumnSpacing(column, h);
    EXPECT_EQ(spacing, c.spacing) << static_cast<int>(c.type) << " round " << c.round;
    // The padding is worked out from the spacing, so the spacing has to be known first.
    const ColumnPadding pad = ColumnPaddingOf(column, c.minNumber, c.maxNumber, h, spacing.value_or(0));
    EXPECT_EQ(pad.top, c.top) << static_cast<int>(c.type) << " round " << c.round;
    EXPECT_EQ(pad.bottom, c.bottom) << static_cast<int>(c.type) << " round " << c.round;
  }
  // A phase that is not a bracket has no spacing, and a caller has to handle the empty answer.
  EXPECT_FALSE(ColumnSpacing({PhaseType::RoundRobin, 3, 2, 1}, h));
}

TEST(Bracket, AColumnKeepsThePlacesOfMatchesNotMadeYet) {
  tournaments::Phase phase;
  phase.id = 1;
  phase.bestOf = 3;
  const auto match = [](std::int64_t id, int round, int number, int group = 1, int phaseId = 1) {
    tournaments::Match m;
    m.id = id;
    m.phase = phaseId;
    m.round = round;
    m.numberInRound = number;
    m.group = group;
    m.status = MatchStatus::WaitingForOpponent;
    return m;
  };
  // Number 4 comes first to show that the column sorts by number. The match with id 9 would fill
  // place 3 but belongs to phase 2, so place 3 of phase 1 stays open.
  const std::vector<tournaments::Match> all{match(4, 1, 4), match(1, 1, 1), match(2, 1, 2), match(9, 1, 3, 1, 2), match(7, 2, 1)};
  struct Case {
    PhaseType type;
    int round;
    std::vector<std::int64_t> ids;  // 0: a place to be filled
    int minNumber, maxNumber;
  };
  // With 3 rounds, round 1 has 2^(3 - 1) = 4 places, round 2 has 2 and round 3 has 1, and the
  // missing ones are filled with id 0. Double elimination is not filled up: its lowest and highest
  // numbers are still 1 and 4, and a round without matches gives an empty column with both at 0.
  const Case cases[] = {
      {DB, 1, {1, 2, 0, 4}, 1, 4},
      {SE, 1, {1, 2, 0, 4}, 1, 4},
      {SE, 2, {7, 0}, 1, 2},
      {SE, 3, {0}, 1, 1},
      {DE, 1, {1, 2, 4}, 1, 4},  // a double elimination's places are the backend's
      {DE, 3, {}, 0, 0},
  };
  for (const Case& c : cases) {
    phase.type = c.type;
    const BracketColumn column = BracketColumnOf(all, phase, 3, c.round, 0);
    std::vector<std::int64_t> ids;
    for (const tournaments::Match& m : column.matches) ids.push_back(m.id);
    EXPECT_EQ(ids, c.ids) << static_cast<int>(c.type) << " round " << c.round;
    EXPECT_EQ(column.minNumber, c.minNumber);
    EXPECT_EQ(column.maxNumber, c.maxNumber);
  }
  phase.type = SE;
  // A filled place carries what the row needs to draw it: its number for the connector, the
  // phase's best-of, and the Unknown status that is titled "TBD".
  const BracketColumn first = BracketColumnOf(all, phase, 3, 1, 0);
  EXPECT_EQ(first.matches[2].status, MatchStatus::Unknown);
  EXPECT_EQ(first.matches[2].numberInRound, 3);
  EXPECT_EQ(first.matches[2].maxGames, 3);
  // Group 0 in the earlier calls took in matches of group 1, while group 2 matches none of them,
  // so even place 1 is an unfilled one.
  EXPECT_EQ(BracketColumnOf(all, phase, 3, 1, 2).matches[0].id, 0) << "another group's matches are not this column's";
}

}  // namespace
}  // namespace tournament_rules
