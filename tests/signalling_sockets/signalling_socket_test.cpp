// The signalling relay in the real server on a loopback port, reached by the
// game's basic network over WebSocket and by a hostile client of its own
// protocol: a star of one host and its clients, each side told the verified
// player on the other, payloads to their addressee alone, a client leaving that
// ends only its own connection, and the limits per account and per address.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/rtc/network.h"
#include "platform/rtc_protocol/signal_messages.h"
#include "servers/signalling/signalling_module.h"
#include "tests/fakes/poll_until.h"
#include "tests/server_harness/local_tls.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "tests/signalling_support/hand_written_client.h"

namespace signaltest {
namespace {

namespace proto = rtc::proto;
using rtc::NetEventType;

// One network and the events taken from it, in order of arrival. Until appends to the list and
// nothing clears it, so counts cover the whole test and a wait for a second event has to compare
// with the number before.
struct Peer {
  std::unique_ptr<rtc::Network> net;
  std::vector<rtc::NetworkEvent> events;
  // Copies the events of one type, keeping their order; the copy does not grow with later events.
  std::vector<rtc::NetworkEvent> Of(NetEventType t) const {
    std::vector<rtc::NetworkEvent> out;
    for (const auto& e : events)
      if (e.Type == t) out.push_back(e);
    return out;
  }
  // Each reliable message as "connection:text", so one comparison checks both the content and the
  // connection it came in on. A client sees its host's messages as "1:...".
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& e : Of(NetEventType::ReliableMessageReceived))
      out.push_back(std::to_string(e.Connection) + ":" + std::string(e.Bytes.begin(), e.Bytes.end()));
    return out;
  }
};

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// Starts a server with the relay for each test and drives the peers by polling. Tests call Host
// first, then Join, then send and wait with Until; events reach a peer's list only while Until
// runs.
class Signalling : public ::testing::Test {
 protected:
  // The limits are captured by value because the server object keeps this factory and calls it
  // again at each start, long after the constructor's argument is gone.
  explicit Signalling(signalsrv::Limits limits = {}, std::function<void(server::ServerConfig&)> adjust = {})
      : server_([limits](const server::ServerConfig&) {
          std::vector<std::unique_ptr<server::Module>> m;
          m.push_back(std::make_unique<WithTokens>());
          m.push_back(std::make_unique<signalsrv::SignallingModule>(limits));
          return m;
        }, std::move(adjust)) {}

  // The endpoint is copied at the time of the call, so a change to endpoint_ affects only peers
  // made later. The port is filled in here because the server chose it when it started. Calling
  // again with a known name replaces the network but keeps the old events.
  Peer& Make(const std::string& name) {
    Peer& p = peers_[name];
    rtc::NetworkSettings s;
    s.Signalling = endpoint_;
    s.Signalling.Port = server_.Port();
    s.Token = "t-" + name;
    s.IceServers = {{"turn:127.0.0.1:443", "user0000", "pass0000"}};
    p.net = factory_->CreateBasicNetwork(s);
    return p;
  }
  // Returns once the relay has confirmed the room, so a Join right after it finds the room open.
  Peer& Host(const std::string& name, const std::string& room) {
    Peer& p = Make(name);
    p.net->StartServer(room);
    EXPECT_TRUE(Until([&] { return !p.Of(NetEventType::ServerInitialized).empty(); })) << name;
    return p;
  }
  // The host has to be in peers_ already, as its events are read here. Waiting for both sides
  // means IdOf can find the client afterwards, and joins made one after another show up at the
  // host in that order.
  Peer& Join(const std::string& name, const std::string& room, const std::string& host) {
    Peer& p = Make(name);
    // Taken before Connect, since the host may already have events from earlier clients: for the
    // second client the count has to go from 1 to 2.
    const size_t before = peers_[host].Of(NetEventType::NewConnection).size();
    p.net->Connect(room);
    EXPECT_TRUE(Until([&] { return !p.Of(NetEventType::NewConnection).empty() &&
                                   peers_[host].Of(NetEventType::NewConnection).size() > before; })) << name;
    return p;
  }
  // Gives the connection number under which the host knows a client, from the first NewConnection
  // with that name, or 0 when the host has seen none.
  rtc::ConnectionId IdOf(const std::string& host, const std::string& client) {
    for (const auto& e : peers_[host].Of(NetEventType::NewConnection))
      if (e.PeerName == client) return e.Connection;
    return 0;
  }
  template <class F>
  bool Until(F&& done) {
    // Every peer is updated and its queue emptied on each poll, because a message needs both its
    // sender and its receiver to run. Entries without a network are passed over. The wait ends
    // after 5 seconds.
    return fakes::PollUntil([&] {
      for (auto& [n, p] : peers_)
        if (p.net) {
          p.net->Update();
          rtc::NetworkEvent e;
          while (p.net->Dequeue(e)) p.events.push_back(e);
        }
    }, done, std::chrono::seconds(5));
  }

  // The order of these members matters: they are destroyed in reverse, so the networks go first,
  // then their factory, and the server last.
  server::TestServer server_;
  rooms::Endpoint endpoint_{"127.0.0.1", 0, "/chatapp", false, ""};
  std::unique_ptr<rtc::NetworkFactory> factory_ = rtc::MakeRelayNetworkFactory();
  std::map<std::string, Peer> peers_;
};

TEST_F(Signalling, AHostAndItsClientsKnowEachOtherAsTheRelayVerifiedThem) {
  Host("hana", "match-1");
  Join("ann", "match-1", "hana");
  Join("bob", "match-1", "hana");
  const auto annSaw = peers_["ann"].Of(NetEventType::NewConnection);
  ASSERT_EQ(annSaw.size(), 1u);
  EXPECT_EQ(annSaw[0].Connection, rtc::kHostConnection);
  EXPECT_EQ(annSaw[0].PeerName, "hana");
  EXPECT_EQ(annSaw[0].PeerId, 4000);
  const auto hanaSaw = peers_["hana"].Of(NetEventType::NewConnection);
  ASSERT_EQ(hanaSaw.size(), 2u);
  EXPECT_EQ(hanaSaw[0].PeerName, "ann");
  EXPECT_EQ(hanaSaw[0].PeerId, 3000);
  EXPECT_EQ(hanaSaw[1].PeerName, "bob");
  EXPECT_NE(hanaSaw[0].Connection, hanaSaw[1].Connection);
  // Number 1 stands for the host on a client's side, so the host's own numbers for its clients
  // begin at 2.
  EXPECT_GE(hanaSaw[0].Connection, 2);
  EXPECT_EQ(peers_["ann"].net->LocalName(), "ann");
}

TEST_F(Signalling, PayloadsGoBetweenTheHostAndOneClientOnly) {
  Host("hana", "match-2");
  Join("ann", "match-2", "hana");
  Join("bob", "match-2", "hana");
  const rtc::ConnectionId ann = IdOf("hana", "ann");
  ASSERT_TRUE(peers_["ann"].net->SendData(rtc::kHostConnection, Text("to the host"), true));
  ASSERT_TRUE(peers_["hana"].net->SendData(ann, Text("to ann alone"), true));
  // A line to bob after it: once bob has it, bob would have had ann's before.
  ASSERT_TRUE(peers_["hana"].net->SendData(IdOf("hana", "bob"), Text("to bob"), true));
  // Waits for all three messages, so the exact comparisons below would also catch a payload that
  // arrived at the wrong peer beforehand.
  ASSERT_TRUE(Until([&] { return peers_["bob"].Texts().size() == 1 && peers_["ann"].Texts().size() == 1 && peers_["hana"].Texts().size() == 1; }));
  EXPECT_EQ(peers_["hana"].Texts(), (std::vector<std::string>{std::to_string(ann) + ":to the host"}));
  EXPECT_EQ(peers_["ann"].Texts(), (std::vector<std::string>{"1:to ann alone"}));
  EXPECT_EQ(peers_["bob"].Texts(), (std::vector<std::string>{"1:to bob"}));
  // A client has no connection but its host's: another client's id goes nowhere.
  EXPECT_FALSE(peers_["ann"].net->SendData(IdOf("hana", "bob"), Text("sideways"), true));
}

TEST_F(Signalling, AClientLeavingEndsItsConnectionAloneAndTheHostLeavingEndsTheRoom) {
  Host("hana", "match-3");
  Join("ann", "match-3", "hana");
  Join("bob", "match-3", "hana");
  const rtc::ConnectionId bob = IdOf("hana", "bob");
  peers_["bob"].net->Dispose();
  ASSERT_TRUE(Until([&] { return !peers_["hana"].Of(NetEventType::Disconnected).empty(); }));
  EXPECT_EQ(peers_["hana"].Of(NetEventType::Disconnected)[0].Connection, bob);
  EXPECT_TRUE(peers_["ann"].Of(NetEventType::Disconnected).empty());
  // Shows that the room still carries messages after bob has gone, which the absence of a
  // Disconnected event alone would not prove.
  ASSERT_TRUE(peers_["ann"].net->SendData(rtc::kHostConnection, Text("still here"), true));
  ASSERT_TRUE(Until([&] { return peers_["hana"].Texts().size() == 1; }));
  // The room's name is taken while it has a host, free once the host has gone.
  Peer& other = Make("olga");
  other.net->StartServer("match-3");
  // hana still hosts at this point, so the failure is due to the name and not to the room's
  // earlier traffic.
  ASSERT_TRUE(Until([&] { return !other.Of(NetEventType::ServerInitFailed).empty(); }));
  peers_["hana"].net->StopServer();
  // Both ends are awaited: the client loses its host connection and the host gets its own
  // ServerClosed. Only then is the name tried again.
  ASSERT_TRUE(Until([&] { return !peers_["ann"].Of(NetEventType::Disconnected).empty() && !peers_["hana"].Of(NetEventType::ServerClosed).empty(); }));
  EXPECT_EQ(peers_["ann"].Of(NetEventType::Disconnected)[0].Connection, rtc::kHostConnection);
  Peer& again = Make("otto");
  again.net->StartServer("match-3");
  // The same name that olga was refused is now granted to otto.
  EXPECT_TRUE(Until([&] { return !again.Of(NetEventType::ServerInitialized).empty(); }));
}

TEST_F(Signalling, JoiningARoomNobodyHostsFails) {
  Peer& p = Make("ann");
  p.net->Connect("nowhere");
  ASSERT_TRUE(Until([&] { return !p.Of(NetEventType::ConnectionFailed).empty(); }));
  EXPECT_TRUE(p.Of(NetEventType::NewConnection).empty());
}

// ---- a hostile client, writing the protocol by hand ----

TEST_F(Signalling, HostileClientsAreRefusedAndTheRoomHearsNothingOfThem) {
  Host("hana", "match-4");
  Join("ann", "match-4", "hana");
  const rtc::ConnectionId ann = IdOf("hana", "ann");
  // Each case lists the messages to send on a fresh connection and the code expected in the
  // refusal. Where a valid hello comes first, the refusal must be for the message after it.
  const struct {
    const char* what;
    std::vector<std::string> sent;
    int16_t code;
  } closing[] = {
      {"no hello", {Bytes(proto::ConnectTo{"match-4"})}, proto::codes::kBadToken},
      {"a token of nobody", {Bytes(proto::Hello{"forged"})}, proto::codes::kBadToken},
      {"a relayed payload of its own making, as if from the host",
       {Bytes(proto::Hello{"t-mallory"}), Bytes(proto::Received{rtc::kHostConnection, true, Text("I am hana")})},
       proto::codes::kBadMessage},
      {"a second hello as another player", {Bytes(proto::Hello{"t-mallory"}), Bytes(proto::Hello{"t-hana"})}, proto::codes::kBadMessage},
      {"bytes that are no message", {Bytes(proto::Hello{"t-mallory"}), std::string("\x01\x04\xff\xff", 4)}, proto::codes::kBadMessage},
  };
  for (const auto& c : closing) {
    server::testing::WebSocketClient ws(server_.Port(), "/chatapp");
    // The upgrade itself needs no token; who the client is gets decided by the hello, so even the
    // first two cases connect.
    ASSERT_TRUE(ws.Connected()) << c.what;
    for (const std::string& m : c.sent) ws.Send(m, true);
    const auto refused = NextOf<proto::Refused>(ws);
    ASSERT_TRUE(refused) << c.what;
    EXPECT_EQ(refused->Code, c.code) << c.what;
    EXPECT_FALSE(ws.Receive(std::chrono::milliseconds(2000))) << c.what << ": the connection stays open";
  }
  // A client of the room that writes to connections that are not its host's.
  server::testing::WebSocketClient ws(server_.Port(), "/chatapp");
  ws.Send(Bytes(proto::Hello{"t-mallory"}), true);
  ws.Send(Bytes(proto::ConnectTo{"match-4"}), true);
  // This time the client follows the protocol and gets in, so the failures below concern the
  // connection numbers and not its right to be there.
  const auto opened = NextOf<proto::NewConnection>(ws);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Name, "hana");
  // As a client it has connection 1 alone. With ann at 2, the numbers tried are 0, 2 and 7: none,
  // another client's in the host's numbering, and one beyond it. Each must be answered before the
  // next is sent.
  for (uint16_t to : {uint16_t(0), ann, uint16_t(ann + 5)}) {
    ws.Send(Bytes(proto::Send{to, true, Text("sideways")}), true);
    const auto failed = NextOf<proto::Failed>(ws);
    ASSERT_TRUE(failed) << to;
    EXPECT_EQ(failed->Code, proto::codes::kNoSuchConnection) << to;
  }
  // A second room on the same network, and the host's room taken over.
  ws.Send(Bytes(proto::StartServer{"match-4"}), true);
  const auto busy = NextOf<proto::ServerInitFailed>(ws);
  ASSERT_TRUE(busy);
  // The code is kBusy and not kRoomTaken: this connection is already a client in a room, and that
  // is reported ahead of the name being in use.
  EXPECT_EQ(busy->Code, proto::codes::kBusy);
  // What the host heard of mallory is the verified player, and nothing of the payloads.
  ASSERT_TRUE(Until([&] { return peers_["hana"].Of(NetEventType::NewConnection).size() == 2; }));
  EXPECT_EQ(peers_["hana"].Of(NetEventType::NewConnection)[1].PeerName, "mallory");
  ASSERT_TRUE(peers_["hana"].net->SendData(ann, Text("ping"), true));
  ASSERT_TRUE(Until([&] { return peers_["ann"].Texts().size() == 1; }));
  EXPECT_TRUE(peers_["ann"].Texts() == std::vector<std::string>{"1:ping"});
  // The wait for the ping also emptied hana's queue, so a payload that had come through from
  // mallory would be in her list by now.
  EXPECT_TRUE(peers_["hana"].Texts().empty());
}

// Limits small enough to reach with a handful of peers. The allowance per address is the widest,
// since all peers share the loopback address: the test that opens the most has six connections,
// under the 8 allowed, so the narrower limits are met first.
signalsrv::Limits Tight() {
  signalsrv::Limits l;
  l.MessageBurst = 3;
  // At this rate a single message takes 1,000 seconds to come back, so an account has exactly its
  // burst of 3.
  l.MessagesPerSecond = 0.001;  // nothing refills within the test
  l.ClientsPerRoom = 2;
  l.RoomsPerAccount = 1;
  l.ConnectionsPerAccount = 2;
  l.ConnectionsPerAddress = 8;
  return l;
}

class SignallingLimits : public Signalling {
 protected:
  SignallingLimits() : Signalling(Tight()) {}
};

TEST_F(SignallingLimits, AFloodingAccountIsHeldBackWhileTheOthersTalkOn) {
  Host("hana", "flood");
  Join("mallory", "flood", "hana");
  Join("ann", "flood", "hana");
  // The results are ignored on purpose: the relay does the holding back, so what counts is how
  // many messages reach the host.
  for (int i = 0; i < 10; ++i) peers_["mallory"].net->SendData(rtc::kHostConnection, Text("flood"), true);
  ASSERT_TRUE(peers_["ann"].net->SendData(rtc::kHostConnection, Text("hello"), true));
  // Built from the number hana uses for ann, so the same text from another client would not match.
  const std::string ann = std::to_string(IdOf("hana", "ann")) + ":hello";
  ASSERT_TRUE(Until([&] {
    const auto t = peers_["hana"].Texts();
    return std::find(t.begin(), t.end(), ann) != t.end();
  }));
  // Let every flood message reach the relay, then count what got through.
  ASSERT_TRUE(peers_["hana"].net->SendData(IdOf("hana", "mallory"), Text("sync"), true));
  ASSERT_TRUE(Until([&] { return peers_["mallory"].Texts().size() == 1; }));
  size_t flood = 0;
  for (const auto& t : peers_["hana"].Texts()) flood += t.ends_with(":flood") ? 1 : 0;
  // Ten were sent and the burst is 3, so seven are dropped. Joining the room has used up none of
  // the allowance, and the messages of ann and hana were not held back by it either.
  EXPECT_EQ(flood, 3u);
}

TEST_F(SignallingLimits, RoomsClientsAndConnectionsAreBounded) {
  Host("hana", "one");
  Join("ann", "one", "hana");
  Join("bo", "one", "hana");
  Peer& cat = Make("catherine");
  cat.net->Connect("one");
  // ann and bo have filled the two places, so the room exists and the failure comes from
  // ClientsPerRoom.
  ASSERT_TRUE(Until([&] { return !cat.Of(NetEventType::ConnectionFailed).empty(); }));  // full at two clients
  // Another of hana's rooms is one too many.
  server::testing::WebSocketClient ws(server_.Port(), "/chatapp");
  ws.Send(Bytes(proto::Hello{"t-hana"}), true);
  ws.Send(Bytes(proto::StartServer{"two"}), true);
  const auto failed = NextOf<proto::ServerInitFailed>(ws);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->Code, proto::codes::kTooManyRooms);
  // hana has two connections now (her host network and this one): a third is refused.
  server::testing::WebSocketClient third(server_.Port(), "/chatapp");
  third.Send(Bytes(proto::Hello{"t-hana"}), true);
  // Here the hello itself is refused, before any room is asked for.
  const auto refused = NextOf<proto::Refused>(third);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Code, proto::codes::kTooManyConnections);
}


// The same relay behind TLS, with a certificate of a local authority made for the test.
class SignallingOverTls : public Signalling {
 protected:
  // The certificates are made once for the suite and before any fixture is constructed, because
  // the constructor below already takes the server's settings from them.
  static void SetUpTestSuite() { tls_.Make("df_signal_certs"); }
  static void TearDownTestSuite() { tls_.Remove(); }
  // The base class starts the server with the TLS settings; endpoint_ exists only after that, and
  // is adjusted in the body before a test makes its first peer.
  SignallingOverTls() : Signalling({}, tls_.Serve()) { tls_.Trust(endpoint_); }

  static inline server::LocalTls tls_;
};

TEST_F(SignallingOverTls, AHostAndItsClientTalkAndAPeerThatCannotVerifyTheServerIsRefused) {
  // Makes sure that TLS is really on; otherwise the exchange below could pass over a plain
  // connection and prove nothing.
  ASSERT_TRUE(server_.BaseUrl().starts_with("https://"));
  Host("hana", "tls-1");
  Join("ann", "tls-1", "hana");
  EXPECT_EQ(peers_["hana"].Of(NetEventType::NewConnection)[0].PeerName, "ann");
  ASSERT_TRUE(peers_["ann"].net->SendData(rtc::kHostConnection, Text("over tls"), true));
  ASSERT_TRUE(Until([&] { return peers_["hana"].Texts().size() == 1; }));
  EXPECT_EQ(peers_["hana"].Texts()[0], std::to_string(IdOf("hana", "ann")) + ":over tls");

  // Trusting only the system's authorities, or speaking plain WebSocket to the TLS port, gets nowhere.
  for (const rooms::Endpoint& e : server::LocalTls::Untrusting(endpoint_)) {
    endpoint_ = e;
    // Two names give two entries in peers_, so the FatalError of the first round cannot satisfy
    // the wait of the second.
    Peer& eve = Make(e.Tls ? "eve" : "eva");
    eve.net->Connect("tls-1");
    ASSERT_TRUE(Until([&] { return !eve.Of(NetEventType::FatalError).empty(); })) << e.Tls;
    EXPECT_TRUE(eve.Of(NetEventType::NewConnection).empty());
  }
  // The one connection is ann's: neither failed attempt got as far as the host.
  EXPECT_EQ(peers_["hana"].Of(NetEventType::NewConnection).size(), 1u);
  // The connection made before the failed attempts still works in the other direction, from host
  // to client.
  ASSERT_TRUE(peers_["hana"].net->SendData(IdOf("hana", "ann"), Text("still here"), true));
  ASSERT_TRUE(Until([&] { return peers_["ann"].Texts().size() == 1; }));
}

}  // namespace
}  // namespace signaltest
