/*
 * Drives the banner with fixed times: first TakeDue alone, then Update through frames with a clock
 * moved by hand, and last the wording of the toast. The waiting list and the clock are static, so
 * the tests that post reset them before and after.
 */
#include "client/service_pages/notification_banner.h"

#include <gtest/gtest.h>

#include "client/service_pages/ss_tools.h"
#include "platform/engine/test_support.h"

namespace {

using Clock = std::chrono::system_clock;

phone::PostedNotification Posted(int id, const char* title, const char* text, Clock::time_point at) {
  return {id, "league-a", {title, text, at}};
}

TEST(NotificationBanner, EachNotificationComesOnceWhenDueEarliestFirst) {
  NotificationBanner::ResetForTests();
  const Clock::time_point t0 = Clock::time_point(std::chrono::seconds(1800000000));
  NotificationBanner::Post(Posted(1, "Later", "", t0 + std::chrono::seconds(60)));
  NotificationBanner::Post(Posted(2, "Soon", "", t0 + std::chrono::seconds(10)));
  NotificationBanner::Post(Posted(3, "Sooner", "", t0 + std::chrono::seconds(5)));
  NotificationBanner::Post(Posted(4, "Also soon", "", t0 + std::chrono::seconds(10)));
  struct Step {
    int afterSeconds;
    std::vector<int> shown;
  };
  // A notification is due at its exact second, so +10 hands out 2 and 4, in posted order because
  // their times are equal. Number 3 came at +9 and is not repeated, and 1, due at +60, waits until
  // the step at +600.
  for (const Step& s : {Step{0, {}}, Step{9, {3}}, Step{10, {2, 4}}, Step{30, {}}, Step{600, {1}}, Step{601, {}}}) {
    std::vector<int> ids;
    for (const auto& p : NotificationBanner::TakeDue(t0 + std::chrono::seconds(s.afterSeconds))) ids.push_back(p.id);
    EXPECT_EQ(ids, s.shown) << "at +" << s.afterSeconds << " s";
  }
  NotificationBanner::ResetForTests();
}

// Reminders posted late come due together: one toast, the latest's, and a later one
// takes its place rather than lying over it.
TEST(NotificationBanner, OneToastAtATimeTheLatestDue) {
  NotificationBanner::ResetForTests();
  engine::FakeLoop loop;
  const Clock::time_point t0 = Clock::time_point(std::chrono::seconds(1800000000));
  Clock::time_point now = t0;
  // The clock reads now by reference, so the reset at the end must drop it before that variable is
  // gone.
  NotificationBanner::SetClock([&now] { return now; });
  loop.runtime.CreateObject("Banner")->AddComponent<NotificationBanner>();
  // The due times run from 50 minutes before t0 for the first to 10 minutes before it for the
  // fifth, so all five are due in the first frame.
  for (int i = 1; i <= 5; ++i)
    NotificationBanner::Post(Posted(i, "Tournament is About to Begin!", "", t0 - std::chrono::minutes(60 - 10 * i)));
  // This one is due 30 seconds after t0 and must stay waiting through the first frame.
  NotificationBanner::Post(Posted(6, "Your Match is Running", "", t0 + std::chrono::seconds(30)));
  loop.Frame(0.1);
  const auto toasts = [&] {
    int n = 0;
    // A destroyed toast can still be among the root objects, so it is left out of the count.
    for (engine::GameObject* o : loop.runtime.ActiveScene().RootObjects()) n += o->Name() == "Toast" && !o->IsDestroyed();
    return n;
  };
  EXPECT_EQ(toasts(), 1);
  EXPECT_EQ(SSTools::LastToastText(), "Tournament is About to Begin!");
  engine::GameObject* first = SSTools::LastToast();
  now = t0 + std::chrono::seconds(30);
  loop.Frame(0.1);
  // Nothing is waiting in this second frame, and the toast on screen must stay as it is.
  loop.Frame(0.1);
  EXPECT_EQ(toasts(), 1);
  EXPECT_EQ(SSTools::LastToastText(), "Your Match is Running");
  // The new message comes as a new object, not as a changed text on the old toast.
  EXPECT_NE(SSTools::LastToast(), first);
  NotificationBanner::ResetForTests();
}

TEST(NotificationBanner, TheToastSaysTheTitleAndTheText) {
  const Clock::time_point t = Clock::time_point();
  EXPECT_EQ(NotificationBanner::Line(Posted(1, "League games are open", "Nairobi League's games can be played now", t)),
            "League games are open - Nairobi League's games can be played now");
  // The separator appears just when both parts are there, so a single part stands without a dash.
  EXPECT_EQ(NotificationBanner::Line(Posted(1, "", "Only text", t)), "Only text");
  EXPECT_EQ(NotificationBanner::Line(Posted(1, "Only title", "", t)), "Only title");
}

}  // namespace
