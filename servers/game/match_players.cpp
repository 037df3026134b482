/*
 * Looks up a match's two player ids, player one first, and gives nothing when the match is unknown
 * or either id is NULL.
 */
#include "servers/game/match_players.h"

namespace game {

std::optional<std::array<std::int64_t, 2>> MatchPlayers::Players(std::int64_t matchId) {
  auto c = backend_->Db().Acquire();
  Statement s = c->Prepare(
      "SELECT player_one_id, player_two_id FROM matches WHERE id = ?1 AND player_one_id IS NOT NULL AND player_two_id IS NOT NULL");
  s.Bind(1, matchId);
  if (!s.Step()) return std::nullopt;
  return std::array<std::int64_t, 2>{s.Int(0), s.Int(1)};
}

}  // namespace game
