#include "platform/sim/frame_heap.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

TEST(FrameHeap, ListsGrowKeepTheirOffsetAndSurviveACopy) {
  sim::FrameHeap heap;
  const sim::ListRef list = heap.Allocate(sizeof(int64_t), 2);
  ASSERT_FALSE(list.IsNull());
  sim::ListView<int64_t> view(heap, list);
  for (int64_t i = 0; i < 20; ++i) ASSERT_TRUE(view.Add(i * 10));
  EXPECT_EQ(view.Count(), 20u);
  EXPECT_GE(heap.Capacity(list), 20u);

  sim::FrameHeap copy = heap;
  sim::ListView<int64_t> copied(copy, list);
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
  const sim::ListRef b = heap.Allocate(8, 8);
  EXPECT_EQ(heap.UsedBytes(), used);
  EXPECT_EQ(b.Offset, a.Offset);
  dflog::Capture capture;
  EXPECT_TRUE(heap.Allocate(8, 100).IsNull());
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Frame heap"));
  EXPECT_EQ(heap.Count(sim::ListRef{}), 0u);
  EXPECT_EQ(heap.At(b, 0), nullptr);
}

}  // namespace
