#pragma once
// Who belongs to a league or to a tournament, for the services that keep rooms
// for their members only (the relay's league and tournament chat rooms). The
// game backend answers for its leagues, the tournament service for its
// tournaments; the id is the text that names the room, taken as it is.

#include <cstdint>
#include <string_view>

namespace server {

class RoomMembers {
 public:
  virtual ~RoomMembers() = default;
  // False for an id that names nothing. Thread-safe.
  virtual bool Member(std::int64_t playerId, std::string_view id) = 0;
};

}  // namespace server
