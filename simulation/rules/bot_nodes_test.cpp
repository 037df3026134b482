/*
 * Checks the bot's disc choice on fixed positions, without a frame or a match.
 */
#include "simulation/rules/bot_nodes.h"

#include <gtest/gtest.h>

namespace {

FixedVector2 At(int32_t x, int32_t y) { return FixedVector2(Fixed::FromInt(x), Fixed::FromInt(y)); }

// In the tie, discs 1 and 3 are equally far and only a strictly smaller distance replaces the
// pick, so 1 stays. In the last case the candidates 1, 3 and 4 are all 100 or more away, so the
// starting pick 0 is returned although disc 0 lies behind the ball.
TEST(BotChooseDisc, PrefersTheNearestDiscAtOrBeyondTheBall) {
  const struct {
    const char* what;
    std::vector<FixedVector2> discs;
    FixedVector2 ball;
    int32_t pick;
  } cases[] = {
      // Discs 0, 1, 3, 4 have x >= 0; disc 2 is nearer but behind the ball.
      {"candidates beyond the ball", {At(2, 0), At(3, 0), At(-1, 0), At(4, 0), At(5, 0)}, At(0, 0), 0},
      {"nearest candidate wins", {At(5, 0), At(3, 1), At(-1, 0), At(2, 0), At(6, 0)}, At(0, 0), 3},
      {"all behind: nearest of all", {At(-5, 0), At(-2, 0), At(-3, 0), At(-4, 0), At(-6, 0)}, At(0, 0), 1},
      {"a tie keeps the lower index", {At(4, 0), At(2, 1), At(-1, 0), At(2, -1), At(6, 0)}, At(0, 0), 1},
      {"none nearer than 100: disc 0", {At(-1, 0), At(150, 0), At(-2, 0), At(120, 0), At(200, 0)}, At(0, 0), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(bot::ChooseDisc(c.discs, c.ball), c.pick) << c.what;
}

}  // namespace
