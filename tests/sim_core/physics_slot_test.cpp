// The physics world lives in the frame's physics slot as a value: a frame copy
// copies it, the checksum and snapshots carry it, and a restored frame steps on
// exactly as the original.
#include <gtest/gtest.h>

#include "platform/sim/frame.h"
#include "platform/sim/physics/world.h"
#include "platform/sim/physics/world_state.h"
#include "platform/sim/snapshot.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/runtime_player.h"

namespace {
using World = sim::ValueExtension<sim::physics::World>;

std::shared_ptr<sim::SimulationContext> Context() {
  sim::SimulationSetup setup;
  setup.RuntimeConfig = std::make_shared<RuntimeConfig>();
  setup.RegisterComponents = &RegisterGameComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  setup.Extensions[sim::kPhysics2D] = [](const Frame&) { return std::make_unique<World>(); };
  return std::make_shared<sim::SimulationContext>(std::move(setup));
}

sim::physics::World& Physics(Frame& f) { return *f.ExtensionValue<sim::physics::World>(sim::kPhysics2D); }

TEST(PhysicsSlot, TheWorldTravelsWithCopiesChecksumsAndSnapshots) {
  Frame f(Context());
  const EntityRef disc = f.Create();
  sim::physics::BodyDesc desc;
  desc.Entity = static_cast<uint32_t>(disc.Index);
  desc.Velocity = FixedVector2::FromInt(4, 1);
  const sim::physics::BodyId body = Physics(f).AddBody(desc);
  ASSERT_TRUE(Physics(f).IsValid(body));

  Frame copy(f);
  EXPECT_EQ(copy.CalculateChecksum(), f.CalculateChecksum());
  Physics(copy).Step(f.DeltaTime());
  EXPECT_NE(copy.CalculateChecksum(), f.CalculateChecksum());  // the original's world did not move

  Frame restored(Context());
  ASSERT_TRUE(sim::SnapshotCodec::Restore(restored, sim::SnapshotCodec::Save(copy)));
  EXPECT_EQ(restored.CalculateChecksum(), copy.CalculateChecksum());
  for (int i = 0; i < 30; ++i) {
    Physics(restored).Step(f.DeltaTime());
    Physics(copy).Step(f.DeltaTime());
  }
  EXPECT_EQ(restored.CalculateChecksum(), copy.CalculateChecksum());
  EXPECT_EQ(Physics(restored).Get(body)->Position, Physics(copy).Get(body)->Position);
}

}  // namespace
