#include "client/lobby/quick_match.h"

#include <gtest/gtest.h>

namespace {

TEST(QuickMatch, TheAvailabilityAnswerDecidesBetweenSearchBuyAndGivingUp) {
  using quickmatch::Step;
  struct Case {
    int remaining, freeBets;
    bool bought;
    Step step;
  };
  const Case cases[] = {
      {1, 0, false, Step::Search},  // a ticket held
      {0, 1, false, Step::Search},  // a free entry
      {0, 0, false, Step::Buy},     // nothing: one purchase
      {0, 0, true, Step::GiveUp},   // bought, yet still nothing: never a second purchase
      {2, 0, true, Step::Search},   // the bought ticket counted
      {-1, 0, false, Step::Buy},    // a negative count is no ticket
  };
  for (const Case& c : cases) {
    MatchInfo answer;
    answer.remaining = c.remaining;
    answer.freeBets = c.freeBets;
    EXPECT_EQ(quickmatch::AfterAvailability(answer, c.bought), c.step)
        << "remaining " << c.remaining << " free " << c.freeBets << " bought " << c.bought;
  }
}

TEST(QuickMatch, TheOfferPlaysToThreeGoalsOnTheHouseGame) {
  const GameplayConfig rules = quickmatch::Rules();
  EXPECT_EQ(rules.gameID.value_or(""), quickmatch::kGameId);
  EXPECT_EQ(rules.goalToWin, 3);
  EXPECT_EQ(rules.GetGameplay(), Gameplay::GoalToWin);
}

}  // namespace
