// The hello gate and the connection limits every hello-first service shares,
// driven with a protocol of three messages and a clock the test moves.
#include "servers/core/session_service.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace server {
namespace {

namespace wire = rooms::wire;

// The kType numbers tell the messages of the variant apart on the wire, so no two of them may be
// equal.
struct Hello {
  static constexpr uint8_t kType = 1;
  std::string Token;
};
struct Ping {
  static constexpr uint8_t kType = 2;
};
struct Welcome {
  static constexpr uint8_t kType = 64;
  int64_t PlayerId = 0;
};
using Message = std::variant<Hello, Ping, Welcome, wire::Refused, wire::Failed>;

// The one Fields serves both directions: Encode and Decode hand kFields an io of their own, and
// the order of the io calls is the order of the fields in the bytes. The requires clause picks the
// overload by message type.
template <class Io, class M>
  requires wire::Is<M, Hello>
void Fields(Io& io, M& m) {
  io(m.Token);
}
template <class Io, class M>
  requires wire::Is<M, Ping>
void Fields(Io&, M&) {}
template <class Io, class M>
  requires wire::Is<M, Welcome>
void Fields(Io& io, M& m) {
  io(m.PlayerId);
}
// An overloaded template name cannot be passed as an argument, so this lambda stands for the whole
// set and the overload is chosen at the call.
constexpr auto kFields = [](auto& io, auto& m) { Fields(io, m); };

std::vector<uint8_t> Encode(const Message& m) { return wire::EncodeMessage(uint8_t{1}, m, kFields); }
wire::DecodedMessage<Message> Decode(std::span<const uint8_t> b) { return wire::DecodeMessage<Message>(1, 1024, {}, b, kFields); }

constexpr int16_t kTooMany = 10;
using Protocol = wire::ServiceProtocol<Message, Hello, &Encode, &Decode, kTooMany>;

struct Nothing {};

// Answers a Ping with a Failed naming how many connections its player has.
struct Echo : SessionService<Echo, Protocol, Nothing> {
  using SessionService::SessionService;
  // The welcome carries the player id, and firsts grows only when the service says this is the
  // player's first connection. Two connections of ann therefore leave it at 1.
  void OnWelcome(ConnId id, Conn& c, const Hello&, bool first) {
    Send(id, Welcome{c.playerId});
    if (first) ++firsts;
  }
  // The count travels as the Failed code, so a test can ask what the service holds by sending a
  // Ping: with two connections of ann on, the code is 2.
  void OnRequest(ConnId id, Conn& c, const Message&, int64_t) {
    Fail(id, Ping::kType, static_cast<int16_t>(ConnectionsOf(c.playerId).size()), c.name);
  }
  // A name is noted only when the player's last connection goes, so closing one of ann's two adds
  // nothing.
  void OnLeave(ConnId, Conn& c, bool last) {
    if (last) lastGone.push_back(c.name);
  }
  int firsts = 0;
  std::vector<std::string> lastGone;
};

struct Wire : SocketOutbox {
  std::map<uint64_t, std::vector<Message>> got;
  std::set<uint64_t> closed;
  // This checks an order on every send: a Refused has to go out before the Close of its
  // connection. The decoded value is used without a test, so the service may send only what Decode
  // can read.
  void Send(uint64_t conn, std::vector<uint8_t> bytes) override {
    EXPECT_FALSE(closed.count(conn)) << "sent to closed connection " << conn;
    got[conn].push_back(*Decode(bytes).Value);
  }
  void Close(uint64_t conn) override { closed.insert(conn); }
  // The code of the Refused the connection got last, or 0.
  int16_t RefusedWith(uint64_t conn) {
    // The index adds an empty list for a connection that was never sent anything, which gives 0
    // below and keeps this method from being const.
    const auto& m = got[conn];
    if (m.empty() || !std::holds_alternative<wire::Refused>(m.back())) return 0;
    return std::get<wire::Refused>(m.back()).Code;
  }
};

// "ann", "bob", ... are players 1, 2, ...; any other token is unknown.
std::optional<Identity> Verify(std::string_view token) {
  // std::less<> lets find compare a string_view directly, without building a string for each
  // lookup.
  static const std::map<std::string, int64_t, std::less<>> players{{"ann", 1}, {"bob", 2}, {"cat", 3}};
  const auto it = players.find(token);
  if (it == players.end()) return std::nullopt;
  return Identity{it->second, it->first};
}

class SessionServiceTest : public ::testing::Test {
 protected:
  // The limits are two connections per account, three per address and 1000 ms for the hello. wire_
  // is declared before service, so it is built before the service gets it and outlives it.
  SessionServiceTest() : service("echo", {2, 3, 1000}, wire_, Verify) {}
  void Say(uint64_t conn, const Message& m, int64_t nowMs = 0) {
    const std::vector<uint8_t> bytes = Encode(m);
    service.Receive(conn, bytes, nowMs);
  }
  Wire wire_;
  Echo service;
};

TEST_F(SessionServiceTest, AConnectionIsClosedForWhatComesBeforeOrInsteadOfAGoodHello) {
  // Each row lists the byte strings sent in order and the code of the Refused that must come last.
  // Raw bytes are used so that a row can also hold what Encode would never produce.
  const struct {
    const char* what;
    std::vector<std::vector<uint8_t>> sent;
    int16_t code;
  } cases[] = {
      {"a request before the hello", {Encode(Ping{})}, wire::codes::kBadToken},
      {"an unknown token", {Encode(Hello{"mallory"})}, wire::codes::kBadToken},
      {"an empty token", {Encode(Hello{""})}, wire::codes::kBadToken},
      {"a second hello", {Encode(Hello{"ann"}), Encode(Hello{"bob"})}, wire::codes::kBadMessage},
      {"a message only the service sends", {Encode(Hello{"ann"}), Encode(Welcome{2})}, wire::codes::kBadMessage},
      {"bytes that are no message", {Encode(Hello{"ann"}), {1, 99}}, wire::codes::kBadMessage},
      {"a hello cut short", {{1, Hello::kType, 9, 0}}, wire::codes::kBadMessage},
  };
  uint64_t conn = 0;
  for (const auto& c : cases) {
    ++conn;
    // Every case has an address and a number of its own, so the limit per address plays no part
    // and closed holds one entry per case.
    service.Open(conn, "10.0.0." + std::to_string(conn), 0);
    for (const auto& bytes : c.sent) service.Receive(conn, bytes, 0);
    EXPECT_EQ(wire_.RefusedWith(conn), c.code) << c.what;
    EXPECT_TRUE(wire_.closed.count(conn)) << c.what;
    // The connection is forgotten: what it sends later is not answered.
    const size_t heard = wire_.got[conn].size();
    service.Receive(conn, Encode(Ping{}), 0);
    EXPECT_EQ(wire_.got[conn].size(), heard) << c.what;
  }
  // Seven cases give seven closings: the Ping sent after each closing must not count again.
  EXPECT_EQ(service.Counts().ConnectionsClosed, static_cast<int64_t>(std::size(cases)));
  // The three cases that welcomed ann first: each time she is gone again.
  EXPECT_EQ(service.lastGone, (std::vector<std::string>{"ann", "ann", "ann"}));
}

TEST_F(SessionServiceTest, AConnectionWithoutAHelloIsClosedWhenItsTimeIsUp) {
  // The deadline runs from Open: connection 1 is due at 1000 and connection 3 at 1900, while
  // connection 2 says its hello at 600, before its own 1500.
  service.Open(1, "10.0.0.1", 0);
  service.Open(2, "10.0.0.2", 500);
  Say(2, Hello{"bob"}, 600);
  service.Open(3, "10.0.0.3", 900);
  // At 999 one millisecond is left; at 1000 connection 1 is closed, so the deadline itself already
  // counts as too late.
  service.Tick(999);
  EXPECT_TRUE(wire_.closed.empty());
  service.Tick(1000);
  EXPECT_EQ(wire_.closed, (std::set<uint64_t>{1}));
  EXPECT_EQ(wire_.RefusedWith(1), wire::codes::kBadToken);
  service.Tick(5000);
  EXPECT_EQ(wire_.closed, (std::set<uint64_t>{1, 3})) << "a welcomed connection has no deadline";
  Say(2, Ping{}, 5000);
  ASSERT_TRUE(std::holds_alternative<wire::Failed>(wire_.got[2].back()));
}

TEST_F(SessionServiceTest, ConnectionsAreCountedPerAccountAndPerAddressAndFreedWhenTheyClose) {
  // Two per account, three per address.
  service.Open(1, "10.0.0.1", 0);
  Say(1, Hello{"ann"});
  service.Open(2, "10.0.0.2", 0);
  Say(2, Hello{"ann"});
  // The address is new, so Open lets this connection in; only the hello names the account, and
  // there the third is refused.
  service.Open(3, "10.0.0.3", 0);
  Say(3, Hello{"ann"});
  EXPECT_EQ(wire_.RefusedWith(3), kTooMany) << "ann's third";
  // Connection 1 was ann's first, connection 2 was not, and connection 3 was never welcomed.
  EXPECT_EQ(service.firsts, 1);
  Say(2, Ping{});
  EXPECT_EQ(std::get<wire::Failed>(wire_.got[2].back()).Code, 2) << "ann has two connections";
  service.Closed(1);
  EXPECT_TRUE(service.lastGone.empty()) << "ann is still on";
  service.Open(4, "10.0.0.4", 0);
  Say(4, Hello{"ann"});
  EXPECT_TRUE(std::holds_alternative<Welcome>(wire_.got[4].back())) << "a closed connection frees its place";

  // None of these says a hello: an address's place is taken at Open, so the fourth is refused
  // there and then.
  for (uint64_t c = 10; c < 13; ++c) service.Open(c, "10.9.9.9", 0);
  EXPECT_TRUE(wire_.closed.count(10) == 0 && wire_.closed.count(12) == 0);
  service.Open(13, "10.9.9.9", 0);
  EXPECT_EQ(wire_.RefusedWith(13), kTooMany) << "the address's fourth";
  service.Closed(10);
  service.Open(14, "10.9.9.9", 0);
  EXPECT_FALSE(wire_.closed.count(14)) << "a closed connection frees its address's place";

  // Connections 2 and 4 are what ann has left, so only the second of these calls is the last leave
  // and the name appears once.
  service.Closed(2);
  service.Closed(4);
  EXPECT_EQ(service.lastGone, (std::vector<std::string>{"ann"}));
}

}  // namespace
}  // namespace server
