/*
 * Queues events through Raise, hands the queue to a dispatcher through Deliver, and compares what
 * the listeners recorded. The fixture puts one listener on -1 and one on each kind of the ParentOf
 * tree, and these append "kind:tick" texts to calls, so order and count are checked together.
 * Delivered events leave the queue and return to the shared pool, which lets a test raise and
 * deliver several times.
 */
#include "platform/sim/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Kinds: 0 root (abstract), 1 child of 0, 2 child of 1, 3 a root that may be raised in predicted steps.
namespace {

int32_t ParentOf(int32_t id) {
  // Kind 2 leads to 1, then 0, then -1, which ends the chain.
  static const int32_t parents[] = {-1, 0, 1, -1};
  return id >= 0 && id < 4 ? parents[id] : -1;
}

struct Leaf : sim::EventBase {
  static constexpr int32_t kKindId = 2;
  Leaf() : EventBase(kKindId) {}
  int32_t Value = 0;
  int32_t Hash() const override { return 100 + Value; }
  void Reset() override { Value = 0; }
};

struct Ping : sim::EventBase {
  static constexpr int32_t kKindId = 3;
  // Passing both flags is what lets a Ping through in a predicted step; Leaf passes none.
  Ping() : EventBase(kKindId, sim::kEventServer | sim::kEventClient) {}
  int32_t Value = 0;
  int32_t Hash() const override { return Value; }
  void Reset() override { Value = 0; }
};

class EventDelivery : public ::testing::Test {
 protected:
  EventDelivery() : dispatcher(4, &ParentOf) {
    // With these five listeners a Leaf makes four calls (-1, 0, 1, 2) and a Ping two (-1, 3).
    for (int32_t kind : {-1, 0, 1, 2, 3}) {
      dispatcher.Subscribe(kind, [this, kind](const sim::EventBase& e) {
        calls.push_back(std::to_string(kind) + ":" + std::to_string(e.Tick));
      });
    }
    dispatcher.SetReport([this](int32_t tick, int32_t kind, int32_t, bool confirmed) {
      reports.push_back(std::to_string(tick) + "/" + std::to_string(kind) + (confirmed ? " confirmed" : " cancelled"));
    });
  }
  template <class T>
  void Raise(int32_t tick, int32_t value) {
    auto e = pool.Acquire<T>();
    e->Value = value;
    // Set by hand because no Frame::AddEvent stamps the tick here.
    e->Tick = tick;
    events.push_back(std::move(e));
  }
  void Deliver(int32_t tick, bool verified) { dispatcher.Deliver(tick, verified, events, nullptr, pool); }

  sim::EventPool pool;
  sim::EventDispatcher dispatcher;
  std::vector<std::unique_ptr<sim::EventBase>> events;
  std::vector<std::string> calls;
  std::vector<std::string> reports;
};

TEST_F(EventDelivery, ListenersRunFromAllEventsDownTheChainInRaiseOrder) {
  Raise<Leaf>(5, 1);
  Raise<Ping>(5, 1);
  Deliver(5, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"-1:5", "0:5", "1:5", "2:5", "-1:5", "3:5"}));
  EXPECT_TRUE(events.empty());
}

TEST_F(EventDelivery, EqualVerifiedOnlyEventsAreAllDeliveredButPredictedStepsDeliverNone) {
  Raise<Leaf>(1, 7);
  Deliver(1, false);
  EXPECT_TRUE(calls.empty());
  Raise<Leaf>(1, 7);
  Raise<Leaf>(1, 7);
  Deliver(1, true);
  // Two equal events times four listeners. The predicted Leaf has left the queue, or this would be
  // 12.
  EXPECT_EQ(calls.size(), 8u);
}

TEST_F(EventDelivery, AlsoPredictedEventsAreDeliveredOncePerKeyAndReported) {
  Raise<Ping>(3, 40);  // predicted step 3
  Deliver(3, false);
  Raise<Ping>(3, 40);  // step 3 simulated again, same key
  Raise<Ping>(3, 41);
  Deliver(3, false);
  // Values 40 and 41 differ in hash, so both are delivered; the second 40 matches the first and
  // adds no call.
  EXPECT_EQ(calls, (std::vector<std::string>{"-1:3", "3:3", "-1:3", "3:3"}));
  calls.clear();
  Raise<Ping>(3, 41);  // the verified step raises only one of them
  Deliver(3, true);
  EXPECT_TRUE(calls.empty());
  // The verified step did not raise 40, so its prediction is cancelled; 41 is confirmed without a
  // second call.
  EXPECT_EQ(reports, (std::vector<std::string>{"3/3 cancelled", "3/3 confirmed"}));
  // The keys are forgotten once reported: a verified raise of the first is delivered again.
  Raise<Ping>(4, 40);
  Raise<Ping>(4, 40);
  Deliver(4, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"-1:4", "3:4"}));
}

TEST_F(EventDelivery, PooledEventsComeBackCleared) {
  Raise<Leaf>(1, 9);
  // Kept only to compare addresses: the pool must hand out the same object again.
  const sim::EventBase* first = events.back().get();
  Deliver(1, true);
  auto again = pool.Acquire<Leaf>();
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->Value, 0);
  EXPECT_EQ(again->Tick, 0);
}

TEST_F(EventDelivery, UnsubscribedListenersAreNotCalled) {
  sim::EventDispatcher d(4, &ParentOf);
  int n = 0;
  const int token = d.Subscribe(2, [&](const sim::EventBase&) { ++n; });
  d.Unsubscribe(token);
  Raise<Leaf>(1, 1);
  d.Deliver(1, true, events, nullptr, pool);
  EXPECT_EQ(n, 0);
}

}  // namespace
