// The device side of push messages against the real push service: the token, topics,
// the operator's messages arriving through the main loop, and a service that forgot
// the device (restarted) being rejoined under a fresh token with its topics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/engine/main_thread_queue.h"
#include "platform/http/curl_http_client.h"
#include "platform/phone/http_push_client.h"
#include "servers/push/push_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

constexpr const char* kKey = "push-road-operator-key-0123456789";

// Runs a real push service and a real client in one process, with the test thread acting as the
// device's main loop. Callbacks go through queue_, so nothing reaches tokens_ or messages_ unless
// a test keeps calling RunUntil. Operator sends are plain blocking calls beside that loop, so a
// test sends first and then runs the loop until the message shows up.
class PushRoad : public ::testing::Test {
 protected:
  // The process id in the key file's name keeps test processes running at the same time from
  // overwriting or deleting each other's key.
  PushRoad()
      : keyFile_(std::filesystem::temp_directory_path() / ("push_road_key_" + std::to_string(::getpid()))),
        server_(
            [](const server::ServerConfig&) {
              std::vector<std::unique_ptr<server::Module>> modules;
              modules.push_back(std::make_unique<pushsrv::PushModule>());
              return modules;
            },
            [this](server::ServerConfig& c) {
              // The temporary stream closes at the end of this statement, so the key is on disk
              // before its path goes into the config.
              std::ofstream(keyFile_) << kKey << "\n";
              c.pushOperatorKeyFile = keyFile_.string();
            }),
        http_(std::make_shared<http::CurlHttpClient>()),
        client_(phone::PostTo(queue_), http_, [this] { return server_.BaseUrl() + "/push"; },
                std::chrono::milliseconds(20)) {
    client_.SetTokenHandler([this](const std::string& token) { tokens_.push_back(token); });
    client_.SetMessageHandler([this](const phone::PushMessage& m) { messages_.push_back(m); });
  }
  ~PushRoad() override { std::filesystem::remove(keyFile_); }

  // Runs the main loop until `done` holds (a bounded number of frames).
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    // The bound counts frames, not time: 3000 frames with a 5 ms sleep each give at least 15
    // seconds. A condition that already holds returns before any frame runs.
    for (int frame = 0; frame < frames; ++frame) {
      if (done()) return true;
      // Drain comes last so that callbacks posted during Tick or Poll run in this same frame.
      client_.Tick(std::chrono::steady_clock::now());
      http_->Poll();
      queue_.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The last frame may have met the condition after its check, so it is tested once more.
    return done();
  }

  int Send(const std::string& topic, const std::string& title, const std::string& body) {
    return server::testing::Call(server_.Port(), "POST", "/push/send",
                                 nlohmann::json{{"topic", topic}, {"title", title}, {"body", body}}.dump(),
                                 {{"Operator-Key", kKey}})
        .status;
  }
  // Sends until the service counts a subscribed device (subscriptions are not awaited).
  bool SendWhenSubscribed(const std::string& topic, const std::string& title) {
    // The condition itself sends, so each frame posts another message until one reply counts a
    // device. The loop stops at that first counted send, which lets the tests expect exact message
    // counts afterwards.
    return RunUntil([&] {
      const auto reply = server::testing::Call(server_.Port(), "POST", "/push/send",
                                               nlohmann::json{{"topic", topic}, {"title", title}, {"body", "b"}}.dump(),
                                               {{"Operator-Key", kKey}});
      return reply.status == 200 && nlohmann::json::parse(reply.body, nullptr, false).value("devices", 0) > 0;
    });
  }

  // Members are built in this order: the server's setup uses keyFile_, and client_ is given queue_
  // and http_, so those must stay above their users.
  std::filesystem::path keyFile_;
  server::TestServer server_;
  engine::MainThreadQueue queue_;
  std::shared_ptr<http::CurlHttpClient> http_;
  phone::HttpPushClient client_;
  std::vector<std::string> tokens_;
  std::vector<phone::PushMessage> messages_;
};

TEST_F(PushRoad, ATokenTopicsAndTheOperatorsMessagesReachTheMainLoop) {
  client_.Create("1:2:android:3");
  std::optional<phone::DependencyStatus> status;
  client_.CheckDependencies([&](phone::DependencyStatus s) { status = s; });
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  ASSERT_EQ(*status, phone::DependencyStatus::Available);

  std::optional<std::string> token;
  client_.RequestToken([&](std::optional<std::string> t) { token = t; });
  // The request's own callback and the token handler are separate paths, so both must have fired
  // before the comparison below.
  ASSERT_TRUE(RunUntil([&] { return token.has_value() && !tokens_.empty(); }));
  ASSERT_EQ(token->size(), 32u);
  EXPECT_EQ(tokens_, std::vector<std::string>{*token}) << "a fresh token is raised to the token handler";

  client_.Subscribe(phone::TopicPath("general"));
  ASSERT_TRUE(SendWhenSubscribed("/topics/general", "Cup night"));
  ASSERT_TRUE(RunUntil([&] { return !messages_.empty(); }));
  EXPECT_EQ(messages_[0].data.at("title"), "Cup night");
  EXPECT_EQ(messages_[0].data.at("body"), "b");
  EXPECT_EQ(messages_[0].to, "/topics/general");

  ASSERT_EQ(Send("/topics/general", "Second", "two"), 200);
  // At least two, not exactly two, so a duplicate fails the count below instead of running out the
  // wait.
  ASSERT_TRUE(RunUntil([&] { return messages_.size() >= 2; }));
  EXPECT_EQ(messages_[1].data.at("title"), "Second");
  // The condition never holds, so all 100 frames run, at least half a second in which a repeated
  // message would arrive.
  RunUntil([] { return false; }, 100);  // a few more polls
  EXPECT_EQ(messages_.size(), 2u) << "each message arrives once";
}

TEST_F(PushRoad, AServiceThatForgotTheDeviceGivesAFreshTokenAndTheTopicsAgain) {
  client_.Create("app");
  std::optional<std::string> first;
  client_.RequestToken([&](std::optional<std::string> t) { first = t; });
  ASSERT_TRUE(RunUntil([&] { return first.has_value(); }));
  ASSERT_TRUE(first && !first->empty());
  client_.Subscribe(phone::TopicPath("league-opened"));
  ASSERT_TRUE(SendWhenSubscribed("/topics/league-opened", "Before"));
  ASSERT_TRUE(RunUntil([&] { return messages_.size() == 1; }));

  server_.Restart();  // devices are held in memory: this one is unknown now
  // The test asks for no second token; running the loop alone has to bring it.
  ASSERT_TRUE(RunUntil([&] { return tokens_.size() == 2; }));
  EXPECT_NE(tokens_[1], *first);
  // Nothing here subscribes again, so a counted device means the client restored the topic itself.
  ASSERT_TRUE(SendWhenSubscribed("/topics/league-opened", "After"));
  ASSERT_TRUE(RunUntil([&] { return messages_.size() == 2; }));
  EXPECT_EQ(messages_[1].data.at("title"), "After");
}

TEST_F(PushRoad, WithoutAServiceOrAnAppIdTheCheckSaysSo) {
  struct Case {
    std::string url, appId;
    phone::DependencyStatus status;
  };
  const std::vector<Case> cases{{"", "app", phone::DependencyStatus::UnavailableMissing},
                                {"http://127.0.0.1:1/push", "", phone::DependencyStatus::UnavailableInvalid}};
  for (const Case& c : cases) {
    phone::HttpPushClient client(phone::PostTo(queue_), http_, [&] { return c.url; });
    client.Create(c.appId);
    std::optional<phone::DependencyStatus> status;
    client.CheckDependencies([&](phone::DependencyStatus s) { status = s; });
    // One drain with no Tick or Poll: the answer must already be queued when CheckDependencies
    // returns, otherwise status stays empty and the comparison fails.
    queue_.Drain();
    EXPECT_EQ(status, c.status) << c.url << " " << c.appId;
  }
}

}  // namespace
