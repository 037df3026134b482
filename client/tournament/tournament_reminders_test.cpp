// The reminders of a tournament: five on the tournament's own channel, at the set
// minutes before its start, only for a confirmed player and once; the running-match
// notice once per match.
#include "client/tournament/tournament_reminders.h"

#include <gtest/gtest.h>

#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"

namespace {

// Gives each test empty settings, the player "ann" and a fake phone of its own. The settings store
// is shared by the tests, so a key left behind by one would keep another from posting.
class TournamentRemindersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerSettings::Store().DeleteAll();
    PlayerSettings::SetLocalPlayerID("ann");
    // The reset replaces the whole shared State, backend included, so SetBackend must follow it.
    TournamentMobileNotification::ResetForTests();
    TournamentMobileNotification::SetBackend(phone);
  }
  void TearDown() override {
    TournamentMobileNotification::ResetForTests();
    PlayerSettings::Store().DeleteAll();
  }
  std::shared_ptr<phone::FakeNotifications> phone = std::make_shared<phone::FakeNotifications>();
};

// The fire time as Unix seconds, to compare with startsAt.
std::int64_t Unix(const phone::PostedNotification& p) {
  return std::chrono::duration_cast<std::chrono::seconds>(p.notification.fireTime.time_since_epoch()).count();
}

TEST_F(TournamentRemindersTest, AConfirmedPlayerGetsFiveRemindersOnTheTournamentsChannelOnce) {
  tournaments::Tournament t;
  t.id = 42;
  t.name = "Weekend Knockout";
  t.startsAt = 1'800'000'000;
  struct Step {
    std::optional<tournaments::InviteStatus> invite;
    int posted;
  };
  // The steps share one tournament and one memory, so their order is part of the test: the two
  // unconfirmed steps must leave no mark, or the third would post 0 instead of 5. The fourth
  // repeats the third and finds the mark.
  for (const Step s : {Step{std::nullopt, 0}, Step{tournaments::InviteStatus::PartyNotFull, 0}, Step{tournaments::InviteStatus::Confirmed, 5},
                       Step{tournaments::InviteStatus::Confirmed, 0}}) {
    t.invite = s.invite;
    EXPECT_EQ(TournamentMobileNotification::ScheduleReminders(t), s.posted);
  }
  // Another run of the game on this phone: nothing is posted twice; another player's sign-up gets his own.
  TournamentMobileNotification::ResetForTests();
  // The backend went with the reset. It is set again so that the 0 below comes from the stored key
  // and not from a missing backend.
  TournamentMobileNotification::SetBackend(phone);
  EXPECT_EQ(TournamentMobileNotification::ScheduleReminders(t), 0);
  ASSERT_EQ(phone->posted.size(), 5u);
  // The key holds the player's id, so bob's is "tournament.reminded.bob.42" and ann's mark does
  // not stop him.
  PlayerSettings::SetLocalPlayerID("bob");
  EXPECT_EQ(TournamentMobileNotification::ScheduleReminders(t), 5);
  EXPECT_EQ(TournamentMobileNotification::ScheduleReminders(t), 0);
  // Keeps the first five posts, which are ann's, for the checks below.
  phone->posted.resize(5);
  // The reminder minutes 60, 45, 30, 15 and 2 in seconds, in the order they are posted.
  const std::int64_t ahead[] = {3600, 2700, 1800, 900, 120};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(phone->posted[i].channelId, "42");
    EXPECT_EQ(phone->posted[i].notification.title, "Tournament is About to Begin!");
    EXPECT_EQ(phone->posted[i].notification.text, "Weekend Knockout");
    EXPECT_EQ(Unix(phone->posted[i]), t.startsAt - ahead[i]);
  }
  const std::optional<phone::NotificationChannel> channel = phone->Channel("42");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "tournament");
  EXPECT_EQ(channel->importance, phone::Importance::High);
  // The code under test sets only the name, description and importance besides the id, so this
  // pins the defaults of the other channel settings.
  EXPECT_FALSE(channel->enableVibration || channel->enableLights || channel->canShowBadge || channel->canBypassDoNotDisturb);
}

TEST_F(TournamentRemindersTest, ARunningMatchIsAnnouncedOncePerMatch) {
  // Only the first 7 and the 8 post; the repeated 7s are already marked and 0 is not a match id.
  for (const std::int64_t id : {7, 7, 8, 7, 0}) TournamentMobileNotification::MatchRunning(id);
  // The next run (the phone still holds what was posted) announces no match again.
  TournamentMobileNotification::ResetForTests();
  TournamentMobileNotification::SetBackend(phone);
  for (const std::int64_t id : {7, 8}) EXPECT_FALSE(TournamentMobileNotification::MatchRunning(id)) << id;
  // Two in total, over both runs. ASSERT stops the test here if the count is wrong, before the
  // elements are read by index.
  ASSERT_EQ(phone->posted.size(), 2u);
  EXPECT_EQ(phone->posted[0].channelId, "7");
  EXPECT_EQ(phone->posted[1].channelId, "8");
  EXPECT_EQ(phone->posted[0].notification.title, "Your Match is Running");
}

}  // namespace

namespace {

// Accepted numbers come out without spaces and dashes, and a plus sign is kept but not required.
TEST(TournamentContactNumber, OnlyAWholeNumberWithItsCountryCodeIsSent) {
  struct Case {
    const char* typed;
    std::optional<std::string> sent;
  };
  // The limits are tried from just outside: "71234567" has 8 digits, one too few, and
  // "+1234567890123456" has 16, one too many. "7l2" hides a letter among the digits, and a single
  // foreign character rejects the text instead of being dropped from it.
  for (const Case& c : {Case{"+254 712 345 678", "+254712345678"}, Case{"254-712-345-678", "254712345678"}, Case{"712345678", "712345678"},
                        Case{"71234567", std::nullopt}, Case{"+1234567890123456", std::nullopt}, Case{"", std::nullopt},
                        Case{"+", std::nullopt}, Case{"+254 7l2 345 678", std::nullopt}, Case{"254+712345678", std::nullopt},
                        Case{"<b>712345678</b>", std::nullopt}, Case{"712345678; DROP", std::nullopt}})
    EXPECT_EQ(TournamentMobileNotification::ContactNumber(c.typed), c.sent) << c.typed;
}

}  // namespace
