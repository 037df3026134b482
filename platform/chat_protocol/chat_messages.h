#pragma once
// The chat service's messages, one WebSocket binary message each, in the field-list
// codec the room protocol uses. A client never names itself: the service takes the
// player from the session token of its hello and stamps every message it relays
// with that player's verified name and numeric id.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/rooms_protocol/service_messages.h"

namespace chat::proto {

inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kMaxMessage = 256 * 1024;
inline constexpr size_t kMaxText = 4096;  // a chat text, a channel, a name
inline constexpr size_t kMaxList = 512;   // channels, names, a history batch

// The status numbers of the chat service (online is what the game sets).
enum Status : int32_t { kOffline = 0, kInvisible = 1, kOnline = 2, kAway = 3, kPlaying = 5 };

// Why a request was refused, in Failed and Refused.
namespace codes {
inline constexpr int16_t kBadToken = rooms::wire::codes::kBadToken;
inline constexpr int16_t kBadMessage = rooms::wire::codes::kBadMessage;
inline constexpr int16_t kRateLimited = rooms::wire::codes::kRateLimited;
inline constexpr int16_t kTooManyChannels = 4;
inline constexpr int16_t kNotSubscribed = 5;
inline constexpr int16_t kNoSuchUser = 6;
inline constexpr int16_t kTooLong = 7;
inline constexpr int16_t kTooManyConnections = 8;
inline constexpr int16_t kStrangerLimit = 9;
inline constexpr int16_t kTooManyBlocked = 10;
}  // namespace codes

// ---- client to server ----

struct Hello {
  static constexpr uint8_t kType = 1;
  std::string Token, AppId, AppVersion;
  int32_t Status = kOnline;
};
struct Subscribe {
  static constexpr uint8_t kType = 2;
  std::vector<std::string> Channels;
  int32_t LastId = 0;    // messages after this id
  int32_t History = -1;  // how many of the kept ones: -1 all, 0 none
  bool PublishSubscribers = true;
};
struct Unsubscribe {
  static constexpr uint8_t kType = 3;
  std::vector<std::string> Channels;
};
struct Publish {
  static constexpr uint8_t kType = 4;
  std::string Channel, Text;
};
struct SendPrivate {
  static constexpr uint8_t kType = 5;
  std::string Target, Text;  // the target's player name
};
struct SetStatus {
  static constexpr uint8_t kType = 6;
  int32_t Status = kOnline;
  std::string Message;
};
struct WatchUsers {  // whose status changes to tell (friends)
  static constexpr uint8_t kType = 7;
  std::vector<std::string> Names;
};
// Players whose messages the service keeps from this account (public lines, the
// history given on subscribing, private messages), or lets through again. The
// list lasts while the account has a connection: the game sends its whole list
// after each hello, before it subscribes.
struct BlockUsers {
  static constexpr uint8_t kType = 8;
  std::vector<std::string> Names;
  bool Blocked = true;
};

// ---- server to client ----

struct Welcome {
  static constexpr uint8_t kType = 64;
  std::string Name;  // the verified player of the token
  int64_t PlayerId = 0;
  int64_t ServerTimeMs = 0;  // the service's clock, shared by every player's stamps
};
using Refused = rooms::wire::Refused;  // sent before the connection is closed
struct Subscribed {
  static constexpr uint8_t kType = 66;
  std::string Channel;
  bool Ok = false;
  std::vector<std::string> Subscribers;
};
struct Unsubscribed {
  static constexpr uint8_t kType = 67;
  std::string Channel;
};
struct Entry {
  int32_t Id = 0;
  std::string Sender;
  int64_t SenderId = 0;
  std::string Text;
  bool operator==(const Entry&) const = default;
};
struct Messages {  // history on subscribing, then each new message
  static constexpr uint8_t kType = 68;
  std::string Channel;
  std::vector<Entry> Entries;
};
struct PrivateMessage {  // to the target, and the echo to the sender's own connections
  static constexpr uint8_t kType = 69;
  std::string Sender;
  int64_t SenderId = 0;
  std::string Target, Text;
};
struct StatusUpdate {
  static constexpr uint8_t kType = 70;
  std::string User;
  int32_t Status = kOffline;
  std::string Message;
};
struct UserSubscribed {
  static constexpr uint8_t kType = 71;
  std::string Channel, User;
};
struct UserUnsubscribed {
  static constexpr uint8_t kType = 72;
  std::string Channel, User;
};
using Failed = rooms::wire::Failed;  // a request refused; the connection stays

using Message = std::variant<Hello, Subscribe, Unsubscribe, Publish, SendPrivate, SetStatus, WatchUsers, BlockUsers, Welcome, Refused,
                             Subscribed, Unsubscribed, Messages, PrivateMessage, StatusUpdate, UserSubscribed,
                             UserUnsubscribed, Failed>;

std::vector<uint8_t> Encode(const Message& m);
using Decoded = rooms::wire::DecodedMessage<Message>;
Decoded Decode(std::span<const uint8_t> bytes);
bool FromClient(const Message& m);
using Wire = rooms::wire::ServiceProtocol<Message, Hello, &Encode, &Decode, codes::kTooManyConnections>;

}  // namespace chat::proto
