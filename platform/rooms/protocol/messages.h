#pragma once
// The room protocol's messages, one WebSocket binary message each:
//   u8 protocol version, u8 message type, then the body (little-endian).
// Every message type is declared once here and dispatched by its type byte;
// its fields are listed once, for writing and reading alike. The decoder
// checks every length and range, and a message with bytes left over, an
// unknown type or another version is refused with the reason.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/rooms/protocol/types.h"
#include "platform/rooms/protocol/wire.h"

namespace rooms::proto {

// 2: compare-and-set can expect a property to be absent; 3: an input carries checksums
inline constexpr uint8_t kVersion = 4;
inline constexpr size_t kMaxMessage = 1 << 20;
inline constexpr size_t kMaxText = 4096;       // names, ids, a property's text
inline constexpr size_t kMaxList = 1024;       // entries of any list
inline constexpr size_t kMaxPayload = 4096;    // a step's player data or command
inline constexpr size_t kMaxInputsAhead = 64;  // inputs one SendInput carries after its own
inline constexpr int kSlots = 2;               // lockstep slots: actors 1 and 2
// A slot's flag in a step: the relay sets it when the slot sent nothing in time (or
// left). The other flag bits are the game's own and pass through unread.
inline constexpr uint8_t kFlagSlotAbsent = 2;

// ---- client to server ----

struct Hello {
  static constexpr uint8_t kType = 1;
  std::string UserId, Token, AppVersion;
};
struct JoinLobby {
  static constexpr uint8_t kType = 2;
  std::string Name;
  LobbyType Type = LobbyType::Default;
};
struct LeaveLobby {
  static constexpr uint8_t kType = 3;
};
enum class EnterMode : uint8_t { Create = 0, Join = 1, JoinOrCreate = 2, Rejoin = 3 };
struct EnterRoom {
  static constexpr uint8_t kType = 4;
  EnterMode Mode = EnterMode::Join;
  std::string Name;  // may be empty for Create: the server names the room
  RoomOptions Options;
};
struct JoinRandom {
  static constexpr uint8_t kType = 5;
  std::string Lobby;
  LobbyType Type = LobbyType::Default;
  Filter Where;
  MatchMode Mode = MatchMode::FillRoom;
  bool CreateIfNone = false;
  std::string Name;  // of the room to create
  RoomOptions Options;
};
struct LeaveRoom {
  static constexpr uint8_t kType = 6;
  bool BecomeInactive = false;
};
struct SetProperties {
  static constexpr uint8_t kType = 7;
  int32_t Actor = 0;  // 0: the room's
  Properties Props;
  Properties Expected;  // compare-and-set: each must hold before the write
  std::optional<std::vector<std::string>> Listed;  // room only: the new lobby listing
  std::optional<bool> Open, Visible;                // room only
  std::vector<std::string> ExpectedAbsent;  // compare-and-set: none of these may be set before the write
};
struct FindFriends {
  static constexpr uint8_t kType = 8;
  std::vector<std::string> Ids;
};
struct SlotStep {
  uint32_t Input = 0;
  uint8_t Flags = 0;
  std::vector<uint8_t> Payload;
  bool operator==(const SlotStep&) const = default;
};
struct SendInput {
  static constexpr uint8_t kType = 9;
  int32_t Step = 0;
  uint32_t Input = 0;
  uint8_t Flags = 0;
  std::vector<uint8_t> Payload;
  // The sender's checksums of confirmed steps ChecksumsFrom, +1, ... riding on the input
  // (each as a SendChecksum would report it): one message a step instead of two.
  int32_t ChecksumsFrom = 0;
  std::vector<uint64_t> Checksums;
  // Inputs for the steps after Step (Step+1, Step+2, ...): what a frame sends, in one message.
  std::vector<SlotStep> Then;
};
struct SendChecksum {
  static constexpr uint8_t kType = 10;
  int32_t Step = 0;
  uint64_t Checksum = 0;
};
struct Ping {
  static constexpr uint8_t kType = 11;
  int32_t ClientTime = 0;
};

// ---- server to client ----

struct Welcome {
  static constexpr uint8_t kType = 64;
  std::string Region;
  int32_t ServerTime = 0;
};
struct Refused {  // sent before the server closes the connection
  static constexpr uint8_t kType = 65;
  DisconnectCause Cause = DisconnectCause::ServerLogic;
  int16_t Code = 0;
  std::string Message;
};
struct LobbyJoined {
  static constexpr uint8_t kType = 66;
  std::string Name;
  LobbyType Type = LobbyType::Default;
};
struct LobbyLeft {
  static constexpr uint8_t kType = 67;
};
struct RoomInfo {
  std::string Name;
  int32_t PlayerCount = 0, MaxPlayers = 0;
  bool IsOpen = true, IsVisible = true, Removed = false;
  Properties Listed;  // only the properties the room lists
  bool operator==(const RoomInfo&) const = default;
};
struct RoomList {
  static constexpr uint8_t kType = 68;
  std::vector<RoomInfo> Rooms;  // changes since the last list (Removed for gone ones)
};
struct Member {
  int32_t Actor = 0;
  std::string UserId;
  bool Active = true;
  Properties Props;
  bool operator==(const Member&) const = default;
};
struct Joined {
  static constexpr uint8_t kType = 69;
  bool Created = false;
  std::string Name;
  int32_t LocalActor = 0, Master = 0;
  int32_t MaxPlayers = 0, PlayerTtlMs = 0;
  bool IsOpen = true, IsVisible = true;
  Properties Props;
  std::vector<std::string> Listed;
  std::vector<Member> Members;
  int32_t NextStep = 0;  // the lockstep step the server confirms next (the log follows as Steps)
};
enum class Operation : uint8_t {
  Create = 0, Join = 1, JoinOrCreate = 2, Rejoin = 3, JoinRandom = 4, JoinLobby = 5, SetProperties = 6,
  Input = 7, Leave = 8, Connect = 9,
};
struct OpFailed {
  static constexpr uint8_t kType = 70;
  Operation Op = Operation::Join;
  int16_t Code = 0;
  std::string Message;
};
struct MemberJoined {
  static constexpr uint8_t kType = 71;
  Member Who;
  bool Rejoined = false;
};
struct MemberLeft {
  static constexpr uint8_t kType = 72;
  int32_t Actor = 0;
  bool Inactive = false;  // may still rejoin
};
struct MasterChanged {
  static constexpr uint8_t kType = 73;
  int32_t Actor = 0;
};
struct PropertiesChanged {
  static constexpr uint8_t kType = 74;
  int32_t Actor = 0;   // 0: the room's
  int32_t Sender = 0;  // who wrote them (0: the server)
  Properties Props;
  std::optional<std::vector<std::string>> Listed;
  std::optional<bool> Open, Visible;
};
struct Left {
  static constexpr uint8_t kType = 75;
};
struct FriendInfo {
  std::string Id;
  bool Online = false;
  std::string Room;
  bool operator==(const FriendInfo&) const = default;
};
struct FriendList {
  static constexpr uint8_t kType = 76;
  std::vector<FriendInfo> Friends;
};
using ConfirmedStep = std::array<SlotStep, kSlots>;
struct Steps {  // confirmed steps First, First+1, ...
  static constexpr uint8_t kType = 77;
  int32_t First = 0;
  std::vector<ConfirmedStep> Entries;
};
struct Desync {
  static constexpr uint8_t kType = 78;
  int32_t Step = 0;
  std::array<uint64_t, kSlots> Checksums{};
};
struct Pong {
  static constexpr uint8_t kType = 79;
  int32_t ClientTime = 0, ServerTime = 0;
};

using Message = std::variant<Hello, JoinLobby, LeaveLobby, EnterRoom, JoinRandom, LeaveRoom, SetProperties,
                             FindFriends, SendInput, SendChecksum, Ping, Welcome, Refused, LobbyJoined, LobbyLeft,
                             RoomList, Joined, OpFailed, MemberJoined, MemberLeft, MasterChanged, PropertiesChanged,
                             Left, FriendList, Steps, Desync, Pong>;

std::vector<uint8_t> Encode(const Message& m);

struct Decoded {
  std::optional<Message> Value;
  std::string Error;  // set when Value is empty
};
Decoded Decode(std::span<const uint8_t> bytes);

// Whether a message is one a client may send (the server refuses the others).
bool FromClient(const Message& m);

}  // namespace rooms::proto
