#include "client/service_pages/notification_banner.h"

#include <gtest/gtest.h>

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
  for (const Step& s : {Step{0, {}}, Step{9, {3}}, Step{10, {2, 4}}, Step{30, {}}, Step{600, {1}}, Step{601, {}}}) {
    std::vector<int> ids;
    for (const auto& p : NotificationBanner::TakeDue(t0 + std::chrono::seconds(s.afterSeconds))) ids.push_back(p.id);
    EXPECT_EQ(ids, s.shown) << "at +" << s.afterSeconds << " s";
  }
  NotificationBanner::ResetForTests();
}

TEST(NotificationBanner, TheToastSaysTheTitleAndTheText) {
  const Clock::time_point t = Clock::time_point();
  EXPECT_EQ(NotificationBanner::Line(Posted(1, "League games are open", "Nairobi League's games can be played now", t)),
            "League games are open - Nairobi League's games can be played now");
  EXPECT_EQ(NotificationBanner::Line(Posted(1, "", "Only text", t)), "Only text");
  EXPECT_EQ(NotificationBanner::Line(Posted(1, "Only title", "", t)), "Only title");
}

}  // namespace
