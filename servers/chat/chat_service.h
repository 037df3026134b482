#pragma once
// The chat service's state and rules, apart from any socket: a connection says
// hello with a session token and becomes that player; it subscribes channels
// (each keeps a bounded history), publishes to them, sends private messages to
// one player by name, and sets and watches online status. Every relayed message
// carries the sender the service took from the token, never a name the client
// gave. A player's block list is the service's to keep: nothing a blocked player
// says reaches the blocker, whatever the blocker's client does. Limits hold per
// account and per address, not only per connection.
// One call at a time: the module guards the service with a lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "servers/core/binary_service_host.h"

namespace chatsrv {

using ConnId = uint64_t;

// Every limit is a setting; past one, the request is refused with a Failed message
// (a hello past a connection limit with Refused and a close).
struct Limits {
  size_t MaxTextBytes = 1000;        // one chat text
  size_t MaxNameBytes = 64;          // a channel name
  size_t MaxChannelsPerConnection = 32;
  size_t MaxChannels = 10000;        // kept by the service; past it an unsubscribed one is dropped
  size_t HistoryMessages = 100;      // kept per channel
  size_t HistoryBytes = 64 * 1024;   // kept per channel (texts and names)
  double MessagesPerSecond = 5;      // publishes and private messages, per account
  double MessageBurst = 10;
  double AddressMessagesPerSecond = 50;  // the same, for all accounts of one address
  double AddressMessageBurst = 100;
  // Private messages to a player who has not written to the sender, per account.
  double StrangerPrivatesPerMinute = 10;
  double StrangerPrivateBurst = 5;
  size_t ConnectionsPerAccount = 4;
  size_t ConnectionsPerAddress = 64;
  size_t MaxWatched = 256;           // names one connection watches
  size_t MaxBlocked = 256;           // players one account blocks
  // Block and unblock requests, per account and per address: each change is told
  // to the players it concerns, so toggling fast would flood them.
  double BlockChangesPerMinute = 30;
  double BlockChangeBurst = 10;
  double AddressBlockChangesPerMinute = 300;
  double AddressBlockChangeBurst = 100;
  int32_t HelloTimeoutMs = 10000;    // a connection without a hello by then is closed
  int64_t WallClockOffsetMs = 0;     // the server's wall clock against the machine's (its --clock)
};

using Outbox = server::SocketOutbox;
using Verifier = server::TokenVerifier;

struct ChatStats {
  int64_t Published = 0, Privates = 0, Refused = 0, ConnectionsClosed = 0;
};

class ChatService {
 public:
  ChatService(Limits limits, Outbox& out, Verifier verify);
  ~ChatService();

  void Open(ConnId conn, std::string address, int64_t nowMs);
  void Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs);
  void Closed(ConnId conn);
  // Closes connections that never said hello.
  void Tick(int64_t nowMs);

  // Whether `player` keeps what `sender` (a player's name) writes from himself.
  bool Blocks(int64_t player, const std::string& sender) const;
  std::set<std::string> Blocked(int64_t player) const;
  size_t ChannelCount() const;
  size_t HistoryBytes(const std::string& channel) const;
  ChatStats Stats() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace chatsrv
