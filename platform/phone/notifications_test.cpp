/*
 * Tests posting through the fake, which stores what Deliver receives, and through the desktop
 * version with a capturing log and sink. The permission fakes are tested here too: a request
 * returns a handle whose status can change later. In each notification test that expects delivery,
 * the channel is registered before Send, as Send refuses unknown ones.
 */
#include "platform/phone/notifications.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/phone/permissions.h"

namespace phone {
namespace {

// The members left out keep their defaults, so the importance is Importance::Default, which the
// first test reads back.
const NotificationChannel kDefaultChannel{"channel_id", "Default Channel", "Generic notifications"};

TEST(Notifications, PostsOnARegisteredChannelWithItsDueTime) {
  FakeNotifications notifications;
  notifications.RegisterChannel(kDefaultChannel);
  // Taken once, so the posted time can be compared for exact equality.
  const auto due = std::chrono::system_clock::now() + std::chrono::seconds(15);
  // Ids count up from 1 within one Notifications object, so the two calls give 1 and 2.
  EXPECT_EQ(notifications.Send({"A", "B", due}, "channel_id"), 1);
  EXPECT_EQ(notifications.Send({"C", "D", due}, "channel_id"), 2);
  // Must stop the test on a wrong size, because the elements are indexed below.
  ASSERT_EQ(notifications.posted.size(), 2u);
  EXPECT_EQ(notifications.posted[0].channelId, "channel_id");
  EXPECT_EQ(notifications.posted[0].notification.title, "A");
  EXPECT_EQ(notifications.posted[0].notification.text, "B");
  EXPECT_EQ(notifications.posted[0].notification.fireTime, due);
  EXPECT_EQ(notifications.Channel("channel_id")->importance, Importance::Default);
}

TEST(Notifications, RefusesAChannelThatWasNeverRegistered) {
  dflog::Capture capture;
  FakeNotifications notifications;
  // The refusal comes from the base class before Deliver, which is why the fake's list stays
  // empty.
  EXPECT_FALSE(notifications.Send({"A", "B", {}}, "channel_id"));
  EXPECT_TRUE(notifications.posted.empty());
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "no channel \"channel_id\" is registered"));
}

TEST(DesktopNotifications, WritesTheLogAndFeedsTheSink) {
  dflog::Capture capture;
  std::vector<PostedNotification> shown;
  // The lambda refers to `shown`, which is declared first and so outlives the object holding the
  // sink.
  DesktopNotifications notifications([&](const PostedNotification& p) { shown.push_back(p); });
  notifications.RegisterChannel(kDefaultChannel);
  notifications.Send({"Goal!", "League opened", std::chrono::system_clock::now()}, "channel_id");
  // The sink has already run when Send returns, so there is nothing to wait for.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].notification.title, "Goal!");
  EXPECT_TRUE(capture.Contains(dflog::Level::Info, "Goal! - League opened"));
}

TEST(FakePermissions, AHeldRequestStaysPendingUntilAnswered) {
  FakePermissions permissions;
  // Set before the requests, so that they stay pending until AnswerPending.
  permissions.hold = true;
  // Only the microphone gets a scripted answer; the camera has none and ends as Allowed.
  permissions.answers[std::string(kRecordAudioPermission)] = PermissionStatus::DeniedAndDontAskAgain;
  const auto camera = permissions.Request(std::string(kCameraPermission));
  const auto microphone = permissions.Request(std::string(kRecordAudioPermission));
  EXPECT_TRUE(camera->Pending());
  EXPECT_EQ(permissions.Check(kCameraPermission), PermissionStatus::RequestPending);
  // One call settles both requests, and the handles returned earlier show the outcome.
  permissions.AnswerPending();
  EXPECT_EQ(camera->Status(), PermissionStatus::Allowed);
  EXPECT_EQ(microphone->Status(), PermissionStatus::DeniedAndDontAskAgain);
  EXPECT_EQ(permissions.Check(kRecordAudioPermission), PermissionStatus::DeniedAndDontAskAgain);
  // A permission that was never asked for is unaffected by answering the others.
  EXPECT_EQ(permissions.Check(kPostNotificationsPermission), PermissionStatus::NotRequested);
  // The order of asking is kept, and the constants are compared here with the platform's full
  // permission names.
  EXPECT_EQ(permissions.requested, (std::vector<std::string>{"android.permission.CAMERA", "android.permission.RECORD_AUDIO"}));
}

TEST(DesktopPermissions, AllowsAtOnce) {
  DesktopPermissions permissions;
  // The status is read straight from the returned handle, with no step between that answers the
  // request.
  EXPECT_EQ(permissions.Request(std::string(kPostNotificationsPermission))->Status(), PermissionStatus::Allowed);
}

}  // namespace
}  // namespace phone
