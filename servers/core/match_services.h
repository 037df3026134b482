#pragma once
// The narrow seams between the game backend and the room service for matches:
// the backend asks who holds a room's two places (a match is made only for
// them), and the settler hands the backend what the server's own replay of a
// room's match decided, or that it could not be settled. Each side could be
// its own process behind these; neither reaches into the other.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class MatchRooms {
 public:
  virtual ~MatchRooms() = default;
  // The accounts in a room's two playing places (0 for an empty place); nothing for no such room.
  virtual std::optional<std::array<std::int64_t, 2>> Players(std::string_view room) = 0;
  // Whether both players have declared the room's match (from then on its steps are the
  // server's to settle); false for no such room.
  virtual bool Begun(std::string_view room) = 0;
};

// A room's match as the server's replay of its confirmed inputs ended it.
struct SettledMatch {
  std::string room;
  std::array<std::int64_t, 2> players{};  // the accounts of slots 0 and 1
  std::array<std::int32_t, 2> goals{};
  int winnerSlot = -1;                        // -1: a draw
  std::array<double, 2> turnSeconds{};        // each slot's time on its turns
  std::string reason;                         // the simulation's end reason
  std::string line;                           // the result line, as the match runner prints it
};

// A room's match that cannot be settled (the room went before the end, the players
// declared different matches, the log cannot be replayed): void, stakes returned.
struct VoidedMatch {
  std::string room;
  std::array<std::int64_t, 2> players{};
  std::string why;
};

class MatchLedger {
 public:
  virtual ~MatchLedger() = default;
  // Each stores once: a second call for the same match changes nothing. Thread-safe.
  virtual void Settle(const SettledMatch& match) = 0;
  virtual void Void(const VoidedMatch& match) = 0;
  // The room went before both players declared its match: the match made for it was never
  // played, whoever its players were. Void, stakes returned.
  virtual void VoidUnplayed(const std::string& room, const std::string& why) = 0;
};

}  // namespace server
