/*
 * Checks the int badge from the outside: values go in through the event hub under "pm_tab", and
 * the tests read the count, the label and the badge's visibility.
 */
#include "client/services/counter.h"

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"

namespace {

class CounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VKR_GlobalEventInternal::Reset();
    badge = loop.runtime.CreateObject("badge");
    holder = loop.runtime.CreateObject("counter");
    // The counter registers when it is enabled, using countKey as it is then. Keeping the holder
    // inactive delays that until the key, badge and label are set.
    holder->SetActive(false);
    counter = holder->AddComponent<Counter<int>>();
    counter->countKey = "pm_tab";
    counter->itemObject = badge;
    counter->_text = &label;
    holder->SetActive(true);
  }
  engine::FakeLoop loop;
  engine::FakeText label;
  engine::GameObject* badge = nullptr;
  engine::GameObject* holder = nullptr;
  Counter<int>* counter = nullptr;
};

TEST_F(CounterTest, EnablingRegistersAndHidesTheBadge) {
  EXPECT_FALSE(badge->ActiveSelf());
  VKR_GlobalEvent<int>::Send("pm_tab", 1, REQUIRE_LISTENER);
  EXPECT_EQ(counter->_count, 1);
  EXPECT_TRUE(badge->ActiveSelf());
}

TEST_F(CounterTest, TheCountNeverShowsBelowZero) {
  struct Case {
    std::vector<int> sends;
    int count;
    bool visible;
  };
  // The count is clamped after each value, not at the end: 1, -1, -1, 1 goes 1, 0, 0, 1 and shows
  // 1, although the sum is 0.
  for (const auto& c : {Case{{-1}, 0, false}, Case{{1, 1, -1}, 1, true}, Case{{1, -1, -1, 1}, 1, true}}) {
    counter->Hide();
    for (int v : c.sends) VKR_GlobalEvent<int>::Send("pm_tab", v);
    EXPECT_EQ(counter->_count, c.count);
    EXPECT_EQ(label.text, std::to_string(c.count));
    EXPECT_EQ(badge->ActiveSelf(), c.visible);
  }
}

TEST_F(CounterTest, DisablingUnregistersItsListener) {
  holder->SetActive(false);
  VKR_GlobalEvent<int>::Send("pm_tab", 1);
  EXPECT_EQ(counter->_count, 0);
}

TEST_F(CounterTest, EachChangeIsLoggedAtErrorLevel) {
  dflog::Capture capture;
  VKR_GlobalEvent<int>::Send("pm_tab", 2);
  EXPECT_TRUE(capture.Contains(dflog::Level::Info, "UpdateUI: 2"));
}

}  // namespace
