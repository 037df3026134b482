#pragma once
// Who belongs to a league, for the rooms kept for its members: a friends league's
// signed-up players, a league's entrants (everyone, when its entry is free). A card
// that is no league has no members.

#include <memory>
#include <string>

#include "servers/core/room_members.h"
#include "servers/game/backend.h"

namespace game {

bool IsLeagueMember(Connection& c, const std::string& card, std::int64_t player);

class LeagueMembers : public server::RoomMembers {
 public:
  explicit LeagueMembers(std::shared_ptr<Backend> backend) : backend_(std::move(backend)) {}
  bool Member(std::int64_t playerId, std::string_view id) override;

 private:
  std::shared_ptr<Backend> backend_;
};

}  // namespace game
