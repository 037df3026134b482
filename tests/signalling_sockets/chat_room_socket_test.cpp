// The global chat room in the real server on a loopback port: three players in the
// game's own room client see each other online, talk with the history a newcomer
// is handed, and exchange private records no one else gets; a hostile client of
// the relay's own protocol cannot speak as another player, claim the room or
// drown the others.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "client/chat/rtc_chat_room.h"
#include "platform/rtc_protocol/signal_messages.h"
#include "servers/signalling/signalling_module.h"
#include "tests/fakes/poll_until.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "tests/signalling_support/hand_written_client.h"

namespace signaltest {
namespace {

namespace proto = rtc::proto;
using Json = nlohmann::json;

// One player's room client and what its callbacks recorded. The lists only grow during a test, so
// the tests wait on their sizes and compare the last entries.
struct Player {
  std::unique_ptr<RtcChatRoom> room;
  std::vector<std::string> shown, privates;
  // Sorted, so a comparison does not depend on the order in which players came online.
  std::vector<std::string> Online() const {
    std::vector<std::string> out;
    for (const auto& p : room->OnlinePlayers()) out.push_back(p.username);
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Builds a relay message to the host connection by hand, with a JSON record as its payload. The
// sender is whatever the caller claims and fromServer is set to true, so a test can check that the
// relay puts the verified name in place of the claimed one.
std::string Envelope(const std::string& sender, const std::string& type, const std::string& data, const std::string& target = "") {
  return Bytes(proto::Send{proto::kHostConnection, true,
                           [&] {
                             const std::string m = Json{{"sender", sender}, {"type", type}, {"data", data}, {"target", target},
                                                        {"fromServer", true}}
                                                       .dump();
                             return std::vector<uint8_t>(m.begin(), m.end());
                           }()});
}

// A hand-written client in the global room; every payload it gets is kept as text.
struct Intruder {
  // The constructor sends the hello and the join without reading an answer; a test waits for
  // NewConnection through Until before it relies on being in the room.
  server::testing::WebSocketClient ws;
  std::vector<std::string> heard;
  explicit Intruder(uint16_t port) : ws(port, "/chatapp") {
    ws.Send(Bytes(proto::Hello{"t-mallory"}), true);
    ws.Send(Bytes(proto::ConnectTo{"Global"}), true);
  }
  // Messages until one of type T, keeping the payloads heard on the way.
  template <class T>
  std::optional<T> Until() {
    // Messages of other types are consumed and dropped, apart from payloads, which go to `heard`.
    // A payload is stored before the type check, so it is kept even when T is Received itself. The
    // result is empty once Next has nothing more to give.
    std::optional<proto::Message> m;
    while ((m = Next(ws))) {
      if (const auto* r = std::get_if<proto::Received>(&*m)) heard.emplace_back(r->Bytes.begin(), r->Bytes.end());
      if (const T* x = std::get_if<T>(&*m)) return *x;
    }
    return std::nullopt;
  }
  // Reads on until a wait of 300 ms brings no message, so that `heard` holds what was still on its
  // way.
  void Drain() {
    std::optional<proto::Message> m;
    while ((m = Next(ws, std::chrono::milliseconds(300))))
      if (const auto* r = std::get_if<proto::Received>(&*m)) heard.emplace_back(r->Bytes.begin(), r->Bytes.end());
  }
};

class ChatRooms : public ::testing::Test {
 protected:
  // The server gets two modules: one for the test's tokens and the signalling relay with its
  // default limits.
  ChatRooms()
      : server_([](const server::ServerConfig&) {
          std::vector<std::unique_ptr<server::Module>> m;
          m.push_back(std::make_unique<WithTokens>());
          m.push_back(std::make_unique<signalsrv::SignallingModule>(signalsrv::Limits{}));
          return m;
        }) {}

  // Names of different lengths are different accounts.
  Player& Make(const std::string& name) {
    // A std::map keeps its elements in place when others are added, so the reference returned here
    // and the one captured by the callbacks stay valid as more players are made.
    Player& p = players_[name];
    rtc::NetworkSettings s;
    s.Signalling.Port = server_.Port();
    s.Token = "t-" + name;
    RtcChatRoom::Setting global;
    global.RoomName = RtcChatRoom::kGlobalRoom;
    p.room = std::make_unique<RtcChatRoom>(rtc::MakeRelayNetworkFactory(), s, global, "KE");
    p.room->onPublic = [&p](const RtcChatRoom::Line& l) { p.shown.push_back(l.sender + ":" + l.text); };
    p.room->onPrivate = [&p](const std::string& sender, const std::string& r, const std::string& with) {
      // A private record also comes back to its sender, and `with` names the other side. When ann
      // writes to bobo, bobo stores "ann:..." and ann, being the sender but not `with`, stores
      // "own copy to bobo:...".
      p.privates.push_back(sender == with ? sender + ":" + r : "own copy to " + with + ":" + r);
    };
    p.room->onPrivateRefused = [&p](const std::string& to, const std::string&, const std::string& why) {
      p.privates.push_back("refused " + to + ": " + why);
    };
    // Joining comes last, once the callbacks are in place, so that no line or record is missed.
    p.room->Join();
    return p;
  }
  template <class F>
  bool Until(F&& done) {
    // Each poll updates every player made so far, not just the one waited for, since an exchange
    // needs both ends to move. It gives up after 10 seconds.
    return fakes::PollUntil([&] {
      for (auto& [n, p] : players_) p.room->Update(0.016);
    }, done, std::chrono::seconds(10));
  }

  // Declared before the players, so it is destroyed after them and the room clients close while
  // the server still runs.
  server::TestServer server_;
  std::map<std::string, Player> players_;
};

TEST_F(ChatRooms, ThreePlayersSeeEachOtherTalkWithAHistoryOfThreeAndAPrivateRecordReachesItsAddresseeAlone) {
  Player& ann = Make("ann");
  ASSERT_TRUE(Until([&] { return ann.room->Connected(); }));
  for (const char* said : {"one", "two", "three", "four"}) ASSERT_TRUE(ann.room->SendPublic(said));
  // Once another player has ann's last line, the relay has all four.
  Player& bobo = Make("bobo");
  Player& carla = Make("carla");
  ASSERT_TRUE(Until([&] {
    return ann.Online() == std::vector<std::string>{"bobo", "carla"} && bobo.Online() == std::vector<std::string>{"ann", "carla"} &&
           carla.Online() == std::vector<std::string>{"ann", "bobo"};
  })) << "the relay's player list reaches everyone";
  EXPECT_EQ(bobo.shown, (std::vector<std::string>{"ann:two", "ann:three", "ann:four"})) << "the last three, oldest first";
  EXPECT_EQ(carla.shown, bobo.shown);
  ASSERT_TRUE(bobo.room->SendPublic("hi all"));
  // ann has her own four lines and the new one, which makes 5; carla has the three of the history
  // and the new one, which makes 4.
  ASSERT_TRUE(Until([&] { return ann.shown.size() == 5 && carla.shown.size() == 4; }));
  EXPECT_EQ(ann.shown.back(), "bobo:hi all");
  EXPECT_EQ(carla.shown.back(), "bobo:hi all");

  // Joins the room before the private record is sent, so a record passed to everyone would reach
  // this client too.
  Intruder mallory(server_.Port());
  const auto opened = mallory.Until<proto::NewConnection>();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->PlayerId, 0) << "the relay hosts the room itself";
  const std::string challenge = R"({"type":8,"content":"{\"roomName\":\"secret-7781\"}"})";
  ASSERT_TRUE(ann.room->SendPrivateMessage("bobo", challenge));
  ASSERT_TRUE(Until([&] { return bobo.privates.size() == 1; }));
  EXPECT_EQ(bobo.privates[0], "ann:" + challenge);
  // A line after the record: once carla has it, she would have had the record before.
  ASSERT_TRUE(ann.room->SendPublic("after"));
  // carla already has four lines here, so back() is valid from the first poll.
  ASSERT_TRUE(Until([&] { return carla.shown.back() == "ann:after"; }));
  EXPECT_TRUE(carla.privates.empty());
  EXPECT_EQ(ann.privates, std::vector<std::string>{"own copy to bobo:" + challenge});
  mallory.Drain();
  // Without this check the loop below would also pass for a client that had received nothing at
  // all.
  ASSERT_FALSE(mallory.heard.empty());
  for (const std::string& h : mallory.heard) EXPECT_EQ(h.find("secret-7781"), std::string::npos) << h;
}

TEST_F(ChatRooms, AHostileClientSpeaksOnlyAsItselfAndCannotClaimTheRoom) {
  Player& ann = Make("ann");
  Player& bobo = Make("bobo");
  ASSERT_TRUE(Until([&] { return ann.room->IsUserOnline("bobo") && bobo.room->IsUserOnline("ann"); }));
  Intruder mallory(server_.Port());
  ASSERT_TRUE(mallory.Until<proto::NewConnection>());
  // Claiming to be the master is refused; an entry with another's name lists mallory as herself.
  mallory.ws.Send(Envelope("ann", "AddPlayer", Json{{"id", "3000"}, {"username", "ann"}, {"isMaster", true}}.dump()), true);
  const auto refused = mallory.Until<proto::Failed>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Code, proto::codes::kNotAllowed);
  mallory.ws.Send(Envelope("ann", "AddPlayer", Json{{"id", "3000"}, {"username", "ann"}, {"isMaster", false}}.dump()), true);
  ASSERT_TRUE(Until([&] { return ann.room->IsUserOnline("mallory"); }));
  EXPECT_EQ(ann.Online(), (std::vector<std::string>{"bobo", "mallory"}));
  // Lines and records in another's name arrive in mallory's.
  mallory.ws.Send(Envelope("ann", "Public", Json{{"message", "I am ann"}}.dump()), true);
  mallory.ws.Send(Envelope("ann", "Private", R"({"type":2,"content":"ann here"})", "bobo"), true);
  // Both lists of bobo are empty until now, as ann has sent nothing in this test, so the first
  // entries must be the forged ones.
  ASSERT_TRUE(Until([&] { return !bobo.shown.empty() && !bobo.privates.empty(); }));
  EXPECT_EQ(bobo.shown.back(), "mallory:I am ann");
  // The content passes through unchanged, "ann here" included; only the sender in front of it is
  // the relay's.
  EXPECT_EQ(bobo.privates.back(), R"(mallory:{"type":2,"content":"ann here"})");
  // Nobody hosts the room in the relay's place.
  server::testing::WebSocketClient squatter(server_.Port(), "/chatapp");
  squatter.Send(Bytes(proto::Hello{"t-squatter"}), true);
  // Global has players in it and the other two have none from this test, yet all three must be
  // answered as taken.
  for (const char* room : {"Global", "league-42", "tournament-gold"}) {
    squatter.Send(Bytes(proto::StartServer{room}), true);
    const auto failed = NextOf<proto::ServerInitFailed>(squatter);
    ASSERT_TRUE(failed) << room;
    EXPECT_EQ(failed->Code, proto::codes::kRoomTaken) << room;
  }
}

TEST_F(ChatRooms, OneFloodingAccountLeavesTheOthersChatWorking) {
  Player& ann = Make("ann");
  Player& bobo = Make("bobo");
  ASSERT_TRUE(Until([&] { return ann.room->IsUserOnline("bobo") && bobo.room->IsUserOnline("ann"); }));
  Intruder mallory(server_.Port());
  ASSERT_TRUE(mallory.Until<proto::NewConnection>());
  // The 200 lines are written without reading in between, so they arrive faster than the relay's
  // allowance lets them through.
  for (int i = 0; i < 200; ++i) mallory.ws.Send(Envelope("mallory", "Public", Json{{"message", "spam"}}.dump()), true);
  std::optional<proto::Failed> held;
  // Skips failures with other codes; the loop also ends when no further failure arrives, and then
  // `held` stays empty.
  while (auto f = mallory.Until<proto::Failed>())
    if (f->Code == proto::codes::kRateLimited) {
      held = f;
      break;
    }
  ASSERT_TRUE(held) << "the flood is held back";
  // Part of the flood does get through: at least 60 lines must reach bobo, but fewer than the 200
  // sent.
  ASSERT_TRUE(Until([&] { return bobo.shown.size() >= 60; }));
  const size_t spam = bobo.shown.size();
  EXPECT_LT(spam, 200u);
  ASSERT_TRUE(ann.room->SendPublic("still here"));
  ASSERT_TRUE(ann.room->SendPrivateMessage("bobo", R"({"type":2,"content":"and you?"})"));
  // The last line must be ann's, so the wait ends only after the spam let through before it has
  // been delivered.
  ASSERT_TRUE(Until([&] { return bobo.shown.back() == "ann:still here" && bobo.privates.size() == 1 && ann.privates.size() == 1; }));
  EXPECT_EQ(ann.privates[0], R"(own copy to bobo:{"type":2,"content":"and you?"})");
}

}  // namespace
}  // namespace signaltest
