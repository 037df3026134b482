#include "servers/core/bounded_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

TEST(BoundedPool, RefusesWorkPastItsQueueRunsTheRestAndDropsTheQueuedOnStop) {
  server::BoundedPool pool("test", 1, 2);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::promise<void> started;
  std::atomic<int> ran{0};
  ASSERT_TRUE(pool.TrySubmit([&, gate] {
    started.set_value();
    gate.wait();
    ++ran;
  }));
  started.get_future().wait();  // the one thread is busy from here
  EXPECT_TRUE(pool.TrySubmit([&] { ++ran; }));
  EXPECT_TRUE(pool.TrySubmit([] { throw std::runtime_error("a failing job"); }));
  EXPECT_FALSE(pool.TrySubmit([&] { ++ran; })) << "two are queued already";
  EXPECT_EQ(pool.Queued(), 2u);
  release.set_value();
  // A job after the failing one still runs: the pool survives a throw.
  std::promise<void> last;
  while (!pool.TrySubmit([&] { last.set_value(); })) std::this_thread::yield();
  last.get_future().wait();
  EXPECT_EQ(ran.load(), 2);

  // Stop: what is queued is dropped (its captures released), later work refused.
  server::BoundedPool stopping("test", 1, 4);
  std::promise<void> hold;
  std::shared_future<void> holdGate = hold.get_future().share();
  std::promise<void> busy;
  ASSERT_TRUE(stopping.TrySubmit([&, holdGate] {
    busy.set_value();
    holdGate.wait();
  }));
  busy.get_future().wait();
  auto owned = std::make_shared<int>(1);
  std::weak_ptr<int> watch = owned;
  ASSERT_TRUE(stopping.TrySubmit([owned = std::move(owned), &ran] { ran += *owned; }));
  std::thread stopper([&] { stopping.Stop(); });
  while (stopping.Queued() != 0) std::this_thread::yield();  // dropped while the thread is still busy
  hold.set_value();
  stopper.join();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(ran.load(), 2) << "the queued job did not run";
  EXPECT_FALSE(stopping.TrySubmit([] {}));
}

TEST(BoundedPool, LanesAreServedInTurnSoAFloodInOneLeavesTheOtherItsShare) {
  std::mutex mutex;
  std::string order;  // outlives the pool, whose thread may still be at the flood's jobs
  server::BoundedPool pool("test", 1, 100, 0, 2);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::promise<void> started;
  ASSERT_TRUE(pool.TrySubmit([&, gate] {
    started.set_value();
    gate.wait();
  }));
  started.get_future().wait();
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(pool.TrySubmit([&] { std::lock_guard l(mutex); order += 'r'; }, 1));
  std::promise<void> done;
  ASSERT_TRUE(pool.TrySubmit([&] { std::lock_guard l(mutex); order += 'L'; }, 0));
  ASSERT_TRUE(pool.TrySubmit([&] { std::lock_guard l(mutex); order += 'L'; done.set_value(); }, 0));
  release.set_value();
  done.get_future().wait();
  std::lock_guard l(mutex);
  // Behind 50 of the flooded lane, the other lane's two go within the first four.
  EXPECT_LE(order.rfind('L'), 3u) << order;
}

}  // namespace
