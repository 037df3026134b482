/*
 * Checks the frame heap's lists for growth, copying, reuse and refusal, and then the
 * fixed-capacity list for its limit and its byte form. The list tests share TwoRows as a start
 * value and Written to turn it into bytes, which are either read back unchanged or altered at one
 * offset to see the reader refuse them.
 */
#include "platform/sim/frame_heap.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/sim/fixed_list.h"
#include "platform/sim/state_stream.h"

namespace {

TEST(FrameHeap, ListsGrowKeepTheirOffsetAndSurviveACopy) {
  sim::FrameHeap heap;
  const sim::ListRef list = heap.Allocate(sizeof(int64_t), 2);
  ASSERT_FALSE(list.IsNull());
  sim::ListView<int64_t> view(heap, list);
  // Twenty adds from a capacity of 2 pass through 4, 8 and 16 to 32, so the element block moves
  // several times under the same reference.
  for (int64_t i = 0; i < 20; ++i) ASSERT_TRUE(view.Add(i * 10));
  EXPECT_EQ(view.Count(), 20u);
  EXPECT_GE(heap.Capacity(list), 20u);

  sim::FrameHeap copy = heap;
  sim::ListView<int64_t> copied(copy, list);
  // Written after the copy was made, so the copy must still show 3 * 10 = 30.
  view[3] = -1;
  EXPECT_EQ(copied[3], 30);
  EXPECT_TRUE(copied.RemoveAt(0));
  EXPECT_EQ(copied[0], 10);
  EXPECT_EQ(copied.Count(), 19u);
}

TEST(FrameHeap, FreedBlocksAreReusedAndAFullHeapFailsCleanly) {
  sim::FrameHeap heap(256);
  const sim::ListRef a = heap.Allocate(8, 8);
  const uint32_t used = heap.UsedBytes();
  heap.Free(a);
  // The first list took 16 + 64 bytes from offset 8. Freeing it merges both blocks into one of 80,
  // from which the same request is cut again at the same offset.
  const sim::ListRef b = heap.Allocate(8, 8);
  EXPECT_EQ(heap.UsedBytes(), used);
  EXPECT_EQ(b.Offset, a.Offset);
  dflog::Capture capture;
  // 8 * 100 = 800 bytes exceed the 256-byte limit.
  EXPECT_TRUE(heap.Allocate(8, 100).IsNull());
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Frame heap"));
  EXPECT_EQ(heap.Count(sim::ListRef{}), 0u);
  // The list has room for 8 elements but a count of 0, and the index is tested against the count.
  EXPECT_EQ(heap.At(b, 0), nullptr);
}

using Rows = sim::FixedList<sim::FixedVector2, 3>;

Rows TwoRows() {
  Rows rows;
  rows.Add(sim::FixedVector2::FromInt(1, 2));
  rows.Add(sim::FixedVector2::FromInt(-3, 4));
  return rows;
}

std::vector<uint8_t> Written(Rows rows) {
  std::vector<uint8_t> bytes;
  sim::StateStream out(&bytes);
  Serialize(out, rows);
  return bytes;
}

TEST(FixedList, HoldsUpToItsCapacityAndStreamsAsItsOwnBytes) {
  Rows rows = TwoRows();
  EXPECT_TRUE(rows.Add(sim::FixedVector2::FromInt(5, 6)));
  EXPECT_FALSE(rows.Add(sim::FixedVector2::FromInt(7, 8)));  // full: refused, nothing moved
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows[2], sim::FixedVector2::FromInt(5, 6));
  const std::vector<uint8_t> bytes = Written(rows);
  ASSERT_EQ(bytes.size(), sizeof(Rows));
  EXPECT_EQ(std::memcmp(bytes.data(), &rows, sizeof(Rows)), 0);
  Rows back;
  sim::StateStream in(bytes, nullptr);
  Serialize(in, back);
  ASSERT_TRUE(in.Ok()) << in.Error();
  EXPECT_EQ(std::memcmp(&back, &rows, sizeof(Rows)), 0);
  rows.Clear();
  EXPECT_TRUE(rows.Empty());
  // Compares bytes and not just the count, so Clear must also zero the items it drops.
  const Rows none{};
  EXPECT_EQ(std::memcmp(&rows, &none, sizeof(Rows)), 0);
}

TEST(FixedList, ReadingRefusesACountOutOfRangeOrAnythingPastTheCount) {
  struct Case {
    const char* what;
    size_t offset;  // the bytes of TwoRows() changed at this offset
    int32_t value;
  };
  const size_t count = offsetof(Rows, Length);
  // TwoRows fills two of three places. The last two cases change the first and the last four bytes
  // of the unused third item.
  const Case cases[] = {
      {"a negative count", count, -1},
      {"a count above the capacity", count, 4},
      {"a far count", count, 1 << 30},
      {"the spare word set", offsetof(Rows, Unused), 1},
      {"an item past the count", 2 * sizeof(sim::FixedVector2), 9},
      {"the last byte past the count", 3 * sizeof(sim::FixedVector2) - 4, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Written(TwoRows());
    std::memcpy(bytes.data() + c.offset, &c.value, sizeof(c.value));
    // Filled beforehand, so the Empty check below shows that a refused read clears what was there.
    Rows back = TwoRows();
    sim::StateStream in(bytes, nullptr);
    Serialize(in, back);
    EXPECT_FALSE(in.Ok()) << c.what;
    EXPECT_NE(in.Error().find("list"), std::string::npos) << c.what << ": " << in.Error();
    EXPECT_TRUE(back.Empty()) << c.what;
  }
}

}  // namespace
