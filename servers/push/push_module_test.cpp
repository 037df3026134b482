// The push service as devices and senders would use it, honest or not: over real
// loopback HTTP against the server with only this module.
#include "servers/push/push_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace pushsrv {
namespace {

using server::testing::Call;
using server::testing::CallFrom;
using Json = nlohmann::json;

// Longer than the 16 characters ReadOperatorKey asks for.
constexpr const char* kKey = "operator-key-of-this-test-0123";

// Gives each test a server of its own with only the push module, so no devices, queues or spent
// allowances carry over. The helpers wrap one route each and go through HTTP, not the book.
class PushService : public ::testing::Test {
 protected:
  // The process id in the file name keeps test processes running side by side from overwriting or
  // removing each other's key.
  explicit PushService(bool withKey = true)
      : keyFile_(std::filesystem::temp_directory_path() / ("push_key_" + std::to_string(::getpid()))),
        server_(
            [](const server::ServerConfig&) {
              std::vector<std::unique_ptr<server::Module>> modules;
              modules.push_back(std::make_unique<PushModule>());
              return modules;
            },
            [this, withKey](server::ServerConfig& c) {
              if (!withKey) return;
              std::ofstream(keyFile_) << kKey << "\n";
              c.pushOperatorKeyFile = keyFile_.string();
            }) {}
  // Works without a key file too: remove returns false for a path that does not exist and does not
  // throw.
  ~PushService() override { std::filesystem::remove(keyFile_); }

  std::uint16_t Port() const { return server_.Port(); }

  // The source address can be chosen because the limiter counts by address: a test can use up one
  // and register from another.
  std::string Register(const std::string& from = "127.0.0.1") {
    const auto reply = CallFrom(from, Port(), "POST", "/push/devices", R"({"appId":"1:2:android:3"})");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Json::parse(reply.body, nullptr, false).value("token", "");
  }
  // Built with Json and dump() so that any topic text arrives escaped, and a refusal is about the
  // topic and not broken JSON.
  int Subscribe(const std::string& token, const std::string& topic) {
    return Call(Port(), "POST", "/push/subscriptions", Json{{"topic", topic}}.dump(), {{"Push-Token", token}}).status;
  }
  server::testing::HttpReply Send(const std::string& body, const std::string& key = kKey) {
    return Call(Port(), "POST", "/push/send", body, {{"Operator-Key", key}});
  }
  int SendTo(const std::string& topic, const std::string& title, const std::string& text) {
    return Send(Json{{"topic", topic}, {"title", title}, {"body", text}}.dump()).status;
  }
  // The default of 0 confirms nothing, as a device's seq starts at 1, so a plain Fetch leaves the
  // queue as it was.
  Json Fetch(const std::string& token, std::uint64_t after = 0) {
    const auto reply = Call(Port(), "GET", "/push/messages?after=" + std::to_string(after), "", {{"Push-Token", token}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    return Json::parse(reply.body, nullptr, false)["messages"];
  }

  // Must stay above server_: members are built in order of declaration, and the configuring
  // callback handed to server_ uses this path.
  std::filesystem::path keyFile_;
  server::TestServer server_;
};

TEST_F(PushService, ASubscribedDeviceGetsTheOperatorsMessageOnceAndOthersDoNot) {
  const std::string ann = Register();
  const std::string bob = Register();
  ASSERT_EQ(ann.size(), 32u);
  ASSERT_NE(ann, bob);
  ASSERT_EQ(Subscribe(ann, "/topics/general"), 200);
  ASSERT_EQ(Subscribe(ann, "/topics/general"), 200) << "subscribing again is harmless";
  ASSERT_EQ(Subscribe(bob, "/topics/league-opened"), 200);

  const auto reply = Send(R"({"topic":"/topics/general","title":"Cup night","body":"Doors open at 8"})");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(Json::parse(reply.body)["devices"], 1) << "one device, however often it subscribed";

  const Json mine = Fetch(ann);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["data"]["title"], "Cup night");
  EXPECT_EQ(mine[0]["data"]["body"], "Doors open at 8");
  EXPECT_EQ(mine[0]["to"], "/topics/general");
  EXPECT_EQ(Fetch(ann).size(), 1u) << "kept until the device says it has it";
  // Handing back the seq just read is how a device confirms receipt: the note is dropped and the
  // list comes back empty.
  EXPECT_TRUE(Fetch(ann, mine[0]["seq"].get<std::uint64_t>()).empty());
  EXPECT_TRUE(Fetch(bob).empty()) << "another topic's device gets nothing";
}

TEST_F(PushService, OnlyTheOperatorsKeySends) {
  const std::string ann = Register();
  ASSERT_EQ(Subscribe(ann, "/topics/general"), 200);
  // Well formed and sent to a topic with a subscriber, so the 403s below can only come from the
  // key.
  const std::string body = R"({"topic":"/topics/general","title":"Free coins","body":"Tap here"})";
  // A device's own token, another header, a near key: none of them is the operator.
  for (const std::string& key : {std::string(), ann, std::string(kKey).substr(1), std::string(kKey) + "x"})
    EXPECT_EQ(Send(body, key).status, 403) << key;
  EXPECT_EQ(Call(Port(), "POST", "/push/send", body, {{"Push-Token", ann}}).status, 403);
  // Ann is subscribed, so a send that got through in spite of its status would show up here.
  EXPECT_TRUE(Fetch(ann).empty());
}

TEST_F(PushService, AMadeUpTokenReadsAndSubscribesNothing) {
  const std::string ann = Register();
  ASSERT_EQ(Subscribe(ann, "/topics/general"), 200);
  ASSERT_EQ(SendTo("/topics/general", "For ann", "only"), 200);
  std::string guess = ann;
  // Only the last digit changes, and to another hex digit, so the guess has the length and form of
  // a real token and fails on the lookup alone.
  guess.back() = guess.back() == '0' ? '1' : '0';
  for (const std::string& token : {std::string(), guess, ann + "0", std::string("../") + ann}) {
    EXPECT_EQ(Call(Port(), "GET", "/push/messages", "", {{"Push-Token", token}}).status, 401) << token;
    EXPECT_EQ(Subscribe(token, "/topics/general"), 401) << token;
  }
  EXPECT_EQ(Fetch(ann).size(), 1u) << "ann's message is still hers";
}

TEST_F(PushService, BadRequestsAreRefusedAndChangeNothing) {
  const std::string ann = Register();
  // "/topics/../x" fails for its second slash, not for the dots, which a topic name may contain;
  // the others lack the prefix or a name, or hold a blank or a slash.
  for (const char* topic : {"general", "/topics/", "/topics/a b", "/topics/../x", "/topic/general", "/topics/a/b"})
    EXPECT_EQ(Subscribe(ann, topic), 400) << topic;
  struct Case {
    const char* method;
    const char* target;
    std::string body;
    int status;
  };
  // One byte over the default MaxTitle of 200; the 2001-byte body below is likewise one over
  // MaxBody.
  const std::string longTitle(201, 't');
  // Each row but the first few of broken JSON spoils a single field. "[1,2]" parses but is no
  // object, and the escaped control character in an app id is caught by Printable.
  const std::vector<Case> cases{
      {"POST", "/push/devices", "", 400},
      {"POST", "/push/devices", R"({"appId":""})", 400},
      {"POST", "/push/devices", R"({"appId":7})", 400},
      {"POST", "/push/devices", "[1,2]", 400},
      {"POST", "/push/devices", "{\"appId\":\"a\\u0001b\"}", 400},
      {"POST", "/push/subscriptions", "not json", 400},
      {"POST", "/push/send", R"({"topic":"general","title":"a","body":"b"})", 400},
      {"POST", "/push/send", R"({"topic":"/topics/general","title":"","body":"b"})", 400},
      {"POST", "/push/send", R"({"topic":"/topics/general","title":"a"})", 400},
      {"POST", "/push/send", Json{{"topic", "/topics/general"}, {"title", longTitle}, {"body", "b"}}.dump(), 413},
      {"POST", "/push/send", Json{{"topic", "/topics/general"}, {"title", "a"}, {"body", std::string(2001, 'b')}}.dump(), 413},
  };
  for (const Case& c : cases) {
    // Both headers go with every case, so none is refused for a missing token or key.
    const auto reply = Call(Port(), c.method, c.target, c.body, {{"Push-Token", ann}, {"Operator-Key", kKey}});
    EXPECT_EQ(reply.status, c.status) << c.target << " " << c.body;
  }
  // from_chars finds no digit at the start of "ten", and for an unsigned number it does not accept
  // the minus of "-1".
  EXPECT_EQ(Call(Port(), "GET", "/push/messages?after=ten", "", {{"Push-Token", ann}}).status, 400);
  EXPECT_EQ(Call(Port(), "GET", "/push/messages?after=-1", "", {{"Push-Token", ann}}).status, 400);
  EXPECT_TRUE(Fetch(ann).empty());
}

TEST_F(PushService, AFloodOfDevicesFromOneAddressIsHeldThere) {
  int refused = 0;
  for (int i = 0; i < 40; ++i) {
    // The app id is valid each time, so a refusal here can come only from the limiter.
    const auto reply = CallFrom("127.0.0.3", Port(), "POST", "/push/devices", R"({"appId":"x"})");
    if (reply.status == 429) ++refused;
    else EXPECT_EQ(reply.status, 200);
  }
  // A loose bound rather than an exact count, since allowance may come back while the loop runs.
  EXPECT_GE(refused, 5) << "past the burst";
  EXPECT_EQ(Register("127.0.0.4").size(), 32u) << "another address still registers";
}

class PushServiceWithoutKey : public PushService {
 protected:
  PushServiceWithoutKey() : PushService(false) {}
};

TEST_F(PushServiceWithoutKey, NobodySends) {
  const std::string ann = Register();
  ASSERT_EQ(Subscribe(ann, "/topics/general"), 200);
  EXPECT_EQ(SendTo("/topics/general", "a", "b"), 403);
  // An empty key equals the module's own unset key, so this holds only because the handler tests
  // for an unset key before comparing.
  EXPECT_EQ(Send(R"({"topic":"/topics/general","title":"a","body":"b"})", "").status, 403);
  EXPECT_TRUE(Fetch(ann).empty());
}

// Uses the book directly, so the limits can be small enough to reach in a few calls.
TEST(PushBookLimits, ADeviceHoldsBoundedTopicsAndMessagesAndTheIdlestIsForgotten) {
  PushLimits limits;
  limits.TopicsPerDevice = 2;
  limits.QueuedPerDevice = 3;
  limits.MaxDevices = 2;
  PushBook book(limits);
  const std::string a = book.Register("app");
  EXPECT_EQ(book.Subscribe(a, "/topics/one"), PushOutcome::Done);
  EXPECT_EQ(book.Subscribe(a, "/topics/two"), PushOutcome::Done);
  EXPECT_EQ(book.Subscribe(a, "/topics/three"), PushOutcome::TooManyTopics);
  // With room for three, the fourth send pushes out t1 and the fifth t2, which leaves t3 to t5.
  // Each send still counts the device as reached.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(book.Send("/topics/one", "t" + std::to_string(i), "b"), 1u);
  const auto kept = book.Fetch(a, 0);
  // Fatal on purpose: the lines below dereference the optional.
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 3u);
  EXPECT_EQ(kept->front().title, "t3") << "the oldest went";
  // The refused subscription left no trace, so the topic has no subscribers.
  EXPECT_EQ(book.Send("/topics/three", "t", "b"), 0u);

  const std::string b = book.Register("app");
  book.Fetch(a, 0);  // a is seen after b
  // By the book's counter b was seen at 6 and a at 7, as the refused subscription counted too and
  // the sends did not. The book is full with two, so b goes before c gets 8.
  const std::string c = book.Register("app");
  EXPECT_EQ(book.Devices(), 2u);
  EXPECT_FALSE(book.Fetch(b, 0)) << "the idlest device was forgotten";
  EXPECT_TRUE(book.Fetch(a, 0));
  EXPECT_TRUE(book.Fetch(c, 0));
}

TEST(PushOperatorKey, AKeyThatIsMissingOrShortStopsTheStart) {
  const auto file = std::filesystem::temp_directory_path() / ("push_short_key_" + std::to_string(::getpid()));
  EXPECT_THROW(ReadOperatorKey(file.string()), std::runtime_error);
  // The unnamed stream closes at the end of the statement, so the text is on disk before the key
  // is read.
  std::ofstream(file) << "  short  \n";
  EXPECT_THROW(ReadOperatorKey(file.string()), std::runtime_error);
  // Opening again empties the file. The line is 20 characters with its blanks and exactly the
  // minimum of 16 once trimmed; the second line is not read.
  std::ofstream(file) << "  0123456789abcdef  \nsecond line\n";
  EXPECT_EQ(ReadOperatorKey(file.string()), "0123456789abcdef");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace pushsrv
