/*
 * Drives the push clients with a queue that the test drains by hand, so it decides when callbacks
 * run. The cases cover thread hand-over, token secrecy in the log, topic checks, scripted set-up,
 * tasks that outlive their client, and the desktop token. Nothing a client posts is visible before
 * Drain.
 */
#include "platform/phone/push_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/log/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/phone/poster.h"

namespace phone {
namespace {

class PushClientTest : public ::testing::Test {
 protected:
  // Must be declared before push_, whose poster keeps a reference to this queue.
  engine::MainThreadQueue mainLoop_;
  FakePushClient push_{PostTo(mainLoop_)};
};

TEST_F(PushClientTest, TokensAndMessagesFromAServiceThreadReachTheHandlersOnTheMainLoop) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> tokens;
  std::vector<PushMessage> messages;
  bool allOnMain = true;
  // The handlers write to plain locals without a lock; that works because they run inside Drain on
  // the test's own thread.
  push_.SetTokenHandler([&](const std::string& token) {
    allOnMain &= std::this_thread::get_id() == mainThread;
    tokens.push_back(token);
  });
  push_.SetMessageHandler([&](const PushMessage& message) {
    allOnMain &= std::this_thread::get_id() == mainThread;
    messages.push_back(message);
  });

  std::thread service([&] {
    push_.IssueToken("tok-0123456789");
    push_.Deliver({"sender-1", "device", {{"title", "A"}, {"body", "B"}}});
  });
  // After the join both events are certainly queued, so an empty `tokens` shows that they were
  // posted rather than delivered on the service thread.
  service.join();
  EXPECT_TRUE(tokens.empty()) << "handlers must wait for the main loop";

  // One task for the token and one for the message.
  EXPECT_EQ(mainLoop_.Drain(), 2u);
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(tokens, std::vector<std::string>{"tok-0123456789"});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].data.at("title"), "A");
  EXPECT_EQ(messages[0].data.at("body"), "B");
}

TEST_F(PushClientTest, AnIssuedTokenNeverAppearsInTheLog) {
  dflog::Capture capture;
  push_.IssueToken("fcm-token-abcdef");
  mainLoop_.Drain();
  // The test logs the token text itself: once a token was issued, even a line from unrelated code
  // must not show it.
  dflog::Error("On Token Received: fcm-token-abcdef");
  EXPECT_FALSE(capture.Contains("fcm-token-abcdef"));
}

TEST_F(PushClientTest, SubscribesOnlyToTopicPaths) {
  dflog::Capture capture;
  for (const char* topic : {"/topics/league-opened", "/topics/general", "/topics/league-42"}) push_.Subscribe(topic);
  // Refused in turn for a missing prefix, an empty name, a space, and, in the last two, a slash
  // inside the name.
  for (const char* topic : {"league-opened", "/topics/", "/topics/a b", "/topics/../x", "/topics/x/y"}) push_.Subscribe(topic);
  EXPECT_EQ(push_.Subscriptions(),
            (std::vector<std::string>{"/topics/league-opened", "/topics/general", "/topics/league-42"}));
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "push subscription refused: not a topic path: league-opened"));
  EXPECT_EQ(TopicPath("general"), "/topics/general");
}

TEST_F(PushClientTest, SetUpReportsTheScriptedDependencyStatusAndToken) {
  push_.Create("app-dev");
  push_.SetDependencyStatus(DependencyStatus::UnavailableUpdateRequired);
  push_.SetCurrentToken(std::nullopt);
  std::optional<DependencyStatus> status;
  // The outer optional tells whether the callback ran, the inner one whether there was a token.
  // Here the callback must run and bring none.
  std::optional<std::optional<std::string>> token;
  push_.CheckDependencies([&](DependencyStatus s) { status = s; });
  push_.RequestToken([&](std::optional<std::string> t) { token = t; });
  mainLoop_.Drain();
  EXPECT_EQ(status, DependencyStatus::UnavailableUpdateRequired);
  ASSERT_TRUE(token);
  EXPECT_FALSE(*token);
  EXPECT_EQ(push_.AppIds(), std::vector<std::string>{"app-dev"});
}

TEST(PushClient, ATaskPostedBeforeTheClientWentAwayIsHarmless) {
  engine::MainThreadQueue mainLoop;
  int calls = 0;
  {
    FakePushClient push(PostTo(mainLoop));
    push.SetTokenHandler([&](const std::string&) { ++calls; });
    push.IssueToken("late-token-1234");
  }
  // The client is gone, but the queued task shares ownership of the handlers, so the handler is
  // still called once.
  EXPECT_EQ(mainLoop.Drain(), 1u);
  EXPECT_EQ(calls, 1);
}

TEST(DesktopPushClient, MakesOneLocalTokenAndNeedsAnAppId) {
  engine::MainThreadQueue mainLoop;
  DesktopPushClient push(PostTo(mainLoop));
  std::vector<DependencyStatus> statuses;
  // Asked before Create, so this reports UnavailableInvalid although Create runs before the queue
  // is drained.
  push.CheckDependencies([&](DependencyStatus s) { statuses.push_back(s); });
  push.Create("app-prod");
  push.CheckDependencies([&](DependencyStatus s) { statuses.push_back(s); });
  std::vector<std::string> handed, requested;
  push.SetTokenHandler([&](const std::string& t) { handed.push_back(t); });
  push.RequestToken([&](std::optional<std::string> t) { requested.push_back(t.value_or("")); });
  push.RequestToken([&](std::optional<std::string> t) { requested.push_back(t.value_or("")); });
  mainLoop.Drain();
  EXPECT_EQ(statuses, (std::vector<DependencyStatus>{DependencyStatus::UnavailableInvalid, DependencyStatus::Available}));
  ASSERT_EQ(requested.size(), 2u);
  EXPECT_EQ(requested[0].size(), 32u);
  EXPECT_EQ(requested[0], requested[1]);
  // Two requests, but the handler hears of the token once, when it was made.
  EXPECT_EQ(handed, std::vector<std::string>{requested[0]});
}

}  // namespace
}  // namespace phone
