// The chat service in the real server on a loopback port, reached by the real
// client over WebSocket, and by a hostile client of its own protocol: history,
// the online lists, private messages to the addressee alone, a sender nobody can
// choose, status, and the limits per account and per address.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "platform/chat/chat_client.h"
#include "servers/chat/chat_module.h"
#include "tests/server_harness/local_tls.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "tests/fakes/poll_until.h"

namespace chattest {
namespace {

namespace proto = chat::proto;

// Tokens "t-<name>" belong to <name>, whose player id is the name's first seven
// bytes read as one number (each test name has its own).
class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (token.substr(0, 2) != "t-" || token.size() < 3) return std::nullopt;
    const std::string name(token.substr(2));
    int64_t id = 0;
    for (size_t i = 0; i < name.size() && i < 7; ++i) id = id * 256 + static_cast<unsigned char>(name[i]);
    return server::Identity{id, name};
  }
};

class WithTokens : public server::Module {
 public:
  std::string_view Name() const override { return "tokens"; }
  void Register(server::ModuleContext& c) override { c.SetIdentities(std::make_shared<Tokens>()); }
};

// What a player's client heard, in order.
struct Heard : chat::ChatListener {
  struct Line {
    std::string channel, sender, text;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;     // public, in arrival order
  std::vector<Line> privates;  // channel = the conversation
  std::map<std::string, int32_t> status;
  std::vector<std::pair<uint8_t, int16_t>> failed;
  std::vector<std::string> joined;  // "channel:user"
  std::vector<std::string> left;    // "channel:user"
  std::vector<std::pair<std::string, int32_t>> statusLog;  // every status told, in order
  int subscribed = 0;
  void OnGetMessages(const std::string& ch, const std::vector<std::string>& s, const std::vector<std::string>& m) override {
    for (size_t i = 0; i < m.size(); ++i) lines.push_back({ch, s[i], m[i]});
  }
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& ch) override {
    privates.push_back({ch, sender, message});
  }
  void OnStatusUpdate(const std::string& user, int32_t s, bool, const std::string&) override {
    status[user] = s;
    statusLog.push_back({user, s});
  }
  void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>& ok) override {
    for (bool b : ok) subscribed += b ? 1 : 0;
  }
  void OnUserSubscribed(const std::string& ch, const std::string& user) override { joined.push_back(ch + ":" + user); }
  void OnUserUnsubscribed(const std::string& ch, const std::string& user) override { left.push_back(ch + ":" + user); }
  void OnRequestFailed(uint8_t request, int16_t code, const std::string&) override { failed.push_back({request, code}); }
  std::vector<std::string> refused;  // "target:text"
  void OnPrivateRefused(const std::string& target, const std::string& text, int16_t, const std::string&) override {
    refused.push_back(target + ":" + text);
  }
};

struct Player {
  Heard heard;
  std::unique_ptr<chat::ChatClient> client;
};

class ChatSockets : public ::testing::Test {
 protected:
  explicit ChatSockets(chatsrv::Limits limits = {}, std::function<void(server::ServerConfig&)> adjust = {})
      : server_([limits](const server::ServerConfig&) {
          std::vector<std::unique_ptr<server::Module>> m;
          m.push_back(std::make_unique<WithTokens>());
          m.push_back(std::make_unique<chatsrv::ChatModule>(limits));
          return m;
        }, std::move(adjust)) {}

  Player& Connect(const std::string& name) {
    Player& p = players_[name];
    p.client = std::make_unique<chat::ChatClient>(p.heard);
    chat::ConnectSettings s;
    s.Server = endpoint_;
    s.Server.Port = server_.Port();
    s.Token = "t-" + name;
    EXPECT_TRUE(p.client->Connect(s));
    EXPECT_TRUE(Until([&] { return p.client->CanChat(); })) << name;
    return p;
  }
  void Subscribe(const std::string& name, const std::string& channel, int32_t history) {
    Player& p = players_[name];
    const int before = p.heard.subscribed;
    ASSERT_TRUE(p.client->Subscribe({channel}, 0, history));
    ASSERT_TRUE(Until([&] { return p.heard.subscribed > before; })) << name << " " << channel;
  }
  template <class F>
  bool Until(F&& done) {
    return fakes::PollUntil([&] { for (auto& [n, p] : players_) if (p.client) p.client->Service(); }, done, std::chrono::seconds(5));
  }
  Player& operator[](const std::string& name) { return players_[name]; }

  server::TestServer server_;
  rooms::Endpoint endpoint_{"127.0.0.1", 0, "/chat", false, ""};
  std::map<std::string, Player> players_;
};

TEST_F(ChatSockets, ALateSubscriberGetsTheAskedHistoryThenTheNewMessagesInOrder) {
  Connect("ann");
  Subscribe("ann", "Global", -1);
  for (const char* text : {"one", "two", "three", "four"}) ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", text));
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.lines.size() == 4; }));

  Connect("bob");
  Subscribe("bob", "Global", 3);
  ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", "five"));
  ASSERT_TRUE(Until([&] { return players_["bob"].heard.lines.size() == 4; }));
  const std::vector<Heard::Line> want{{"Global", "ann", "two"}, {"Global", "ann", "three"}, {"Global", "ann", "four"}, {"Global", "ann", "five"}};
  EXPECT_EQ(players_["bob"].heard.lines, want);
  // The online list: bob saw ann on subscribing, ann heard of bob.
  EXPECT_EQ(players_["bob"].client->TryGetChannel("Global")->Subscribers, (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(players_["ann"].heard.joined, (std::vector<std::string>{"Global:bob"}));
}

TEST_F(ChatSockets, APrivateMessageReachesOnlyItsAddresseeAndEchoesToItsSender) {
  for (const char* n : {"ann", "bob", "cat"}) {
    Connect(n);
    Subscribe(n, "Global", 0);
  }
  const std::string secret = R"({"type":3,"content":"{\"secret\":\"room-secret\"}"})";
  ASSERT_TRUE(players_["ann"].client->SendPrivateMessage("bob", secret));
  // A public line after it: once cat has it, cat would have had the private one before.
  ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", "after"));
  ASSERT_TRUE(Until([&] { return players_["cat"].heard.lines.size() == 1 && players_["bob"].heard.privates.size() == 1 &&
                                 players_["ann"].heard.privates.size() == 1; }));
  EXPECT_TRUE(players_["cat"].heard.privates.empty());
  EXPECT_EQ(players_["bob"].heard.privates[0], (Heard::Line{"ann", "ann", secret}));
  EXPECT_EQ(players_["ann"].heard.privates[0], (Heard::Line{"bob", "ann", secret}));  // filed under the other player
}

TEST_F(ChatSockets, APrivateMessageToAPlayerNotOnlineIsRefusedWithoutAnEcho) {
  Connect("ann");
  ASSERT_TRUE(players_["ann"].client->SendPrivateMessage("nobody", "hi"));
  ASSERT_TRUE(Until([&] { return !players_["ann"].heard.failed.empty(); }));
  EXPECT_EQ(players_["ann"].heard.failed[0], (std::pair<uint8_t, int16_t>{proto::SendPrivate::kType, proto::codes::kNoSuchUser}));
  EXPECT_TRUE(players_["ann"].heard.privates.empty());
}

// Among delivered ones, each refused private message is told with its own addressee and
// text, whichever of them the service turned away.
TEST_F(ChatSockets, EachRefusedPrivateMessageIsToldWithItsAddresseeAndText) {
  Connect("ann");
  Connect("bob");
  struct Sent {
    const char* to;
    const char* text;
  };
  const Sent sent[] = {{"nobody", "one"}, {"bob", "two"}, {"bob", "three"}, {"ghost", "four"}, {"bob", "five"}, {"nobody", "six"}};
  for (const Sent& m : sent) ASSERT_TRUE(players_["ann"].client->SendPrivateMessage(m.to, m.text)) << m.text;
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.failed.size() == 3 && players_["bob"].heard.privates.size() == 3; }));
  EXPECT_EQ(players_["ann"].heard.refused, (std::vector<std::string>{"nobody:one", "ghost:four", "nobody:six"}));
}

TEST_F(ChatSockets, WatchedPlayersStatusFollowsTheirConnections) {
  Connect("ann");
  ASSERT_TRUE(players_["ann"].client->AddFriends({"bob"}));
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.status.count("bob"); }));
  EXPECT_EQ(players_["ann"].heard.status["bob"], proto::kOffline);
  Connect("bob");
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.status["bob"] == proto::kOnline; }));
  players_["bob"].client->SetOnlineStatus(proto::kPlaying);
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.status["bob"] == proto::kPlaying; }));
  players_["bob"].client->Disconnect();
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.status["bob"] == proto::kOffline; }));
}

// ann's client shows whatever reaches it: only the service keeps mallory out.
TEST_F(ChatSockets, ABlockedPlayersMessagesNeverReachTheBlocker) {
  Connect("mallory");
  Subscribe("mallory", "Global", 0);
  ASSERT_TRUE(players_["mallory"].client->PublishMessage("Global", "old spam"));
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.lines.size() == 1; }));
  Connect("ann");
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"mallory"}, true));
  Subscribe("ann", "Global", -1);
  Connect("bob");
  Subscribe("bob", "Global", -1);
  ASSERT_TRUE(Until([&] { return players_["bob"].heard.lines.size() == 1; }));

  ASSERT_TRUE(players_["mallory"].client->PublishMessage("Global", "spam"));
  ASSERT_TRUE(players_["mallory"].client->SendPrivateMessage("ann", R"({"type":8,"content":"{}"})"));
  ASSERT_TRUE(Until([&] { return !players_["mallory"].heard.failed.empty() && players_["bob"].heard.lines.size() == 2; }));
  EXPECT_EQ(players_["mallory"].heard.failed[0], (std::pair<uint8_t, int16_t>{proto::SendPrivate::kType, proto::codes::kNoSuchUser}));
  EXPECT_TRUE(players_["mallory"].heard.privates.empty()) << "no echo of a message that went nowhere";
  // A line after mallory's: once ann has it, she would have had mallory's before.
  ASSERT_TRUE(players_["bob"].client->PublishMessage("Global", "hi ann"));
  ASSERT_TRUE(Until([&] { return !players_["ann"].heard.lines.empty(); }));
  EXPECT_EQ(players_["ann"].heard.lines, (std::vector<Heard::Line>{{"Global", "bob", "hi ann"}}));
  EXPECT_TRUE(players_["ann"].heard.privates.empty());

  // Let through again, mallory reaches ann.
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"mallory"}, false));
  // The service takes one connection's requests in order: once ann hears her own line,
  // it has let mallory through (her message must not race ann's request).
  ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", "ok"));
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.lines.size() == 2; }));
  ASSERT_TRUE(players_["mallory"].client->SendPrivateMessage("ann", "sorry"));
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.privates.size() == 1; }));
  EXPECT_EQ(players_["ann"].heard.privates[0], (Heard::Line{"mallory", "mallory", "sorry"}));
}

// A blocker is not there for the player he blocks: bob's lists lose ann when she blocks
// him, whichever comes first, and get her back when she lets him through; carla's keep her.
TEST_F(ChatSockets, ABlockerIsNotOnTheBlockedPlayersListsUntilSheLetsHimThrough) {
  const auto subscribers = [&](const std::string& who) { return players_[who].client->TryGetChannel("Global")->Subscribers; };
  const auto has = [&](const std::string& who, const std::string& name) {
    const auto s = subscribers(who);
    return std::count(s.begin(), s.end(), name);
  };
  for (const char* n : {"ann", "bob", "carla"}) {
    Connect(n);
    Subscribe(n, "Global", 0);
  }
  ASSERT_TRUE(Until([&] { return has("bob", "ann") == 1 && has("carla", "ann") == 1; }));
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"bob"}, true));
  ASSERT_TRUE(Until([&] { return has("bob", "ann") == 0; }));
  EXPECT_EQ(subscribers("bob"), (std::vector<std::string>{"bob", "carla"}));
  EXPECT_EQ(has("carla", "ann"), 1) << "only the blocked player loses her";

  // ann subscribes to another channel after blocking: bob is not told of her there.
  Subscribe("bob", "KE", 0);
  Subscribe("ann", "KE", 0);
  Subscribe("carla", "KE", 0);
  // carla came after ann: once bob hears of her, he would have heard of ann before.
  const auto ke = [&] { return players_["bob"].client->TryGetChannel("KE")->Subscribers; };
  ASSERT_TRUE(Until([&] { return ke().size() == 2; }));
  EXPECT_EQ(ke(), (std::vector<std::string>{"bob", "carla"}));
  EXPECT_EQ(players_["carla"].client->TryGetChannel("KE")->Subscribers, (std::vector<std::string>{"ann", "bob", "carla"}));

  // Let through again: ann is back on both of bob's lists, once.
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"bob"}, false));
  ASSERT_TRUE(Until([&] { return has("bob", "ann") == 1 && ke().size() == 3; }));
  // ann's own line comes after her let-through on her connection: bob has heard of her once.
  ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", "hello bob"));
  ASSERT_TRUE(Until([&] { return !players_["bob"].heard.lines.empty(); }));
  EXPECT_EQ(has("bob", "ann"), 1);
  EXPECT_EQ(std::count(players_["bob"].heard.joined.begin(), players_["bob"].heard.joined.end(), "Global:ann"), 1);
}

TEST_F(ChatSockets, ABlockListIsTheAccountsAcrossItsConnectionsAndGoesWithTheLast) {
  Connect("ann");
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"mallory"}, true));
  // ann's second phone: the list is the account's, not the connection's.
  Player& phone = players_["ann2"];
  phone.client = std::make_unique<chat::ChatClient>(phone.heard);
  chat::ConnectSettings s;
  s.Server.Port = server_.Port();
  s.Token = "t-ann";
  ASSERT_TRUE(phone.client->Connect(s));
  // carla watches ann as she is; mallory, once the block holds, sees her offline.
  for (const char* n : {"mallory", "carla"}) {
    Connect(n);
    ASSERT_TRUE(players_[n].client->AddFriends({"ann"}));
  }
  ASSERT_TRUE(Until([&] {
    return phone.client->CanChat() && players_["carla"].heard.status["ann"] == proto::kOnline &&
           players_["mallory"].heard.status.count("ann") && players_["mallory"].heard.status["ann"] == proto::kOffline;
  }));
  ASSERT_TRUE(players_["mallory"].client->SendPrivateMessage("ann", "hi"));
  ASSERT_TRUE(Until([&] { return !players_["mallory"].heard.failed.empty(); }));
  EXPECT_TRUE(phone.heard.privates.empty());
  // Both of ann's connections gone, a new one starts with no list until the game sends it.
  players_["ann"].client->Disconnect();
  phone.client->Disconnect();
  ASSERT_TRUE(Until([&] { return players_["carla"].heard.status["ann"] == proto::kOffline; }));
  players_.erase("ann");
  Connect("ann");
  ASSERT_TRUE(Until([&] { return players_["ann"].client->CanChat(); }));
  ASSERT_TRUE(players_["mallory"].client->SendPrivateMessage("ann", "hi again"));
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.privates.size() == 1; }));
}

// ---- a hostile client, writing the protocol by hand ----

std::string Bytes(const proto::Message& m) {
  const std::vector<uint8_t> b = proto::Encode(m);
  return {b.begin(), b.end()};
}

std::optional<proto::Message> Next(server::testing::WebSocketClient& ws) {
  const auto m = ws.Receive();
  if (!m) return std::nullopt;
  auto d = proto::Decode({reinterpret_cast<const uint8_t*>(m->data.data()), m->data.size()});
  return d.Value;
}

TEST_F(ChatSockets, HostileClientsAreRefusedAndNobodyHearsThem) {
  Connect("bob");
  Subscribe("bob", "Global", 0);
  const struct {
    const char* what;
    std::vector<std::string> sent;
    int16_t code;
  } cases[] = {
      {"no hello", {Bytes(proto::Publish{"Global", "spam"})}, proto::codes::kBadToken},
      {"a token of nobody", {Bytes(proto::Hello{"forged", "", "1.0", 2})}, proto::codes::kBadToken},
      {"a private message with a sender of its choosing",
       {Bytes(proto::Hello{"t-mallory", "", "1.0", 2}), Bytes(proto::PrivateMessage{"ann", 3000, "bob", "I am ann"})},
       proto::codes::kBadMessage},
      {"a second hello as another player", {Bytes(proto::Hello{"t-mallory", "", "1.0", 2}), Bytes(proto::Hello{"t-ann", "", "1.0", 2})},
       proto::codes::kBadMessage},
      {"bytes that are no message", {Bytes(proto::Hello{"t-mallory", "", "1.0", 2}), std::string("\x01\x04\xff\xff", 4)},
       proto::codes::kBadMessage},
  };
  for (const auto& c : cases) {
    server::testing::WebSocketClient ws(server_.Port(), "/chat");
    ASSERT_TRUE(ws.Connected()) << c.what;
    for (const std::string& m : c.sent) ws.Send(m, true);
    std::optional<proto::Message> m;
    while ((m = Next(ws)) && !std::holds_alternative<proto::Refused>(*m)) {}
    ASSERT_TRUE(m) << c.what;
    EXPECT_EQ(std::get<proto::Refused>(*m).Code, c.code) << c.what;
    EXPECT_FALSE(ws.Receive(std::chrono::milliseconds(2000))) << c.what << ": the connection stays open";
  }
  // bob heard nothing from any of them; his own chat still works.
  ASSERT_TRUE(players_["bob"].client->PublishMessage("Global", "still here"));
  ASSERT_TRUE(Until([&] { return !players_["bob"].heard.lines.empty(); }));
  EXPECT_EQ(players_["bob"].heard.lines, (std::vector<Heard::Line>{{"Global", "bob", "still here"}}));
  EXPECT_TRUE(players_["bob"].heard.privates.empty());
}

// mallory's client asks the status call about ann directly, however the game would:
// once ann blocks him, the service tells him only that she is offline.
TEST_F(ChatSockets, ABlockerIsOfflineForTheBlockedPlayersStatusCalls) {
  for (const char* n : {"ann", "mallory", "carla"}) Connect(n);
  for (const char* n : {"mallory", "carla"}) ASSERT_TRUE(players_[n].client->AddFriends({"ann"}));
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.status["ann"] == proto::kOnline && players_["carla"].heard.status["ann"] == proto::kOnline; }));

  ASSERT_TRUE(players_["ann"].client->BlockUsers({"mallory"}, true));
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.status["ann"] == proto::kOffline; }));
  ASSERT_TRUE(players_["ann"].client->SetOnlineStatus(proto::kPlaying, "in a match"));
  ASSERT_TRUE(Until([&] { return players_["carla"].heard.status["ann"] == proto::kPlaying; }));
  EXPECT_EQ(players_["carla"].heard.statusLog.size(), 2u) << "carla's view does not change with ann's block";

  // Every way mallory can ask gets "offline": watching again, a second phone, a
  // connection of his own that speaks the protocol by hand.
  const size_t told = players_["mallory"].heard.statusLog.size();
  ASSERT_TRUE(players_["mallory"].client->AddFriends({"ann"}));
  Player& phone = players_["mallory2"];
  phone.client = std::make_unique<chat::ChatClient>(phone.heard);
  chat::ConnectSettings s;
  s.Server.Port = server_.Port();
  s.Token = "t-mallory";
  ASSERT_TRUE(phone.client->Connect(s));
  ASSERT_TRUE(Until([&] { return phone.client->CanChat(); }));
  ASSERT_TRUE(phone.client->AddFriends({"ann"}));
  server::testing::WebSocketClient ws(server_.Port(), "/chat");
  ws.Send(Bytes(proto::Hello{"t-mallory", "", "1.0", 2}), true);
  ws.Send(Bytes(proto::WatchUsers{{"ann"}}), true);
  std::optional<proto::Message> m;
  while ((m = Next(ws)) && !std::holds_alternative<proto::StatusUpdate>(*m)) {}
  ASSERT_TRUE(m);
  const auto& raw = std::get<proto::StatusUpdate>(*m);
  EXPECT_EQ(raw.User, "ann");
  EXPECT_EQ(raw.Status, proto::kOffline);
  EXPECT_EQ(raw.Message, "") << "nor her status text";
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.statusLog.size() > told && phone.heard.status.count("ann"); }));
  EXPECT_EQ(players_["mallory"].heard.status["ann"], proto::kOffline);
  EXPECT_EQ(phone.heard.status["ann"], proto::kOffline);
  for (size_t i = 1; i < players_["mallory"].heard.statusLog.size(); ++i)
    EXPECT_EQ(players_["mallory"].heard.statusLog[i].second, proto::kOffline) << "told #" << i;

  // Let through again, mallory sees her as she is.
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"mallory"}, false));
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.status["ann"] == proto::kPlaying && phone.heard.status["ann"] == proto::kPlaying; }));
}

// ann comes in invisible, blocks mallory, then shows herself: carla, who watches her,
// sees her come online; mallory, whom she blocks, never once does.
TEST_F(ChatSockets, AnInvisibleConnectionIsOfflineToEveryWatcherUntilItShowsItself) {
  for (const char* n : {"mallory", "carla"}) {
    Connect(n);
    ASSERT_TRUE(players_[n].client->AddFriends({"ann"}));
  }
  Player& ann = players_["ann"];
  ann.client = std::make_unique<chat::ChatClient>(ann.heard);
  chat::ConnectSettings s;
  s.Server.Port = server_.Port();
  s.Token = "t-ann";
  s.Status = proto::kInvisible;
  ASSERT_TRUE(ann.client->Connect(s));
  ASSERT_TRUE(Until([&] { return ann.client->CanChat(); }));
  ASSERT_TRUE(ann.client->BlockUsers({"mallory"}, true));
  ASSERT_TRUE(ann.client->SetOnlineStatus(proto::kOnline));
  ASSERT_TRUE(Until([&] { return players_["carla"].heard.status["ann"] == proto::kOnline; }));
  // mallory is told at his watch, at ann's hello, at her block and at her status.
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.statusLog.size() == 4; }));
  for (const auto& [user, status] : players_["mallory"].heard.statusLog) EXPECT_EQ(status, proto::kOffline);
  ASSERT_TRUE(ann.client->SetOnlineStatus(proto::kInvisible));
  ASSERT_TRUE(Until([&] { return players_["carla"].heard.status["ann"] == proto::kOffline; })) << "invisible again";
}

chatsrv::Limits Tight() {
  chatsrv::Limits l;
  l.MessageBurst = 3;
  l.MessagesPerSecond = 0.001;  // nothing refills within the test
  l.StrangerPrivateBurst = 2;
  l.StrangerPrivatesPerMinute = 0.001;
  l.MaxChannelsPerConnection = 2;
  l.HistoryBytes = 40;
  l.ConnectionsPerAccount = 2;
  l.ConnectionsPerAddress = 6;
  l.MaxBlocked = 2;
  l.BlockChangeBurst = 3;
  l.BlockChangesPerMinute = 0.001;
  l.AddressBlockChangeBurst = 5;
  l.AddressBlockChangesPerMinute = 0.001;
  return l;
}

class ChatLimits : public ChatSockets {
 protected:
  ChatLimits() : ChatSockets(Tight()) {}
};

TEST_F(ChatLimits, AFloodingAccountIsHeldBackWhileTheOthersChatOn) {
  Connect("mallory");
  Connect("ann");
  Subscribe("mallory", "Global", 0);
  Subscribe("ann", "Global", 0);
  for (int i = 0; i < 10; ++i) players_["mallory"].client->PublishMessage("Global", "flood");
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.failed.size() == 7; }));
  ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", "hello"));
  ASSERT_TRUE(Until([&] { return !players_["ann"].heard.lines.empty() && players_["ann"].heard.lines.back().text == "hello"; }));
  EXPECT_EQ(players_["ann"].heard.lines.size(), 4u);  // three of the flood, then ann's own
  for (const auto& f : players_["mallory"].heard.failed) EXPECT_EQ(f.second, proto::codes::kRateLimited);
}

TEST_F(ChatLimits, PrivateMessagesToStrangersAreBoundedButAnswersAreFree) {
  for (const char* n : {"mallory", "ann", "bob", "cat"}) Connect(n);
  for (const char* n : {"ann", "bob", "cat"}) players_["mallory"].client->SendPrivateMessage(n, "buy coins");
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.privates.size() == 2 && players_["mallory"].heard.failed.size() == 1; }));
  EXPECT_EQ(players_["mallory"].heard.failed[0].second, proto::codes::kStrangerLimit);
  EXPECT_TRUE(players_["cat"].heard.privates.empty());
  // ann answers mallory, who wrote first: that is no stranger's message for ann.
  for (int i = 0; i < 3; ++i) players_["ann"].client->SendPrivateMessage("mallory", "no thanks");
  ASSERT_TRUE(Until([&] { return players_["mallory"].heard.privates.size() == 5; }));
  EXPECT_TRUE(players_["ann"].heard.failed.empty());
}

TEST_F(ChatLimits, ABlockListIsBounded) {
  Connect("ann");
  ASSERT_TRUE(players_["ann"].client->BlockUsers({"bob", "cat", "dan"}, true));
  ASSERT_TRUE(Until([&] { return !players_["ann"].heard.failed.empty(); }));
  EXPECT_EQ(players_["ann"].heard.failed[0], (std::pair<uint8_t, int16_t>{proto::BlockUsers::kType, proto::codes::kTooManyBlocked}));
}

// mallory toggles his block of ann as fast as he can: each change would tell ann's
// lists, so past the account's burst the service refuses them and ann hears no more;
// a second account from his address gets only what the address has left.
TEST_F(ChatLimits, BlockTogglingIsHeldBackPerAccountAndPerAddress) {
  for (const char* n : {"ann", "mallory", "mal2", "bob"}) {
    Connect(n);
    Subscribe(n, "Global", 0);
  }
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.joined.size() == 3; }));
  const struct {
    const char* who;
    int requests, refused;
  } cases[] = {{"mallory", 10, 7}, {"mal2", 4, 2}};  // 3 of the account's, then the address's last 2
  for (const auto& c : cases) {
    for (int i = 0; i < c.requests; ++i) players_[c.who].client->BlockUsers({"ann"}, i % 2 == 0);
    ASSERT_TRUE(Until([&] { return static_cast<int>(players_[c.who].heard.failed.size()) == c.refused; })) << c.who;
    for (const auto& f : players_[c.who].heard.failed)
      EXPECT_EQ(f, (std::pair<uint8_t, int16_t>{proto::BlockUsers::kType, proto::codes::kRateLimited})) << c.who;
  }
  // ann still chats; once she hears bob's line she has heard every change she will.
  ASSERT_TRUE(players_["bob"].client->PublishMessage("Global", "hi"));
  ASSERT_TRUE(Until([&] { return !players_["ann"].heard.lines.empty(); }));
  // mallory's three let through: block, unblock, block (he is off ann's list); mal2's two.
  const auto count = [&](const std::vector<std::string>& v, const std::string& s) { return std::count(v.begin(), v.end(), s); };
  EXPECT_EQ(count(players_["ann"].heard.left, "Global:mallory"), 2);
  EXPECT_EQ(count(players_["ann"].heard.joined, "Global:mallory"), 2);  // his subscribing, then one unblock
  EXPECT_EQ(count(players_["ann"].heard.left, "Global:mal2"), 1);
  EXPECT_EQ(count(players_["ann"].heard.joined, "Global:mal2"), 2);
  EXPECT_TRUE(players_["ann"].heard.failed.empty());
  // The last change that went through holds: mallory keeps ann blocked, mal2 does not.
  EXPECT_EQ(players_["ann"].client->TryGetChannel("Global")->Subscribers, (std::vector<std::string>{"ann", "bob", "mal2"}));
}

TEST_F(ChatLimits, ChannelsAndHistoryAreBounded) {
  Connect("ann");
  Subscribe("ann", "a", 0);
  Subscribe("ann", "b", 0);
  ASSERT_TRUE(players_["ann"].client->Subscribe({"c"}));
  ASSERT_TRUE(Until([&] { return !players_["ann"].heard.failed.empty(); }));
  EXPECT_EQ(players_["ann"].heard.failed[0].second, proto::codes::kTooManyChannels);
  // 40 bytes of history hold two 20-byte messages ("ann" and 17): the third drops the first.
  for (const char* t : {"first-message-abc", "second-message-ab", "third-message-abc"}) players_["ann"].client->PublishMessage("a", t);
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.lines.size() == 3; }));
  Connect("bob");
  Subscribe("bob", "a", -1);
  ASSERT_TRUE(Until([&] { return players_["bob"].heard.lines.size() == 2; }));
  EXPECT_EQ(players_["bob"].heard.lines.front().text, "second-message-ab");
}

TEST_F(ChatLimits, ConnectionsAreBoundedPerAccountAndPerAddress) {
  // Two per account, six per address: cat's third and the seventh from this address are refused.
  const struct {
    const char* token;
    bool refused;
  } cases[] = {{"t-cat", false}, {"t-cat", false}, {"t-cat", true}, {"t-dan", false},
               {"t-eve", false}, {"t-fay", false}, {"t-fay", false}, {"t-gus", true}};
  std::vector<std::unique_ptr<server::testing::WebSocketClient>> open;
  for (const auto& c : cases) {
    auto ws = std::make_unique<server::testing::WebSocketClient>(server_.Port(), "/chat");
    ws->Send(Bytes(proto::Hello{c.token, "", "1.0", 2}), true);
    const auto m = Next(*ws);
    ASSERT_TRUE(m) << c.token;
    EXPECT_EQ(std::holds_alternative<proto::Refused>(*m), c.refused) << c.token << " #" << open.size();
    open.push_back(std::move(ws));
  }
}


// The same service behind TLS, with a certificate of a local authority made for the test.
class ChatSocketsOverTls : public ChatSockets {
 protected:
  static void SetUpTestSuite() { tls_.Make("df_chat_certs"); }
  static void TearDownTestSuite() { tls_.Remove(); }
  ChatSocketsOverTls() : ChatSockets({}, tls_.Serve()) { tls_.Trust(endpoint_); }

  static inline server::LocalTls tls_;
};

TEST_F(ChatSocketsOverTls, PlayersChatPrivatelyAndAClientThatCannotVerifyTheServerIsRefused) {
  ASSERT_TRUE(server_.BaseUrl().starts_with("https://"));
  Connect("ann");
  Connect("bob");
  Subscribe("ann", "Global", 0);
  Subscribe("bob", "Global", 0);
  ASSERT_TRUE(players_["ann"].client->PublishMessage("Global", "hello"));
  ASSERT_TRUE(players_["ann"].client->SendPrivateMessage("bob", "psst"));
  ASSERT_TRUE(Until([&] { return !players_["bob"].heard.lines.empty() && !players_["bob"].heard.privates.empty(); }));
  EXPECT_EQ(players_["bob"].heard.lines[0], (Heard::Line{"Global", "ann", "hello"}));
  EXPECT_EQ(players_["bob"].heard.privates[0].text, "psst");

  // Trusting only the system's authorities, or speaking plain WebSocket to the TLS port, gets nowhere.
  for (const rooms::Endpoint& e : server::LocalTls::Untrusting(endpoint_)) {
    Heard heard;
    chat::ChatClient stranger(heard);
    chat::ConnectSettings s;
    s.Server = e;
    s.Server.Port = server_.Port();
    s.Token = "t-eve";
    stranger.Connect(s);
    ASSERT_TRUE(fakes::PollUntil([&] { stranger.Service(); }, [&] { return stranger.State() == chat::ChatState::Disconnected; },
                                 std::chrono::seconds(5)))
        << e.Tls;
    EXPECT_FALSE(stranger.CanChat());
  }
  ASSERT_TRUE(players_["bob"].client->PublishMessage("Global", "still here"));
  ASSERT_TRUE(Until([&] { return players_["ann"].heard.lines.size() == 2; }));
  EXPECT_EQ(players_["ann"].heard.lines[1].text, "still here");
}

}  // namespace
}  // namespace chattest
