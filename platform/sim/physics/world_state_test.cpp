// The world as frame state: copies, the byte stream and the checksum.

#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/physics/sample_stadium.h"
#include "platform/sim/physics/world_state.h"
#include "platform/sim/physics/test_util.h"

namespace sim::physics {
namespace {

using testing::kDt;

class WorldStateTest : public ::testing::Test {
 protected:
  // Build runs in the initializer list and needs a constructed world, so world must stay declared
  // before stadium.
  WorldStateTest() : stadium(sample::Build(world)) {
    world.AddLinearImpulse(stadium.Discs[2], FixedVector2::FromInt(20, -9));
    for (int i = 0; i < 20; ++i) world.Step(kDt);  // mid-shot, contacts under way
  }
  std::vector<uint8_t> Bytes(const World& w) const {
    std::vector<uint8_t> out;
    w.WriteState(out);
    return out;
  }
  // Both worlds are taken by value, so the 200 steps leave the caller's worlds as they were.
  // Comparing after each step names the first one that differs.
  static void ExpectSameFuture(World a, World b) {
    for (int i = 0; i < 200; ++i) {
      a.Step(kDt);
      b.Step(kDt);
      ASSERT_EQ(a.Checksum(), b.Checksum()) << "step " << i;
    }
  }
  World world;
  sample::Stadium stadium;
};

TEST_F(WorldStateTest, ACopyStepsLikeTheOriginal) { ExpectSameFuture(world, world); }

TEST_F(WorldStateTest, AStreamedWorldReadsBackToTheSameStateAndFuture) {
  const std::vector<uint8_t> bytes = Bytes(world);
  World restored;
  // ReadState keeps the target's own layout, so without this call the bytes would still match but
  // the discs would meet no walls in the steps that follow. The bodies Build adds are overwritten
  // by the stream.
  sample::Build(restored);  // the map's layers and statics are not in the stream
  ASSERT_TRUE(restored.ReadState(bytes));
  EXPECT_EQ(Bytes(restored), bytes);
  EXPECT_EQ(restored.Checksum(), world.Checksum());
  // Checksum adds whole fields and Hash64 single bytes; equal results show that the split doesn't
  // matter.
  EXPECT_EQ(restored.Checksum(), Hash64(bytes));
  ExpectSameFuture(world, restored);
}

TEST_F(WorldStateTest, ChecksumSeesASingleRawUnit) {
  World nudged = world;
  const Body* ball = world.Get(stadium.Ball);
  // The smallest change a Fixed can hold, in one component of one body.
  nudged.SetVelocity(stadium.Ball, ball->Velocity + FixedVector2::FromRaw(0, 1));
  EXPECT_NE(nudged.Checksum(), world.Checksum());
}

TEST_F(WorldStateTest, TheMapsLayersAndStaticsAreSharedByCopiesAndLeftOutOfTheState) {
  World renamed = world;
  EXPECT_EQ(&renamed.GetStatic(0), &world.GetStatic(0));
  // Copies share one layout until one of them asks to change it; only then does that world get its
  // own.
  renamed.MutableLayers().SetName(20, "X");
  // The change gave the copy its own layout; the original keeps its own.
  EXPECT_NE(&renamed.GetStatic(0), &world.GetStatic(0));
  EXPECT_EQ(world.Layers().Find("X"), -1);
  EXPECT_EQ(renamed.Layers().Find("X"), 20);
  EXPECT_EQ(renamed.Checksum(), world.Checksum());
  EXPECT_EQ(Bytes(renamed), Bytes(world));
}

TEST_F(WorldStateTest, DamagedBytesAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = Bytes(world);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Offsets follow the stream order: settings (seven Fixed, four int32), the body count.
  constexpr size_t kSettingsBytes = 7 * 8 + 4 * 4;
  // 7 * 8 + 4 * 4 = 72, so byte 72 is the low byte of the body count. Writing 200 there exceeds
  // kMaxBodies, and Visit fails before it reads a body.
  const size_t countsAt = kSettingsBytes;
  std::vector<uint8_t> tooManyBodies = good;
  tooManyBodies[countsAt] = 200;
  std::vector<uint8_t> endlessSubsteps = good;
  // MaxSubsteps starts at 8 + 8 + 4 = 20 and its high byte is at 23. 0x40 there makes the value at
  // least 0x40000000, far above the 256 Fault accepts; the length is still right, so only the
  // range check can refuse it.
  endlessSubsteps[20 + 3] = 0x40;  // MaxSubsteps, after two Fixed and an int32
  const Case cases[] = {{"empty", {}},
                        {"truncated", truncated},
                        {"one byte more", longer},
                        {"200 body slots", tooManyBodies},
                        {"a billion substeps", endlessSubsteps}};
  for (const Case& c : cases) {
    World target = world;
    EXPECT_FALSE(target.ReadState(c.bytes)) << c.what;
    EXPECT_EQ(target.Checksum(), world.Checksum()) << c.what;
  }
}

TEST(Hash64Test, TrailingZerosAndByteOrderChangeTheHash) {
  const std::vector<uint8_t> base = {1, 2, 3};
  const std::vector<uint8_t> padded = {1, 2, 3, 0};
  const std::vector<uint8_t> swapped = {2, 1, 3};
  const std::vector<uint8_t> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Both inputs pad to the same word, 0x030201; only the byte count folded in last, 3 against 4,
  // tells them apart.
  EXPECT_NE(Hash64(base), Hash64(padded));
  EXPECT_NE(Hash64(base), Hash64(swapped));
  // Eight bytes fill one word exactly, while the ninth starts a second, padded one.
  EXPECT_NE(Hash64(nine), Hash64({nine.data(), 8}));
  // Empty input folds no word at all, only a count of 0.
  EXPECT_NE(Hash64({}), Hash64(std::vector<uint8_t>(8, 0)));
}

// A stream of the frame's kind: the world is written through its Serialize calls.
struct ByteStream {
  // With no WriteBlock member, this stream makes Visit take the field-by-field path for the bodies
  // instead of the single block copy.
  std::vector<uint8_t> bytes;
  bool Reading() const { return false; }
  void Fail(const std::string&) {}
  void Put(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Serialize(int32_t& v) { Put(static_cast<uint32_t>(v), 4); }
  void Serialize(uint32_t& v) { Put(v, 4); }
  void Serialize(uint64_t& v) { Put(v, 8); }
  void Serialize(uint8_t& v) { Put(v, 1); }
  void Serialize(Fixed& v) { Put(static_cast<uint64_t>(v.Raw), 8); }
  void Serialize(FixedVector2& v) { Serialize(v.X), Serialize(v.Y); }
  void Serialize(ShapeType& v) { Put(static_cast<uint32_t>(v), 4); }
};

TEST_F(WorldStateTest, TheFramesStreamSeesTheSameBytes) {
  ByteStream s;
  Serialize(s, world);  // found by argument-dependent lookup, as the frame calls it
  EXPECT_EQ(s.bytes, Bytes(world));
}

}  // namespace
}  // namespace sim::physics
