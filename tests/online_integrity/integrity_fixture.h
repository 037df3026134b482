#pragma once
// The whole server in the test's process on a loopback port, the accounts made and
// used through its HTTP routes, honest sides playing whole matches through the room
// service with the match runner's own online code, and a cheating room client that
// writes the room protocol by hand (the protocol's codec on a plain WebSocket).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/online_match/online_match.h"
#include "platform/rooms_protocol/messages.h"
#include "platform/sim/command.h"
#include "platform/rooms/room_client.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "servers/modules/all_modules.h"

namespace integritytest {

namespace st = server::testing;
namespace proto = rooms::proto;
using Json = nlohmann::json;

struct Account {
  std::string name, token;
  std::int64_t id = 0;
};

// A room client that sends whatever it likes: each message encoded by the protocol's codec.
class Cheater {
 public:
  Cheater(std::uint16_t port, const std::string& userId, const std::string& token);
  void Send(const proto::Message& m);
  void SendBytes(const std::vector<uint8_t>& bytes);
  // Reads until a message of type T comes (others are kept in Seen); nothing when the
  // connection closed or the wait passed.
  template <class T>
  std::optional<T> Await(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
      const auto m = Next(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
      if (!m) return std::nullopt;
      if (const T* t = std::get_if<T>(&*m)) return *t;
    }
    return std::nullopt;
  }
  // Everything that comes within `wait` (the connection's end stops it early).
  void Drain(std::chrono::milliseconds wait);
  bool Closed() const { return closed_; }
  std::vector<proto::Message> Seen;

 private:
  std::optional<proto::Message> Next(std::chrono::milliseconds wait);
  st::WebSocketClient ws_;
  bool closed_ = false;
};

// What a side's client sends, changed on its way (the message's bytes in, the bytes sent out):
// a cheater that plays the honest code and lies on the wire.
using Rewrite = std::function<std::vector<uint8_t>(std::vector<uint8_t>)>;

// A command's wire form by its type, as the simulation numbers it.
std::vector<uint8_t> CommandBytes(const sim::DeterministicCommand& c);
// This side's input for `step` carries `command` (once), whatever the side meant to send.
Rewrite InjectAt(int32_t step, std::vector<uint8_t> command);

// One honest side: the room client and the match runner's online match on it.
struct Side {
  Account account;
  std::unique_ptr<rooms::RoomClient> client;
  std::unique_ptr<online::OnlineMatch> match;
  // Once it has played this many steps the side sends nothing more, its connection kept (-1: never).
  int32_t silentFrom = -1;
  // Once this says so (asked before each frame, until it does) the side's frames stop for
  // `stallFor`: it neither reads nor plays, as a phone that froze a moment.
  std::function<bool(online::OnlineMatch&)> stallWhen;
  std::chrono::milliseconds stallFor{0};
  std::int64_t stalledUntilMs = 0;
};

class Integrity : public ::testing::Test {
 protected:
  Integrity();
  explicit Integrity(server::ModuleFactory modules, std::function<void(server::ServerConfig&)> adjust = {});

  st::HttpReply Post(const std::string& path, const Json& body, const std::string& token = "");
  st::HttpReply Get(const std::string& path, const std::string& token);
  Account SignUp(const std::string& name);
  double Balance(const Account& a);
  void Buy(const Account& a, const std::string& card);
  // createNewMatch as the first player asks it (the local-direct road).
  st::HttpReply MakeMatch(const Account& by, const std::string& one, const std::string& two, const std::string& room,
                          const std::string& card);
  // The result a player reports for a match.
  // The winner follows the goals unless named (a forfeit's winner may have fewer).
  st::HttpReply Report(const Account& by, const std::string& matchId, const std::string& one, const std::string& two, int g1, int g2,
                       const std::string& winner = "", const std::string& reason = "Normal");
  Json LastMatch(const Account& a, const std::string& matchId);
  // The server's own outcome of a room's match, waited for (empty when none came).
  std::string Outcome(const Account& asking, const std::string& room, std::chrono::seconds wait = std::chrono::seconds(20));

  // A side that joins (or makes) the room and plays the match of `options`.
  Side& Join(const Account& a, const std::string& room, online::Options options, Rewrite rewrite = {});
  // Runs every side until each has ended or `stop` says so.
  bool Play(std::chrono::seconds limit, const std::function<bool()>& stop = {});
  bool PollSides(std::chrono::seconds limit, const std::function<bool()>& done);

  server::TestServer server;
  std::vector<std::unique_ptr<Side>> sides;
};

// "result: A-B winner=W ..." -> {A, B, W}.
struct ResultParts {
  int a = 0, b = 0, winner = -1;
  std::string reason;
};
ResultParts PartsOf(const std::string& line);

}  // namespace integritytest
