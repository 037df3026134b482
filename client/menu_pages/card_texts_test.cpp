// What a card and a leaderboard row show, as tables of the game's values.

#include "client/menu_pages/card_texts.h"

#include <gtest/gtest.h>

#include "client/menu_pages/card_rules.h"

namespace {

// Covers the two ways a sign can end, with and without a blank, and the fees that count as free:
// zero, negative, empty and not a number.
TEST(CardTexts, CurrencyAndFee) {
  EXPECT_EQ(card_texts::Currency("USD"), "USD $");
  EXPECT_EQ(card_texts::Currency("KES"), "KES ");
  struct Case {
    const char* sign;
    const char* fee;
    const char* shown;
  };
  // "USD $" and the sprite tag get a blank added, while "KES " must not end up with two.
  const Case cases[] = {
      {"USD $", "50", "USD $ 50"}, {"KES ", "100", "KES 100"}, {"USD $", "0", "FREE"},
      {"USD $", "abc", "FREE"},    {"USD $", "", "FREE"},      {"<sprite name=\"coin\">", "5", "<sprite name=\"coin\"> 5"},
      {"USD $", "-3", "FREE"},
  };
  for (const Case& c : cases) EXPECT_EQ(card_texts::EntryFee(c.sign, c.fee), c.shown) << c.fee;
}

TEST(CardTexts, StatusDecidesTheDateLabelAndAvailability) {
  struct Case {
    const char* status;
    const char* label;
    bool endDate, available, leaderboard;
  };
  // "paused" and the empty text stand for unknown statuses, which have to look like "upcoming" and
  // so stay unavailable.
  const Case cases[] = {
      {"active", "Ending On :", true, true, true},    {"closed", "Ended On:", true, false, true},
      {"ended", "Ended On:", true, false, true},      {"upcoming", "Starting On :", false, false, false},
      {"paused", "Starting On :", false, false, false}, {"", "Starting On :", false, false, false},
  };
  for (const Case& c : cases) {
    const auto v = card_texts::ForStatus(c.status);
    EXPECT_STREQ(v.dateLabel, c.label) << c.status;
    EXPECT_EQ(v.showsEndDate, c.endDate) << c.status;
    EXPECT_EQ(v.available, c.available) << c.status;
    EXPECT_EQ(v.showsLeaderboard, c.leaderboard) << c.status;
  }
}

TEST(CardTexts, PrizeTexts) {
  EXPECT_EQ(card_texts::Prize("500", "cash"), "500 <sprite name=\"cash\">");
  struct Case {
    double prize;
    const char* shown;
  };
  // The edges of rounding and grouping: 1234567.891 becomes 123456789 cents and so ends in .89,
  // 999.999 rounds up to 100000 cents and gains a comma, 0.5 shows no leading zero, and 100.05
  // keeps the zero after its point.
  const Case cases[] = {{1234.5, "USD1,234.5"}, {1234567.891, "USD1,234,567.89"}, {12, "USD12"},
                        {0.5, "USD.5"},         {999.999, "USD1,000"},           {0, "USD"},
                        {100.05, "USD100.05"}};
  for (const Case& c : cases) EXPECT_EQ(card_texts::LeaderboardPrize("USD", c.prize), c.shown) << c.prize;
  // One case for each path of Number: 3 goes through the integer, 2.5 has the zeros of "2.500000"
  // cut off.
  EXPECT_EQ(card_texts::Number(3), "3");
  EXPECT_EQ(card_texts::Number(2.5), "2.5");
}

// The names come from the server's records, so their case may vary. An unknown name has to give
// nullopt, since Config takes that as the signal to log an error and use its fallback; "None",
// however, is a real gameplay and must not be mistaken for a missing one.
TEST(CardRules, GameplayNamesAreMatchedWithoutRegardToCase) {
  EXPECT_EQ(card_rules::GameplayNamed("RegularTime"), Gameplay::RegularTime);
  EXPECT_EQ(card_rules::GameplayNamed("goaltowin"), Gameplay::GoalToWin);
  EXPECT_EQ(card_rules::GameplayNamed("PENALTY"), Gameplay::Penalty);
  EXPECT_EQ(card_rules::GameplayNamed("knockout"), Gameplay::Knockout);
  EXPECT_EQ(card_rules::GameplayNamed("None"), Gameplay::None);
  EXPECT_EQ(card_rules::GameplayNamed("Sudden"), std::nullopt);
}

}  // namespace
