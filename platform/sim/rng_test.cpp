/*
 * Checks that equal seeds repeat the same draws, that a copied session carries on from the same
 * point, and that draws respect their bounds.
 */
#include "platform/sim/rng.h"

#include <gtest/gtest.h>

namespace {

TEST(RngSession, SameSeedGivesSameSequenceAndCopiesContinueIt) {
  sim::RngSession a = sim::RngSession::FromSeed(42);
  sim::RngSession b = sim::RngSession::FromSeed(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextUInt32(), b.NextUInt32());
  sim::RngSession copy = a;
  EXPECT_EQ(copy.Next(0, 1000), a.Next(0, 1000));
  EXPECT_NE(sim::RngSession::FromSeed(43).NextUInt32(), sim::RngSession::FromSeed(42).NextUInt32());
}

TEST(RngSession, DrawsStayInRangeAndEmptyRangesGiveTheMinimum) {
  sim::RngSession r = sim::RngSession::FromSeed(7);
  bool seen[2] = {false, false};
  // With 200 draws from [0, 2), both values are all but certain to turn up, and the fixed seed
  // makes each run give the same result.
  for (int i = 0; i < 200; ++i) {
    const int v = r.Next(0, 2);
    ASSERT_TRUE(v == 0 || v == 1);
    seen[v] = true;
    const sim::Fixed f = r.NextFixed();
    ASSERT_GE(f.Raw, 0);
    ASSERT_LT(f.Raw, sim::Fixed::kOneRaw);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  EXPECT_EQ(r.Next(5, 5), 5);
  EXPECT_EQ(r.Next(5, 2), 5);
}

}  // namespace
