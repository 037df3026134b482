// Whole-stadium behaviour: shots come to rest, nothing leaves the pitch, and
// the same shots give the same state on every run.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/physics/sample_stadium.h"

namespace sim::physics {
namespace {

constexpr Fixed kDt = Fixed::FromRaw(Fixed::kOneRaw / 60);
constexpr int kMaxPower = 25;
constexpr int kRestLimit = 900;  // 15 s at 60 steps per second

// The launch impulse of the rules: whole degrees, power as an integer factor.
FixedVector2 Launch(int degrees, int power) {
  const FixedVector2 dir = FixedVector2::Right.Rotate(Fixed::FromRaw(int64_t{degrees} * 1143)).Normalized();
  return dir * int64_t{power};
}

struct Scene {
  World world;
  sample::Stadium stadium;
  Scene() : stadium(sample::Build(world)) {}

  // Steps until everything sleeps; -1 when that takes longer than the limit.
  int RunToRest(std::vector<uint64_t>* checksums = nullptr, StepReports* reports = nullptr) {
    for (int step = 1; step <= kRestLimit; ++step) {
      world.Step(kDt, reports);
      if (checksums != nullptr) checksums->push_back(world.Checksum());
      if (world.AllBodiesSleeping()) return step;
    }
    return -1;
  }
  // Inside the walls, or inside a goal behind its line.
  bool OnPitch(const Body& b) const {
    const Fixed x = fmath::Abs(b.Position.X);
    const Fixed y = fmath::Abs(b.Position.Y);
    const bool inGoal = y < Fixed::FromFraction(3, 2) && x < Fixed::FromFraction(51, 5);
    return inGoal || (x < sample::kHalfLength && y < sample::kHalfWidth);
  }
  // A piece left sunk into a wall or another piece by more than `depth`.
  bool Embedded(Fixed depth) const {
    const std::vector<BodyId> all = Pieces();
    for (size_t i = 0; i < all.size(); ++i) {
      const Body& a = *world.Get(all[i]);
      if (world.OverlapCircleStatics(a.Position, a.Radius - depth, UINT32_MAX) > 0) return true;
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Body& b = *world.Get(all[j]);
        if (fmath::Distance(a.Position, b.Position) < a.Radius + b.Radius - depth) return true;
      }
    }
    return false;
  }
  std::vector<BodyId> Pieces() const {
    std::vector<BodyId> all(stadium.Discs.begin(), stadium.Discs.end());
    all.push_back(stadium.Ball);
    return all;
  }
};

Scene& Settled() {
  static Scene scene = [] {
    Scene s;
    s.RunToRest();
    return s;
  }();
  return scene;
}

TEST(StadiumTest, PiecesAtTheirSpotsFallAsleep) {
  Scene s;
  EXPECT_FALSE(s.world.AllBodiesSleeping());
  EXPECT_GT(s.RunToRest(), 0);
  for (const BodyId id : s.Pieces()) EXPECT_TRUE(s.world.IsSleeping(id));
}

TEST(StadiumTest, FullPowerShotBouncesOffTheWallAndEverythingComesToRest) {
  Scene s = Settled();
  const BodyId disc = s.stadium.Discs[0];
  s.world.AddLinearImpulse(disc, Launch(80, kMaxPower));
  StepReports reports;
  bool hitWall = false;
  int steps = 0;
  while (!s.world.AllBodiesSleeping() && steps < kRestLimit) {
    s.world.Step(kDt, &reports);
    ++steps;
    for (const ContactReport& c : reports.Contacts()) {
      if (c.Body == disc && c.OtherIsStatic() && s.world.GetStatic(c.Static).TagView() == "Wall") hitWall = true;
    }
  }
  EXPECT_TRUE(hitWall);
  EXPECT_LT(steps, kRestLimit);
}

// Each piece shot at full power at every whole degree: nothing leaves the
// pitch and the scene comes to rest. One case per shooter (ten discs, ball).
class FullPowerSweepTest : public ::testing::TestWithParam<int> {};

TEST_P(FullPowerSweepTest, NoPieceLeavesThePitch) {
  const Scene& settled = Settled();
  const std::vector<BodyId> pieces = settled.Pieces();
  const BodyId shooter = pieces[static_cast<size_t>(GetParam())];
  for (int degrees = 0; degrees < 360; ++degrees) {
    Scene s = settled;
    s.world.AddLinearImpulse(shooter, Launch(degrees, kMaxPower));
    int step = 0;
    bool left = false;
    for (; step < kRestLimit && !s.world.AllBodiesSleeping() && !left; ++step) {
      s.world.Step(kDt);
      for (const BodyId id : pieces) left = left || !s.OnPitch(*s.world.Get(id));
    }
    ASSERT_FALSE(left) << degrees << " degrees, step " << step;
    ASSERT_TRUE(s.world.AllBodiesSleeping()) << degrees << " degrees";
    ASSERT_FALSE(s.Embedded(Fixed::FromFraction(1, 50))) << degrees << " degrees";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPiece, FullPowerSweepTest, ::testing::Range(0, 11));

TEST(StadiumTest, BallDrivenIntoAGoalEntersItsTriggerOnce) {
  Scene s = Settled();
  // A clear path: the ball alone, shot straight at the right-hand goal.
  for (const BodyId disc : s.stadium.Discs) s.world.RemoveBody(disc);
  s.world.AddLinearImpulse(s.stadium.Ball, Launch(0, 12));
  StepReports reports;
  std::vector<TriggerReport> enters;
  for (int step = 0; step < kRestLimit && !s.world.AllBodiesSleeping(); ++step) {
    s.world.Step(kDt, &reports);
    enters.insert(enters.end(), reports.Triggers().begin(), reports.Triggers().end());
  }
  ASSERT_EQ(enters.size(), 1u);
  EXPECT_EQ(enters[0].TriggerEntity, sample::kTriggerEntities[1]);
  EXPECT_EQ(enters[0].Entity, sample::kBallEntity);
  EXPECT_EQ(enters[0].Trigger, s.stadium.Triggers[1]);
  EXPECT_EQ(enters[0].Body, s.stadium.Ball);
}

TEST(StadiumTest, SameShotsGiveTheSameChecksumEveryStep) {
  auto run = [] {
    Scene s = Settled();
    std::vector<uint64_t> sums;
    s.world.AddLinearImpulse(s.stadium.Discs[3], Launch(10, kMaxPower));
    s.RunToRest(&sums);
    s.world.AddLinearImpulse(s.stadium.Discs[7], Launch(200, kMaxPower));
    s.world.AddForce(s.stadium.Ball, FixedVector2::FromInt(0, 5));
    s.RunToRest(&sums);
    return sums;
  };
  const std::vector<uint64_t> first = run();
  EXPECT_GT(first.size(), 60u);
  EXPECT_EQ(first, run());
}

// The state after a fixed scene runs to rest. A change here means every
// recorded match would replay differently: change it only on purpose.
TEST(StadiumTest, GoldenChecksumOfAShotRunToRest) {
  Scene s;
  s.RunToRest();
  s.world.AddLinearImpulse(s.stadium.Discs[4], Launch(15, kMaxPower));
  s.world.AddLinearImpulse(s.stadium.Discs[8], Launch(170, 18));
  const int steps = s.RunToRest();
  EXPECT_GT(steps, 0);
  EXPECT_EQ(s.world.Checksum(), 0x86c2e99aa0611248ULL) << std::hex << s.world.Checksum() << std::dec << " after " << steps;
}

}  // namespace
}  // namespace sim::physics
