/*
 * Checks that the physics world travels with its frame, and that lookups answer null or none when
 * the frame has no world. Both tests build a small context through one helper whose flag decides
 * whether the physics slot gets a factory. The first test changes a body in a copy, proves the
 * original keeps its own, then restores the copy from saved bytes.
 */
#include "platform/sim/physics_frame/physics_frame.h"

#include <gtest/gtest.h>

#include "platform/sim/snapshot.h"

namespace sim {
namespace {

class NoRules : public RuntimeConfigBase {
 public:
  int32_t GetSeed() const override { return 1; }
  AssetRef GetMap() const override { return {}; }
};

std::shared_ptr<SimulationContext> Context(bool withPhysics) {
  SimulationSetup setup;
  setup.RuntimeConfig = std::make_shared<NoRules>();
  auto config = std::make_shared<SimulationConfigBase>();
  config->EntityCapacity = 8;
  config->HeapBytes = 4096;
  setup.SimulationConfig = config;
  // Without a factory the slot stays empty, and PhysicsWorld then gives null.
  if (withPhysics) setup.Extensions[kPhysics2D] = PhysicsWorldExtension();
  return std::make_shared<SimulationContext>(std::move(setup));
}

TEST(PhysicsFrameTest, TheWorldTravelsWithCopiesSnapshotsAndChecksums) {
  Frame f(Context(true));
  const EntityRef e = f.Create();
  physics::BodyDesc desc;
  desc.Entity = PhysicsEntityId(e);
  desc.Position = FixedVector2::FromInt(1, 2);
  ASSERT_FALSE(PhysicsWorld(f)->AddBody(desc).IsNull());
  EXPECT_EQ(EntityOfPhysicsId(f, desc.Entity), e);
  EXPECT_FALSE(BodyOf(f, e).IsNull());

  Frame copy(f);
  EXPECT_EQ(copy.CalculateChecksum(), f.CalculateChecksum());
  const std::vector<uint8_t> saved = SnapshotCodec::Save(f);
  // Moves the body in the copy only, from (1, 2) to (3, 2), so the two checksums must part.
  PhysicsWorld(copy)->SetPosition(BodyOf(copy, e), FixedVector2::FromInt(3, 2));
  EXPECT_NE(copy.CalculateChecksum(), f.CalculateChecksum()) << "the body's position is frame state";
  EXPECT_EQ(PhysicsWorld(f)->Get(BodyOf(f, e))->Position, FixedVector2::FromInt(1, 2)) << "copies share nothing";

  // The bytes were saved before the move, so the copy goes back to (1, 2).
  ASSERT_TRUE(SnapshotCodec::Restore(copy, saved));
  EXPECT_EQ(PhysicsWorld(copy)->Get(BodyOf(copy, e))->Position, FixedVector2::FromInt(1, 2));
  EXPECT_EQ(copy.CalculateChecksum(), f.CalculateChecksum());
}

TEST(PhysicsFrameTest, WithoutTheExtensionThereIsNoWorldAndNoBody) {
  Frame f(Context(false));
  const EntityRef e = f.Create();
  EXPECT_EQ(PhysicsWorld(f), nullptr);
  EXPECT_TRUE(BodyOf(f, e).IsNull());
  EXPECT_TRUE(EntityOfPhysicsId(f, 0).IsNone());
  // The setup asks for 8 entities, so id 99 lies past the capacity.
  EXPECT_TRUE(EntityOfPhysicsId(f, 99).IsNone());
}

}  // namespace
}  // namespace sim
