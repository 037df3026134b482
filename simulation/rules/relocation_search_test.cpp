/*
 * Checks the band test, the search order and the memory of taken places on plain values, without a
 * frame or a physics world. The search tests pass their own obstruction checks, so they alone
 * decide which candidates are free. Coordinates are given in raw units to place points exactly on
 * an edge or just beside it.
 */
#include "simulation/rules/relocation_search.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

FixedVector2 V(int64_t xRaw, int64_t yRaw) { return FixedVector2::FromRaw(xRaw, yRaw); }
// One unit in raw fixed-point steps.
constexpr int64_t kOne = 65536;

TEST(IsInsideYRangeTest, BoundsAwayFromZeroAreIncludedAndBoundsAtOrNearZeroExcluded) {
  const struct {
    FixedVector2 band;
    int64_t y;
    bool inside;
  } cases[] = {
      {V(-2 * kOne, 2 * kOne), -2 * kOne, true},     {V(-2 * kOne, 2 * kOne), 2 * kOne, true},
      {V(-2 * kOne, 2 * kOne), -2 * kOne - 7, false}, {V(kOne / 2, 2 * kOne), kOne / 2, false},
      {V(kOne / 2, 2 * kOne), kOne / 2 + 7, true},    {V(-3 * kOne, 0), -3 * kOne, true},
      {V(-3 * kOne, 0), 0, false},                    {V(0, 3 * kOne), 3 * kOne, true},
      {V(0, 3 * kOne), 0, false},                     {V(-3 * kOne, -kOne), -kOne, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsInsideYRange(c.band, Fixed::FromRaw(c.y)), c.inside) << c.band.ToString() << " y raw " << c.y;
  }
}

TEST(SearchRelocationPointTest, TriesTheFirstPlaceOfEveryRowBeforeTheSecondOfAny) {
  const FixedVector2 origins[] = {V(5 * kOne, kOne), V(5 * kOne, -kOne)};
  std::vector<FixedVector2> tried;
  // Starts away from zero, so the later comparison with Zero proves that a failed search writes
  // the point.
  FixedVector2 point = V(1, 1);
  // A direction of -98304 raw is -1.5, so the three depths lie at x = 5, 3.5 (229376 raw) and 2.
  // Rejecting everything makes the search visit all six candidates.
  const bool found = SearchRelocationPoint(3, origins, Fixed::FromRaw(-98304), [&](FixedVector2 c) {
    tried.push_back(c);
    return true;
  }, point);
  EXPECT_FALSE(found);
  EXPECT_EQ(point, FixedVector2::Zero);
  const std::vector<FixedVector2> expected = {V(5 * kOne, kOne),      V(5 * kOne, -kOne),     V(229376, kOne),
                                              V(229376, -kOne),       V(2 * kOne, kOne),      V(2 * kOne, -kOne)};
  EXPECT_EQ(tried, expected);
}

TEST(SearchRelocationPointTest, TakesTheFirstFreeCandidateAndOffersNothingWithoutRowsOrDepth) {
  const FixedVector2 origins[] = {V(5 * kOne, kOne), V(5 * kOne, -kOne)};
  FixedVector2 point;
  // The check rejects the upper row and the whole first column, which leaves the fourth candidate
  // tried, (3.5, -1), as the first free one.
  ASSERT_TRUE(SearchRelocationPoint(3, origins, Fixed::FromRaw(-98304),
                                    [](FixedVector2 c) { return c.Y.Raw > 0 || c.X.Raw == 5 * kOne; }, point));
  EXPECT_EQ(point, V(229376, -kOne));

  // Nothing is obstructed in these three calls, so the false result can only come from a loop that
  // never runs.
  EXPECT_FALSE(SearchRelocationPoint(0, origins, Fixed::One, [](FixedVector2) { return false; }, point));
  EXPECT_FALSE(SearchRelocationPoint(-1, origins, Fixed::One, [](FixedVector2) { return false; }, point));
  EXPECT_FALSE(SearchRelocationPoint(3, {}, Fixed::One, [](FixedVector2) { return false; }, point));
  EXPECT_EQ(point, FixedVector2::Zero);
}

TEST(RelocationPassTest, APlaceTakenInThePassObstructsOverlappingCandidatesOnly) {
  RelocationPass pass;
  const Fixed r = Fixed::Half;
  pass.Take(V(0, 0), r);
  EXPECT_TRUE(pass.IsTaken(V(0, 0), r));
  // One raw step inside the combined reach of 0.5 + 0.5 is already an overlap; exactly at the
  // reach is not.
  EXPECT_TRUE(pass.IsTaken(V(kOne - 1, 0), r));
  EXPECT_FALSE(pass.IsTaken(V(kOne, 0), r)) << "touching discs do not overlap";
  EXPECT_FALSE(RelocationPass().IsTaken(V(0, 0), r));
}

}  // namespace
}  // namespace rules
