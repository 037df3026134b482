/*
 * Checks the drag arithmetic directly on a config, with no frame or physics world. Hand-built
 * settings pin the edge cases, and the shipped assets are loaded to see how real pieces come to
 * rest. Movement is simulated by feeding each result of DragLinear or DragAngular back in as the
 * next speed. The tests that load assets need DF_CONTENT_DIR, or a working directory that holds
 * content/stadium.
 */
#include "simulation/rules/custom_drag_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sim/assets/asset_loader.h"
#include "simulation/rules/game_assets.h"

namespace {

using sim::Fixed;
using sim::FixedVector2;

// The integer division gives 1092 raw, a little under 1/60, so a loss computed from it falls
// slightly short of the exact fraction.
const Fixed kStep = Fixed::FromRaw(65536 / 60);  // one step at 60 steps per second

// A zero multiplier removes the speed-dependent part, which leaves only the minimum to act.
CustomDragConfig Flat(Fixed multiplier, Fixed minimum) {
  CustomDragConfig c;
  c.LinearSettings.DragMultiplier = c.AngularSettings.DragMultiplier = multiplier;
  c.LinearSettings.MinSpeedCorrection = c.AngularSettings.MinSpeedCorrection = minimum;
  return c;
}

TEST(CustomDragTest, SlowPiecesLoseAtLeastTheMinimumAndTheSlowestStopInOneStep) {
  const CustomDragConfig c = Flat(Fixed::Zero, Fixed::FromInt(3));
  const FixedVector2 after = c.DragLinear({Fixed::One, Fixed::Zero}, kStep);
  // 3 units per second over 1092 raw takes 3276 raw, about 0.05, off the speed of 1; the 8 raw
  // allow for rounding.
  EXPECT_LE(after.X, Fixed::One - Fixed::FromFraction(5, 100) + Fixed::FromRaw(8)) << after.ToString();
  EXPECT_GT(after.X, Fixed::Zero);
  // Below MinSpeedCorrection x step the fraction reaches 1: the piece stops, never reverses.
  EXPECT_EQ(c.DragLinear({Fixed::FromRaw(-2000), Fixed::FromRaw(1000)}, kStep), FixedVector2::Zero);
  // One step can take 3276 raw; the vector above has a length of about 2236 and this spin a size
  // of 2000, so both end at zero.
  EXPECT_EQ(c.DragAngular(Fixed::FromRaw(-2000), kStep), Fixed::Zero);
  EXPECT_EQ(c.DragLinear(FixedVector2::Zero, kStep), FixedVector2::Zero);
  EXPECT_EQ(c.DragAngular(Fixed::Zero, kStep), Fixed::Zero);
}

TEST(CustomDragTest, LoadingKeepsSpeedReferenceAndMinimumInRange) {
  CustomDragConfig c;
  c.LinearSettings.SpeedReference = Fixed::Zero;
  c.AngularSettings.MinSpeedCorrection = -Fixed::One;
  c.Loaded();
  // 655 raw is 1/100 rounded down: a zero reference is raised to it because the curve is read at
  // speed / SpeedReference.
  EXPECT_EQ(c.LinearSettings.SpeedReference.Raw, 655);
  EXPECT_EQ(c.AngularSettings.MinSpeedCorrection, Fixed::Zero);
}

class ShippedDragTest : public ::testing::TestWithParam<const char*> {};

// From a full-power launch (and faster, as a struck ball), every shipped
// setting brings the speed to exactly zero, monotonically, in bounded steps.
TEST_P(ShippedDragTest, AlwaysStopsAPieceWithinAFewSeconds) {
  sim::AssetLoader loader;
  RegisterGameAssetTypes(loader);
  sim::AssetCatalog catalog;
  const char* dir = std::getenv("DF_CONTENT_DIR");
  const auto result = loader.LoadDirectory(std::filesystem::path(dir ? dir : "content") / "stadium", catalog);
  ASSERT_TRUE(result.Ok()) << result.Error;
  const auto* config = catalog.FindByPath<CustomDragConfig>(GetParam());
  ASSERT_NE(config, nullptr);
  for (const int64_t start : {1, 20, 40}) {
    // 3/5 and -4/5 give a vector of length start, with one positive and one negative component.
    FixedVector2 v{Fixed::FromInt(start) * Fixed::FromFraction(3, 5), Fixed::FromInt(start) * Fixed::FromFraction(-4, 5)};
    Fixed w = Fixed::FromInt(start);
    int steps = 0;
    // The cap of 480 steps turns a piece that never stops into a failed check instead of an
    // endless loop; the limit checked below is a tighter 300.
    while ((!v.IsZero() || w.Raw != 0) && steps < 60 * 8) {
      const FixedVector2 next = config->DragLinear(v, kStep);
      EXPECT_LE(next.Magnitude(), v.Magnitude());
      EXPECT_GE(next.X.Raw * v.X.Raw, 0) << "drag reversed the velocity";
      v = next;
      w = config->DragAngular(w, kStep);
      ++steps;
    }
    EXPECT_TRUE(v.IsZero() && w.Raw == 0) << GetParam() << " from speed " << start;
    EXPECT_LE(steps, 60 * 5) << GetParam() << " from speed " << start;
  }
}

// A full-power launch (impulse 25) of a disc (mass 1.25) starts at 20 units per
// second; with nothing in its way it should cross most of the 18-unit pitch.
TEST(CustomDragTest, AFullPowerDiscGlidesAcrossMostOfThePitch) {
  sim::AssetLoader loader;
  RegisterGameAssetTypes(loader);
  sim::AssetCatalog catalog;
  const char* dir = std::getenv("DF_CONTENT_DIR");
  ASSERT_TRUE(loader.LoadDirectory(std::filesystem::path(dir ? dir : "content") / "stadium", catalog).Ok());
  const auto* disc = catalog.FindByPath<CustomDragConfig>("stadium/drag/disc");
  ASSERT_NE(disc, nullptr);
  FixedVector2 v{Fixed::FromInt(20), Fixed::Zero};
  Fixed travelled;
  // There is no step cap here: the loop ends only when drag brings the velocity to exactly zero.
  while (!v.IsZero()) {
    v = disc->DragLinear(v, kStep);
    travelled += v.X * kStep;
  }
  EXPECT_GE(travelled, Fixed::FromInt(12)) << travelled.ToString();
  EXPECT_LE(travelled, Fixed::FromInt(20)) << travelled.ToString();
}

INSTANTIATE_TEST_SUITE_P(Pieces, ShippedDragTest, ::testing::Values("stadium/drag/disc", "stadium/drag/ball"));

}  // namespace
