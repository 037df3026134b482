/*
 * Decides membership from the card's row: its kind, bet type and fee say whether a sign-up is
 * needed. LeagueMembers puts the same question on a connection acquired for the call.
 */
#include "servers/game/league_members.h"

#include "servers/game/friends_league.h"

namespace game {

bool IsLeagueMember(Connection& c, const std::string& card, std::int64_t player) {
  Statement s = c.Prepare("SELECT kind, bet_type, entry_fee FROM cards WHERE id = ?1");
  s.Bind(1, card);
  if (!s.Step()) return false;
  const std::string kind = s.Text(0), betType = s.Text(1);
  const std::int64_t fee = s.Int(2);
  // A fee of 0 admits every player id without looking for a sign-up.
  if (kind == "league") return fee == 0 || IsSignedUp(c, card, player);
  return betType == "pwfLeague" && IsSignedUp(c, card, player);
}

bool LeagueMembers::Member(std::int64_t playerId, std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  auto c = backend_->Db().Acquire();
  return IsLeagueMember(*c, std::string(id), playerId);
}

}  // namespace game
