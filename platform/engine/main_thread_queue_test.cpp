/*
 * Tests that posted work runs in a later frame or drain, in the order its thread posted it.
 */
#include "platform/engine/main_thread_queue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/engine/test_support.h"

namespace engine {
namespace {

TEST(MainThreadQueueTest, CallbacksPostedFromOtherThreadsRunOnTheNextFrameInOrderPerThread) {
  FakeLoop loop;
  std::vector<int> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // These 400 empty callbacks only load the queue from four threads at once; the order is
      // checked below on three from one thread.
      for (int i = 0; i < 100; ++i) MainQueue().Post([t, i] { (void)t; (void)i; });
    });
  for (auto& th : threads) th.join();
  std::thread([&] {
    for (int i = 0; i < 3; ++i) MainQueue().Post([&seen, i] { seen.push_back(i); });
  }).join();
  EXPECT_TRUE(seen.empty());
  loop.Frame();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(MainQueue().Pending(), 0u);
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadQueue q;
  int runs = 0;
  q.Post([&] {
    ++runs;
    q.Post([&] { ++runs; });
  });
  // The nested Post is not counted, so each drain reports 1.
  EXPECT_EQ(q.Drain(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(q.Drain(), 1u);
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace engine
