/*
 * Drives the reminders against a fake phone and a fixed clock, so fire times can be compared to
 * the second. The fixture installs both before each test through the static setters, and the tests
 * then read back what the fake has posted. Since the state is static and outlives a test, it is
 * reset on both sides of each one.
 */
#include "client/league/league_reminders.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::system_clock;

long long At(const Clock::time_point& t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

class LeagueReminders : public ::testing::Test {
 protected:
  void SetUp() override {
    PWFLeagueMobileNotification::ResetForTests();
    PWFLeagueMobileNotification::SetBackend(phone_);
    // The lambda holds this fixture's address, so the reset in TearDown must drop it before the
    // fixture is destroyed.
    PWFLeagueMobileNotification::SetClock([this] { return now_; });
  }
  void TearDown() override { PWFLeagueMobileNotification::ResetForTests(); }

  std::shared_ptr<phone::FakeNotifications> phone_ = std::make_shared<phone::FakeNotifications>();
  // 2027-01-15T08:00:00Z, the same instant as the first season case below.
  long long now_ = 1800000000;
};

TEST_F(LeagueReminders, OnePerIdInARunOnItsOwnChannelAndAPastTimeComesTenSecondsFromNow) {
  using P = PWFLeagueMobileNotification::Parameter;
  EXPECT_TRUE(PWFLeagueMobileNotification::RegisterNotification(P{"league-a", "Open", "A opens", "", now_ + 3600}));
  // A different time and message do not help: the id alone decides.
  EXPECT_FALSE(PWFLeagueMobileNotification::RegisterNotification(P{"league-a", "Open", "again", "", now_ + 60}))
      << "the same id is scheduled once";
  EXPECT_TRUE(PWFLeagueMobileNotification::RegisterNotification(P{"league-b", "Open", "B opens", "", 0}));
  // An assertion that stops the test, as the lines below index both entries.
  ASSERT_EQ(phone_->posted.size(), 2u);
  EXPECT_EQ(At(phone_->posted[0].notification.fireTime), now_ + 3600);
  EXPECT_EQ(phone_->posted[0].notification.text, "A opens");
  EXPECT_EQ(phone_->posted[0].channelId, "league-a");
  EXPECT_EQ(At(phone_->posted[1].notification.fireTime), now_ + 10) << "long past: ten seconds from now";
  const auto channel = phone_->Channel("league-b");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "pwfleague");
  EXPECT_EQ(channel->importance, phone::Importance::High);
}

TEST_F(LeagueReminders, ASeasonsReminderIsDueAtItsStart) {
  struct Case {
    const char* start;
    long long due;  // 0: long past, so it comes at once
  };
  // A full date-time, a date alone (its midnight) and a text that is no date, which falls back to
  // 0.
  for (const Case& c : {Case{"2027-01-15T08:00:00Z", 1800000000}, Case{"2026-12-01", 1796083200}, Case{"soon", 0}}) {
    const auto p = PWFLeagueMobileNotification::SeasonOpens("nairobi", "Nairobi League", c.start);
    EXPECT_EQ(p.id, "league-nairobi");
    EXPECT_EQ(p.title, "League games are open");
    EXPECT_EQ(p.message, "Nairobi League's games can be played now");
    EXPECT_EQ(p.scheduleUnix, c.due) << c.start;
  }
}

// The same id is tried twice: the refusal without a backend must not use it up, so the second call
// succeeds.
TEST_F(LeagueReminders, NothingIsScheduledWithoutAPhoneService) {
  PWFLeagueMobileNotification::SetBackend(nullptr);
  EXPECT_FALSE(PWFLeagueMobileNotification::RegisterNotification({"league-a", "Open", "A", "", 0}));
  PWFLeagueMobileNotification::SetBackend(phone_);
  EXPECT_TRUE(PWFLeagueMobileNotification::RegisterNotification({"league-a", "Open", "A", "", 0}))
      << "a reminder no phone took is not counted as scheduled";
}

}  // namespace
