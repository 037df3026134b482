#pragma once
// The signalling relay's messages, one WebSocket binary message each, in the
// field-list codec the other services share. A peer says hello with its game
// backend session token; it then hosts one data room under a name, or connects
// to the host of one. Peers never reach each other directly: every byte goes
// through the relay, which knows the verified player behind each connection and
// tells each side who the other is. Connection ids are 16-bit and per network:
// a client's connection to its host is always 1; a host numbers its clients from 2.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/rooms_protocol/service_messages.h"

namespace rtc::proto {

inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kMaxMessage = 80 * 1024;
inline constexpr size_t kMaxText = 1024;       // a token, a room name, a reason
inline constexpr size_t kMaxBytes = 64 * 1024;  // one relayed payload
inline constexpr uint16_t kHostConnection = 1;

namespace codes {
inline constexpr int16_t kBadToken = rooms::wire::codes::kBadToken;
inline constexpr int16_t kBadMessage = rooms::wire::codes::kBadMessage;
inline constexpr int16_t kRateLimited = rooms::wire::codes::kRateLimited;
inline constexpr int16_t kRoomTaken = 4;
inline constexpr int16_t kNoSuchRoom = 5;
inline constexpr int16_t kRoomFull = 6;
inline constexpr int16_t kBusy = 7;  // this network already hosts or joined a room
inline constexpr int16_t kNoSuchConnection = 8;
inline constexpr int16_t kTooLarge = 9;
inline constexpr int16_t kTooManyConnections = 10;
inline constexpr int16_t kTooManyRooms = 11;
inline constexpr int16_t kNotAllowed = 12;  // a listener's media, say
}  // namespace codes

// ---- peer to relay ----

struct Hello {
  static constexpr uint8_t kType = 1;
  std::string Token;
};
struct StartServer {
  static constexpr uint8_t kType = 2;
  std::string Room;
};
struct ConnectTo {
  static constexpr uint8_t kType = 3;
  std::string Room;
};
struct Send {
  static constexpr uint8_t kType = 4;
  uint16_t Connection = 0;
  bool Reliable = true;
  std::vector<uint8_t> Bytes;
};
struct Disconnect {  // one connection of this network (a client's 1 leaves the room)
  static constexpr uint8_t kType = 5;
  uint16_t Connection = 0;
};
struct StopServer {
  static constexpr uint8_t kType = 6;
};

// A conference: every member of a room of this name reaches every other through
// the relay, which numbers the members (from 1, per conference) and stamps each
// payload with its sender. A member the relay counts as a listener (a spectator
// of that match) sends and receives no media, and its texts reach listeners only.
enum class Payload : uint8_t { Text = 0, Data = 1, Audio = 2, Video = 3 };
inline constexpr uint8_t kPayloadKinds = 4;

struct JoinConference {
  static constexpr uint8_t kType = 7;
  std::string Room;
};
struct LeaveConference {
  static constexpr uint8_t kType = 8;
};
struct ConferenceSend {  // to every other member the rules let it reach
  static constexpr uint8_t kType = 9;
  uint8_t Kind = 0;  // a Payload
  bool Reliable = true;
  std::vector<uint8_t> Bytes;
};

// ---- relay to peer ----

struct Welcome {
  static constexpr uint8_t kType = 64;
  std::string Name;  // the verified player of the token
  int64_t PlayerId = 0;
};
using Refused = rooms::wire::Refused;  // sent before the connection is closed
struct ServerInitialized {
  static constexpr uint8_t kType = 66;
  std::string Room;
};
struct ServerInitFailed {
  static constexpr uint8_t kType = 67;
  std::string Room;
  int16_t Code = 0;
  std::string Message;
};
struct ServerClosed {
  static constexpr uint8_t kType = 68;
  std::string Room;
};
// A connection opened: on the host a client joined; on a client, its connection (1)
// to the host. The player is the one the relay verified on the other side.
struct NewConnection {
  static constexpr uint8_t kType = 69;
  uint16_t Connection = 0;
  std::string Name;
  int64_t PlayerId = 0;
};
struct ConnectionFailed {
  static constexpr uint8_t kType = 70;
  std::string Room;
  int16_t Code = 0;
  std::string Message;
};
struct Disconnected {
  static constexpr uint8_t kType = 71;
  uint16_t Connection = 0;
};
struct Received {
  static constexpr uint8_t kType = 72;
  uint16_t Connection = 0;
  bool Reliable = true;
  std::vector<uint8_t> Bytes;
};
using Failed = rooms::wire::Failed;  // a request refused; the connection stays

struct ConferenceJoined {
  static constexpr uint8_t kType = 74;
  std::string Room;
  uint16_t Member = 0;  // this network's number in the conference
  bool Listener = false;
};
struct MemberJoined {  // also sent, one each, for the members already there
  static constexpr uint8_t kType = 75;
  uint16_t Member = 0;
  std::string Name;
  int64_t PlayerId = 0;
  bool Listener = false;
};
struct MemberLeft {
  static constexpr uint8_t kType = 76;
  uint16_t Member = 0;
};
struct ConferenceReceived {
  static constexpr uint8_t kType = 77;
  uint16_t From = 0;
  uint8_t Kind = 0;
  bool Reliable = true;
  std::vector<uint8_t> Bytes;
};
struct ConferenceFailed {  // the join refused, or the conference left
  static constexpr uint8_t kType = 78;
  std::string Room;
  int16_t Code = 0;
  std::string Message;
};

using Message = std::variant<Hello, StartServer, ConnectTo, Send, Disconnect, StopServer, JoinConference, LeaveConference,
                             ConferenceSend, Welcome, Refused, ServerInitialized, ServerInitFailed, ServerClosed, NewConnection,
                             ConnectionFailed, Disconnected, Received, Failed, ConferenceJoined, MemberJoined, MemberLeft,
                             ConferenceReceived, ConferenceFailed>;

std::vector<uint8_t> Encode(const Message& m);
using Decoded = rooms::wire::DecodedMessage<Message>;
Decoded Decode(std::span<const uint8_t> bytes);
bool FromClient(const Message& m);
using Wire = rooms::wire::ServiceProtocol<Message, Hello, &Encode, &Decode, codes::kTooManyConnections>;

}  // namespace rtc::proto
