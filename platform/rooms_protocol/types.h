#pragma once
// The vocabulary the room client and the room server share: typed properties,
// lobby filters, room options, the codes a refused request carries and the
// causes of a disconnect.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rooms {

// int32, double, text, array of text, flag.
using PropertyValue = std::variant<int32_t, double, std::string, std::vector<std::string>, bool>;
using Properties = std::map<std::string, PropertyValue>;

// The member property in which a player of a match declares the match it plays (the
// match's header as text): written once, and the server settles the match from it.
inline constexpr std::string_view kMatchHeaderKey = "MH";

enum class LobbyType : uint8_t { Default = 0, Sql = 1 };

// How a random join picks among the rooms that match: the fullest first, or
// the oldest first (one after the other, as rooms were made).
enum class MatchMode : uint8_t { FillRoom = 0, Serial = 1 };

// A predicate over a room's lobby-listed properties. A key the room does not
// list never matches; values are compared by type and value, never parsed.
struct Predicate {
  enum class Op : uint8_t { Equals = 1, Range = 2, NotIn = 3 };
  std::string Key;
  Op Kind = Op::Equals;
  // Equals: one value. Range: two int32 (inclusive). NotIn: any number.
  std::vector<PropertyValue> Values;
  bool operator==(const Predicate&) const = default;
};
// Every predicate must hold.
using Filter = std::vector<Predicate>;

struct RoomOptions {
  int32_t MaxPlayers = 0;  // 0: no limit
  bool IsOpen = true;
  bool IsVisible = true;
  int32_t PlayerTtlMs = 0;     // how long a dropped member may rejoin; 0: not at all, -1: for ever
  int32_t EmptyRoomTtlMs = 0;  // how long an empty room lives on
  Properties Props;
  std::vector<std::string> Listed;  // properties the lobby lists
  std::string Lobby;
  LobbyType Type = LobbyType::Default;
  std::vector<std::string> Plugins;  // accepted and ignored
  bool operator==(const RoomOptions&) const = default;
};

// Codes of a refused request.
namespace codes {
inline constexpr int16_t kOk = 0;
inline constexpr int16_t kInvalidOperation = -2;
inline constexpr int16_t kNotAllowedNow = -3;
inline constexpr int16_t kRoomExists = 32766;
inline constexpr int16_t kRoomFull = 32765;
inline constexpr int16_t kRoomClosed = 32764;
inline constexpr int16_t kServerFull = 32762;
inline constexpr int16_t kNoRandomRoom = 32760;
inline constexpr int16_t kRoomNotFound = 32758;
inline constexpr int16_t kTicketExpired = 32753;
inline constexpr int16_t kAlreadyJoined = 32750;        // this connection is in the room already
inline constexpr int16_t kInactiveMemberExists = 32749;  // the user is an inactive member: rejoin instead
inline constexpr int16_t kNoInactiveMember = 32748;      // rejoin, but the user has no place to take back
inline constexpr int16_t kActiveMemberExists = 32746;    // another connection of the same user is in the room
inline constexpr int16_t kLimitReached = 32743;          // a server limit (properties, sizes, message rate)
inline constexpr int16_t kStaleValue = 32742;            // an expected property value did not match
inline constexpr int16_t kInvalidAuthentication = 32767;
}  // namespace codes

enum class DisconnectCause : uint8_t {
  None = 0,
  ClientLogic = 1,          // this client asked
  AuthTicketExpired = 2,    // the token was refused or expired
  Timeout = 3,              // nothing heard from the server in time
  ExceptionOnConnect = 4,   // the connection could not be made
  ServerLogic = 5,          // the server closed the connection (a bad message, a limit)
  Other = 6,
};

// The wrapping millisecond clock of the server: the same value for every member.
// The difference later - earlier, correct across a wrap of the 32-bit value.
inline int32_t TimestampDiff(int32_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace rooms
