/*
 * Runs whole stadium frames to check drag together with the physics step: pieces come to rest
 * inside the walls, only the right bodies and modes are slowed, and the outcome is deterministic.
 * RunToRest is the shared driver; it launches one disc, steps until all bodies sleep and can
 * record a checksum per step. Each run builds its own StadiumFrame, so no body state carries over
 * from an earlier launch.
 */
#include "simulation/rules/custom_drag_system.h"

#include <gtest/gtest.h>

#include "platform/sim/snapshot.h"
#include "simulation/rules/custom_drag_config.h"
#include "simulation/rules/entity_position.h"
#include "simulation/rules/stadium_frame_fixture.h"

namespace rules {
namespace {

constexpr int kStepsPerSecond = 60;
// The ball's impulse at full power: MaxPower along the aim.
constexpr int64_t kFullPower = 25;

// Each degree counts as 1143 raw, so 30 degrees rotates by 34290. The rotated vector is normalized
// before scaling, so that rounding in the rotation does not change the strength of the launch.
FixedVector2 Aim(int degrees) {
  const FixedVector2 unit = FixedVector2::Right.Rotate(Fixed::FromRaw(int64_t{degrees} * 1143)).Normalized();
  return unit * kFullPower;
}

// Every piece inside the walls, or inside a goal (whose back net is at 10.25),
// give or take how far a contact may press a piece into a wall for a moment.
void ExpectOnThePitch(sim::physics::World& world, Fixed give, int degrees) {
  // The limits apply to the centre of a body, so its radius comes off them: with a radius of 0.5
  // and no give, Y may reach 4.5 and X 9.75.
  for (int32_t slot = 0; slot < world.BodySlotCount(); ++slot) {
    const sim::physics::Body* b = world.Get(world.BodyAt(slot));
    EXPECT_LE(sim::fmath::Abs(b->Position.Y), Fixed::FromInt(5) - b->Radius + give)
        << b->Position.ToString() << " launched at " << degrees;
    EXPECT_LE(sim::fmath::Abs(b->Position.X), Fixed::FromFraction(41, 4) - b->Radius + give)
        << b->Position.ToString() << " launched at " << degrees;
  }
}

// Launches a disc at full power, runs to rest and reports the steps taken, or -1.
int RunToRest(testing::StadiumFrame& stadium, EntityRef disc, int degrees, std::vector<uint64_t>* checksums = nullptr) {
  sim::physics::World& world = stadium.World();
  world.AddLinearImpulse(sim::BodyOf(stadium.f(), disc), Aim(degrees));
  for (int step = 1; step <= kStepsPerSecond * 15; ++step) {
    stadium.Step();
    if (checksums != nullptr) checksums->push_back(stadium.f().CalculateChecksum());
    // Moving pieces get a give of 0.2, since a contact may press them into a wall; once all sleep,
    // only 0.02 is allowed.
    ExpectOnThePitch(world, Fixed::FromFraction(1, 5), degrees);
    if (world.AllBodiesSleeping()) {
      ExpectOnThePitch(world, Fixed::FromFraction(1, 50), degrees);
      return step;
    }
  }
  return -1;
}

TEST(CustomDragSystemTest, AFullPowerLaunchAtAnyAngleComesToRestWithinSecondsInsideThePitch) {
  for (int degrees = 0; degrees < 360; degrees += 30) {
    testing::StadiumFrame stadium;
    const int steps = RunToRest(stadium, stadium.Disc(0, 3), degrees);
    // This check must stand beside the next one: the -1 of a run that never rested would pass the
    // upper limit.
    EXPECT_GT(steps, 0) << "still moving after 15 s, launched at " << degrees << " degrees";
    EXPECT_LE(steps, kStepsPerSecond * 10) << degrees << " degrees";
  }
}

TEST(CustomDragSystemTest, OnlyEntitiesWithTheEffectorAreSlowed) {
  testing::StadiumFrame stadium;
  const EntityRef disc = stadium.Disc(1, 2);
  stadium.f().Remove<CustomDragEffector>(disc);
  sim::physics::World& world = stadium.World();
  const auto body = sim::BodyOf(stadium.f(), disc);
  // The body's own drag is set to zero so that nothing but the custom drag could slow it; the disc
  // that keeps its effector gets the same velocity for comparison.
  world.SetLinearDrag(body, Fixed::Zero);
  world.SetVelocity(body, FixedVector2::FromInt(0, 2));
  world.SetVelocity(sim::BodyOf(stadium.f(), stadium.Disc(1, 3)), FixedVector2::FromInt(0, 2));
  stadium.Step();
  EXPECT_EQ(stadium.BodyOf(disc).Velocity, FixedVector2::FromInt(0, 2));
  EXPECT_LT(stadium.BodyOf(stadium.Disc(1, 3)).Velocity.Y, Fixed::FromInt(2));
}

TEST(CustomDragSystemTest, AModeOverrideSlowsOnlyWhatItNamesAndASleepingBodyIsLeftAlone) {
  testing::StadiumFrame stadium;
  const EntityRef disc = stadium.Disc(0, 2);
  const auto body = sim::BodyOf(stadium.f(), disc);
  sim::physics::World& world = stadium.World();
  world.SetVelocity(body, FixedVector2::FromInt(4, 0));
  world.SetAngularVelocity(body, Fixed::FromInt(4));
  const auto* config = stadium.f().Get<CustomDragEffector>(disc)->Config.Resolve(stadium.f());
  ASSERT_NE(config, nullptr);
  // ApplyDrag is called without stepping the frame, so each change in velocity comes from this
  // call and not from the physics step.
  config->ApplyDrag(stadium.f(), disc, kApplyAngular);
  EXPECT_EQ(stadium.BodyOf(disc).Velocity, FixedVector2::FromInt(4, 0));
  EXPECT_LT(stadium.BodyOf(disc).AngularVelocity, Fixed::FromInt(4));
  config->ApplyDrag(stadium.f(), disc, kApplyLinear);
  EXPECT_LT(stadium.BodyOf(disc).Velocity.X, Fixed::FromInt(4));

  world.PutToSleep(body);
  // Taken after PutToSleep, so the comparison below covers only what ApplyDrag does. The auto
  // makes a copy, which later changes to the body do not reach.
  const auto asleep = stadium.BodyOf(disc);
  config->ApplyDrag(stadium.f(), disc);
  EXPECT_TRUE(stadium.BodyOf(disc).Sleeping()) << "drag never wakes a body";
  EXPECT_EQ(stadium.BodyOf(disc).Velocity, asleep.Velocity);
}

TEST(CustomDragSystemTest, TwoRunsOfTheSameLaunchGiveTheSameChecksumEveryStep) {
  std::vector<uint64_t> first;
  std::vector<uint64_t> second;
  {
    testing::StadiumFrame stadium;
    RunToRest(stadium, stadium.Disc(0, 4), 10, &first);
  }
  {
    testing::StadiumFrame stadium;
    RunToRest(stadium, stadium.Disc(0, 4), 10, &second);
  }
  // Two empty lists would compare equal, so the first must hold something. Comparing the vectors
  // also compares their lengths, and with them the step at which each run ended.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

// Everything the shot and a glide leave in flight - bodies, drag, the transition
// component - is frame state: a frame restored mid-shot carries on identically.
TEST(CustomDragSystemTest, AFrameRestoredMidShotCarriesOnLikeTheOriginal) {
  testing::StadiumFrame stadium;
  stadium.World().AddLinearImpulse(sim::BodyOf(stadium.f(), stadium.Disc(1, 1)), Aim(200));
  SmoothTransitions::Start(stadium.f(), stadium.Ball(), FixedVector2::FromInt(0, -4), Fixed::One);
  // Saving after 20 steps catches the frame with the shot under way, so the snapshot has to carry
  // velocities and not just positions.
  stadium.Step(20);
  const std::vector<uint8_t> saved = sim::SnapshotCodec::Save(stadium.f());
  Frame restored(stadium.context);
  ASSERT_TRUE(sim::SnapshotCodec::Restore(restored, saved));
  for (int step = 0; step < 120; ++step) {
    stadium.Step();
    restored.Step(testing::QuietStep());
    // ASSERT ends the test at the first difference, which names the step where the frames part;
    // later steps would only repeat the consequence.
    ASSERT_EQ(restored.CalculateChecksum(), stadium.f().CalculateChecksum()) << "step " << step;
  }
  EXPECT_FALSE(SmoothTransitions::AnyActive(restored));
}

}  // namespace
}  // namespace rules
