#pragma once
// The part every hello-first binary service shares, apart from any socket: a
// connection must say hello with a session token within a time, and is that
// verified player from then on; connections are counted per address and per
// account; a malformed message, one only the service sends, or anything before
// the hello closes the connection with Refused. The service itself derives from
// SessionService<Derived, Protocol, Extra> and answers
//   OnWelcome(id, conn, hello, firstOfAccount)  after a hello is accepted,
//   OnRequest(id, conn, message, nowMs)         for every later message,
//   OnLeave(id, conn, lastOfAccount)            before a connection is forgotten.
// `Protocol` is a rooms::wire::ServiceProtocol; `Extra` is the service's own
// part of a connection.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/log/log.h"
#include "platform/rooms_protocol/service_messages.h"
#include "servers/core/binary_service_host.h"

namespace server {

struct SessionLimits {
  size_t ConnectionsPerAccount = 4;
  size_t ConnectionsPerAddress = 64;
  int32_t HelloTimeoutMs = 10000;  // a connection without a hello by then is closed
};

struct SessionCounts {
  int64_t Refused = 0;            // requests answered with Failed
  int64_t ConnectionsClosed = 0;  // connections closed with Refused
};

template <class Derived, class Protocol, class Extra>
class SessionService {
 public:
  using ConnId = uint64_t;
  using Message = typename Protocol::Message;
  using Hello = typename Protocol::Hello;
  struct Conn : Extra {
    std::string address;
    int64_t openedAt = 0;
    bool hello = false;
    std::string name;  // the verified player, after the hello
    int64_t playerId = 0;
  };

  // `what` names the service in its log lines and refusals ("chat", "signalling").
  SessionService(std::string what, SessionLimits limits, SocketOutbox& outbox, TokenVerifier verify)
      : out(outbox), what_(std::move(what)), sessionLimits_(limits), verify_(std::move(verify)) {}

  void Open(ConnId id, std::string address, int64_t nowMs) {
    size_t& n = perAddress_[address];
    Conn& c = conns[id];
    c.address = std::move(address);
    c.openedAt = nowMs;
    if (++n > sessionLimits_.ConnectionsPerAddress)
      Refuse(id, Protocol::kTooManyConnections, "too many " + what_ + " connections from this address");
  }

  void Receive(ConnId id, std::span<const uint8_t> bytes, int64_t nowMs) {
    const auto it = conns.find(id);
    if (it == conns.end()) return;
    Conn& c = it->second;
    auto d = Protocol::Decode(bytes);
    if (!d.Value) return Refuse(id, rooms::wire::codes::kBadMessage, "a malformed message: " + d.Error);
    const Message& m = *d.Value;
    if (!Protocol::FromClient(m)) return Refuse(id, rooms::wire::codes::kBadMessage, "a message only the service sends");
    const Hello* hello = std::get_if<Hello>(&m);
    if (c.hello) {
      if (hello) return Refuse(id, rooms::wire::codes::kBadMessage, "a second hello");
      return Self().OnRequest(id, c, m, nowMs);
    }
    if (!hello) return Refuse(id, rooms::wire::codes::kBadToken, "a message before the hello");
    const std::optional<Identity> who = hello->Token.empty() ? std::nullopt : verify_(hello->Token);
    if (!who) return Refuse(id, rooms::wire::codes::kBadToken, "the session token is not valid");
    std::set<ConnId>& mine = accounts_[who->playerId];
    if (mine.size() >= sessionLimits_.ConnectionsPerAccount) {
      if (mine.empty()) accounts_.erase(who->playerId);
      return Refuse(id, Protocol::kTooManyConnections, "too many " + what_ + " connections for this account");
    }
    mine.insert(id);
    c.hello = true;
    c.name = who->userName;
    c.playerId = who->playerId;
    Self().OnWelcome(id, c, *hello, mine.size() == 1);
  }

  void Closed(ConnId id) { Drop(id); }

  // Closes connections that never said hello.
  void Tick(int64_t nowMs) {
    std::vector<ConnId> late;
    for (const auto& [id, c] : conns)
      if (!c.hello && nowMs - c.openedAt >= sessionLimits_.HelloTimeoutMs) late.push_back(id);
    for (ConnId id : late) Refuse(id, rooms::wire::codes::kBadToken, "no hello in time");
  }

  SessionCounts Counts() const { return counts_; }

 protected:
  void Send(ConnId id, const Message& m) { out.Send(id, Protocol::Encode(m)); }
  void SendAll(const std::set<ConnId>& to, const Message& m) {
    const std::vector<uint8_t> bytes = Protocol::Encode(m);
    for (ConnId id : to) out.Send(id, bytes);
  }
  // Refuses one request; the connection stays.
  void Fail(ConnId id, uint8_t request, int16_t code, std::string why) {
    ++counts_.Refused;
    Send(id, rooms::wire::Failed{request, code, std::move(why)});
  }
  // Counts a refusal the service words in a message of its own.
  void CountRefused() { ++counts_.Refused; }
  // Closes the connection with the reason.
  void Refuse(ConnId id, int16_t code, std::string why) {
    dflog::Warning(what_ + ": connection " + std::to_string(id) + " refused: " + why);
    ++counts_.ConnectionsClosed;
    Send(id, rooms::wire::Refused{code, std::move(why)});
    out.Close(id);
    Drop(id);
  }
  // The connections of a player that said hello; empty when it has none.
  const std::set<ConnId>& ConnectionsOf(int64_t playerId) const {
    static const std::set<ConnId> none;
    const auto it = accounts_.find(playerId);
    return it == accounts_.end() ? none : it->second;
  }

  SocketOutbox& out;
  std::map<ConnId, Conn> conns;

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }

  void Drop(ConnId id) {
    const auto it = conns.find(id);
    if (it == conns.end()) return;
    Conn& c = it->second;
    bool last = false;
    if (c.hello)
      if (const auto a = accounts_.find(c.playerId); a != accounts_.end()) {
        a->second.erase(id);
        if (a->second.empty()) {
          accounts_.erase(a);
          last = true;
        }
      }
    if (const auto n = perAddress_.find(c.address); n != perAddress_.end() && --n->second == 0) perAddress_.erase(n);
    Self().OnLeave(id, c, last);
    conns.erase(id);
  }

  std::string what_;
  SessionLimits sessionLimits_;
  TokenVerifier verify_;
  std::map<int64_t, std::set<ConnId>> accounts_;  // by verified player id
  std::map<std::string, size_t> perAddress_;
  SessionCounts counts_;
};

}  // namespace server
