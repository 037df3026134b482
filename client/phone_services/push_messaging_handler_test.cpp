/*
 * Drives the push handler from the settings event to its listeners, using fakes for the push
 * service, notifications and permissions. Tokens and messages are sent from a second thread and
 * take effect on the next frame, so tests run a frame before they look at results. Further tests
 * cover who shows a push, the game or the phone, as well as the permission routine and the
 * notification widget's choice of components.
 */
#include "client/phone_services/push_messaging_handler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "client/api/global_settings.h"
#include "client/phone_services/notification_widget.h"
#include "client/phone_services/push_notice.h"
#include "client/services/ui_manager.h"
#include "client/phone_services/show_notification.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace {

// Each test gets its own loop and fakes, but the client, the backends, the global settings and the
// stored token are process-wide, so they are set before and cleared after each test.
class PushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalSettings settings;
    settings.devFirebaseId = "dev-app";
    settings.prodFirebaseId = "prod-app";
    GlobalSettings::SetInstance(settings);
    // In place before any handler exists, because the handler looks for its client when the
    // settings report ready.
    PushMessagingHandler::SetPushClient(push);
    ShowNotification::SetBackends(notifications, permissions);
    // A token left in the store could make the token test pass without anything being stored.
    engine::StoredSettings::Default().DeleteKey("fcmtoken");
  }
  void TearDown() override {
    PushMessagingHandler::SetPushClient(nullptr);
    ShowNotification::SetBackends(nullptr, nullptr);
    GlobalSettings::ResetInstance();
    engine::StoredSettings::Default().DeleteKey("fcmtoken");
  }

  PushMessagingHandler* AddHandler() {
    return loop.runtime.CreateObject("Push")->AddComponent<PushMessagingHandler>();
  }
  // The settings report that they are ready; the service answers on the next frames.
  void InitializeSettings() {
    GlobalSettings::OnInitializeComplete.Invoke();
    loop.Frames(2);
  }
  // Joins before returning, so the work is complete when the test goes on, while anything it
  // posted to the main loop still waits for a frame.
  static void FromAnotherThread(std::function<void()> work) { std::thread(std::move(work)).join(); }

  // Declared first, so it is built before the fakes and destroyed after them; the push fake posts
  // to the main loop.
  engine::FakeLoop loop;
  std::shared_ptr<phone::FakePushClient> push = std::make_shared<phone::FakePushClient>(phone::MainLoopPoster());
  std::shared_ptr<phone::FakeNotifications> notifications = std::make_shared<phone::FakeNotifications>();
  std::shared_ptr<phone::FakePermissions> permissions = std::make_shared<phone::FakePermissions>();
};

TEST_F(PushTest, TokenIsStoredAndSubscribesToOpenedLeaguesButNeverLogged) {
  // Opened before the handler is added, so the lines logged during set-up are caught as well.
  dflog::Capture capture;
  AddHandler();
  InitializeSettings();
  EXPECT_EQ(push->AppIds(), std::vector<std::string>{"dev-app"});
  // Routine lines stay below the error level: the error reporter sends every error away.
  EXPECT_TRUE(capture.Contains(dflog::Level::Info, "DEV"));
  EXPECT_FALSE(capture.Contains(dflog::Level::Error, "DEV"));

  FromAnotherThread([this] { push->IssueToken("tok-5d41402abc4b2a76"); });
  loop.Frame();
  EXPECT_EQ(engine::StoredSettings::Default().GetString("fcmtoken"), "tok-5d41402abc4b2a76");
  EXPECT_EQ(push->Subscriptions(), std::vector<std::string>{"/topics/league-opened"});
  EXPECT_TRUE(capture.Contains("On Token Received: "));
  // Looks through every captured line, whatever its level, so the token may not turn up in any
  // message.
  for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find("tok-5d41402abc4b2a76"), std::string::npos);
}

TEST_F(PushTest, ProductionUsesTheProductionAppId) {
  GlobalSettings settings = GlobalSettings::Instance();
  // The server is read when the settings event fires, so the changed copy has to be installed
  // before InitializeSettings.
  settings.server = GlobalSettings::BACKEND::PROD;
  GlobalSettings::SetInstance(settings);
  AddHandler();
  InitializeSettings();
  EXPECT_EQ(push->AppIds(), std::vector<std::string>{"prod-app"});
}

TEST_F(PushTest, UnavailableServiceIsLoggedAndHandlesNothing) {
  push->SetDependencyStatus(phone::DependencyStatus::UnavailableMissing);
  dflog::Capture capture;
  PushMessagingHandler* handler = AddHandler();
  InitializeSettings();
  EXPECT_FALSE(handler->IsSetUp());
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, phone::DependencyStatusName(phone::DependencyStatus::UnavailableMissing)));
  // Set-up stopped at the dependency status, so no token handler was installed; the token
  // therefore leads to no subscription.
  FromAnotherThread([this] { push->IssueToken("tok-unused"); });
  loop.Frame();
  EXPECT_TRUE(push->Subscriptions().empty());
}

TEST_F(PushTest, ASecondHandlerDestroysItselfAndNeverSetsUp) {
  PushMessagingHandler* first = AddHandler();
  loop.Frame();
  PushMessagingHandler* second = AddHandler();
  // Already marked as destroyed before the next frame, because the second handler gives up in its
  // Awake on finding the first in Instance.
  EXPECT_TRUE(second->Owner().IsDestroyed());
  loop.Frame();
  InitializeSettings();
  EXPECT_EQ(PushMessagingHandler::Instance.Get(), first);
  // The settings event fired once with one handler left, so the app is created once.
  EXPECT_EQ(push->AppIds().size(), 1u);
}

TEST_F(PushTest, TopicsAreSubscribedByName) {
  AddHandler();
  InitializeSettings();
  PushMessagingHandler::Subscribe("general");
  PushMessagingHandler::Subscribe("league-64f1c2");
  // This name has a space and slashes in it and must not reach the service as a topic; the
  // expected list holds just the other two.
  PushMessagingHandler::Subscribe("bad topic/../x");
  EXPECT_EQ(push->Subscriptions(), (std::vector<std::string>{"/topics/general", "/topics/league-64f1c2"}));
}

TEST_F(PushTest, MessagesWithTitleAndBodyBecomeNotificationsDueInFifteenSeconds) {
  AddHandler();
  loop.runtime.CreateObject("Notifications")->AddComponent<ShowNotification>();
  InitializeSettings();

  const auto channel = notifications->Channel("channel_id");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "Default Channel");
  EXPECT_EQ(channel->description, "Generic notifications");
  EXPECT_EQ(channel->importance, phone::Importance::Default);
  EXPECT_FALSE(channel->canShowBadge || channel->enableLights || channel->enableVibration ||
               channel->canBypassDoNotDisturb);
  EXPECT_EQ(permissions->requested, std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});

  // The exact moment of posting is unknown, so it is bracketed: the fire time must lie between
  // before plus 15 seconds and after plus 15 seconds, however slow the machine is.
  const auto before = std::chrono::system_clock::now();
  FromAnotherThread([this] {
    push->Deliver({"server", "device", {{"title", "League opened"}, {"body", "Join now"}}});
    // Has no body, so OnMessage drops it, and one notification is expected from two deliveries.
    push->Deliver({"server", "device", {{"title", "Only a title"}}});
  });
  loop.Frame();
  const auto after = std::chrono::system_clock::now();
  ASSERT_EQ(notifications->posted.size(), 1u);
  const auto& posted = notifications->posted[0];
  EXPECT_EQ(posted.channelId, "channel_id");
  EXPECT_EQ(posted.notification.title, "League opened");
  EXPECT_EQ(posted.notification.text, "Join now");
  EXPECT_GE(posted.notification.fireTime, before + std::chrono::seconds(15));
  EXPECT_LE(posted.notification.fireTime, after + std::chrono::seconds(15));
}

TEST_F(PushTest, ADisabledNotifierShowsNothing) {
  AddHandler();
  auto* shower = loop.runtime.CreateObject("Notifications")->AddComponent<ShowNotification>();
  InitializeSettings();
  shower->SetEnabled(false);
  // Disabling takes the listener away at once, with no frame in between, so the push below reaches
  // nobody.
  EXPECT_EQ(PushMessagingHandler::ReceiveListenerCount(), 0u);
  FromAnotherThread([this] { push->Deliver({"server", "device", {{"title", "A"}, {"body", "B"}}}); });
  loop.Frame();
  EXPECT_TRUE(notifications->posted.empty());
}

// With the game open in front the in-game notice shows a push alone; in the background,
// or with no notice to show it in, the phone's notification does.
TEST_F(PushTest, APushIsShownOnceInTheGameOrElseAsThePhonesNotification) {
  // The first row meets every condition for the in-game notice, so the phone posts nothing. Each
  // later row breaks exactly one of them and expects one phone notification.
  const struct {
    const char* name;
    bool notice, manager, paused;
    std::size_t posted;
  } cases[] = {
      {"the game open with its notice", true, true, false, 0},
      {"the game in the background", true, true, true, 1},
      {"no notice in the screen", false, true, false, 1},
      {"no widget manager to open it", true, false, false, 1},
  };
  AddHandler();
  InitializeSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<engine::GameObject*> made{loop.runtime.CreateObject("Notifications")};
    made.back()->AddComponent<ShowNotification>();
    if (c.manager) {
      made.push_back(loop.runtime.CreateObject("UI"));
      made.back()->AddComponent<UI_Manager>();
    }
    made.push_back(loop.runtime.CreateObject("NotificationWidget"));
    auto* widget = made.back()->AddComponent<NotificationWidget>();
    if (c.notice) widget->chatComponents.emplace_back(loop.runtime.CreateObject("Notice", &widget->Owner())->AddComponent<PushNotice>());
    loop.Frame();
    loop.runtime.SetApplicationPaused(c.paused);
    FromAnotherThread([this] { push->Deliver({"server", "device", {{"title", "Cup night"}, {"body", "At eight"}}}); });
    loop.Frame();
    EXPECT_EQ(notifications->posted.size(), c.posted);
    // Cleared so that each row counts only its own push.
    notifications->posted.clear();
    loop.runtime.SetApplicationPaused(false);
    // A widget or manager left alive would carry over and meet a condition that the next row means
    // to break.
    for (engine::GameObject* o : made) loop.runtime.Destroy(o);
    loop.Frame();
  }
}

TEST_F(PushTest, ReceiveListenersCanBeAddedAndRemovedFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      // Eight threads make 200 pairs each, 1600 in all. If two threads replaced the list from the
      // same old copy, one change would be lost and a listener could remain, giving a count above
      // zero. The empty listeners are never called, as nothing is raised.
      for (int i = 0; i < 200; ++i) PushMessagingHandler::RemoveReceiveListener(PushMessagingHandler::AddReceiveListener({}));
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(PushMessagingHandler::ReceiveListenerCount(), 0u);
}

TEST_F(PushTest, CallPermissionsAreAskedAFifthOfASecondApart) {
  auto* asker = loop.runtime.CreateObject("Permission")->AddComponent<ShowPermission>();
  ShowPermission::SetPermissions(permissions);
  asker->StartRoutine(asker->RequestPermission());
  // The first permission is asked for as soon as the routine starts, before any frame.
  EXPECT_EQ(permissions->requested, std::vector<std::string>{"android.permission.CAMERA"});
  // 0.1 seconds is short of the 0.2 second wait; the next frame brings the total to 0.25, and the
  // second request follows.
  loop.Frame(0.1);
  EXPECT_EQ(permissions->requested.size(), 1u);
  loop.Frame(0.15);
  EXPECT_EQ(permissions->requested,
            (std::vector<std::string>{"android.permission.CAMERA", "android.permission.RECORD_AUDIO"}));
}

// A chat component of a kind of its own, as the challenge parts are.
class ChallengeComponent : public ChatComponent {};

TEST_F(PushTest, NotificationWidgetShowsTheComponentsOfOneChatType) {
  using Type = ChatType;
  auto* widget = loop.runtime.CreateObject("NotificationWidget")->AddComponent<NotificationWidget>();
  // The flag picks the class and the type argument the chat type, so two parts can share a chat
  // type and still differ in class.
  auto add = [&](Type type, bool challenge) {
    engine::GameObject* object = loop.runtime.CreateObject("part", &widget->Owner());
    ChatComponent* part = challenge ? object->AddComponent<ChallengeComponent>() : object->AddComponent<ChatComponent>();
    part->chatType = type;
    widget->chatComponents.emplace_back(part);
    return part;
  };
  ChatComponent* pm = add(Type::PM, false);
  ChatComponent* challengeA = add(Type::PrivateChallenge, false);
  ChatComponent* challengeB = add(Type::PrivateChallenge, true);
  ChatComponent* none = add(Type::None, false);

  widget->OnToggle(true, Type::PrivateChallenge);
  EXPECT_FALSE(pm->Owner().ActiveSelf());
  EXPECT_TRUE(challengeA->Owner().ActiveSelf());
  EXPECT_TRUE(challengeB->Owner().ActiveSelf());
  EXPECT_FALSE(none->Owner().ActiveSelf());

  // An empty state counts as chat type None, so the earlier challenge parts are hidden again.
  widget->OnToggle(true, StateData{});
  EXPECT_TRUE(none->Owner().ActiveSelf());
  EXPECT_FALSE(challengeA->Owner().ActiveSelf());
  // Switching off hides even the part whose chat type matches.
  widget->OnToggle(false, Type::None);
  EXPECT_FALSE(none->Owner().ActiveSelf());

  // The first component of the type decides, even when a later one is of the kind asked for.
  EXPECT_EQ(widget->GetChatComponent<ChallengeComponent>(Type::PrivateChallenge), nullptr);
  // Asked for as the base class, the same first part is found, which shows that the null above
  // came from its class and not from a failed search.
  EXPECT_EQ(widget->GetChatComponent<ChatComponent>(Type::PrivateChallenge), challengeA);
  EXPECT_EQ(widget->GetChatComponent<ChatComponent>(Type::Emoji), nullptr);
}

}  // namespace
