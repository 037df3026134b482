#pragma once
// A match as the backend stores it, read from its row; shared by the match routes
// and the settlement.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/game/database.h"

namespace game {

inline constexpr std::string_view kMatchColumns =
    "id, status, winner_name, p1_goal, p2_goal, p1_duration, p2_duration, duration, player_one, player_two, room_name, "
    "is_rematch, match_type, card_id, secret_id, created_by, result_by, player_one_id, player_two_id, reason, is_valid, state, turn";

struct MatchRow {
  std::int64_t id = 0;
  std::string status, winner, p1, p2, room, type, card, secret, reason;
  std::int64_t p1Goal = 0, p2Goal = 0, createdBy = 0, resultBy = 0, p1Id = 0, p2Id = 0;
  std::int64_t state = 0, turn = 0;  // the last state a player reported while it was played
  double p1Duration = 0, p2Duration = 0, duration = 0;
  bool rematch = false, valid = true;

  bool Has(std::int64_t player) const { return player == p1Id || player == p2Id || player == createdBy; }
};

// From a statement that selected kMatchColumns first.
MatchRow ReadMatch(const Statement& s);
std::optional<MatchRow> FindMatch(Connection& c, std::int64_t id);

}  // namespace game
