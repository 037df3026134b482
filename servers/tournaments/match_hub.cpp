/*
 * Keeps track of who is present at a match and opens a game's session once both sides are there.
 * Each request locks the book, has PlayersMatch find the match and check the caller, and answers
 * with data or a refusal. Joining and opening a session both record an arrival, which fades after
 * kHubSeconds unless repeated.
 */
#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {

namespace {

Outcome Refusal(std::string code, std::string message) {
  Outcome o;
  o.code = std::move(code);
  o.message = std::move(message);
  return o;
}

}  // namespace

// Presence ends exactly kHubSeconds after the last arrival, so a player stays present only by
// arriving again in time.
bool Book::AtHub(const Match& m, std::int64_t playerId) const {
  const auto it = m.atHub.find(playerId);
  return it != m.atHub.end() && Now() - it->second < kHubSeconds && !m.leftHub.contains(playerId);
}

// Measured from the deadline and not from now, so asking late does not change the answer.
bool Book::CameBefore(const Match& m, std::int64_t playerId) const {
  const auto it = m.atHub.find(playerId);
  return it != m.atHub.end() && it->second >= m.deadline - kHubSeconds && !m.leftHub.contains(playerId);
}

// Expects mutex_ to be held. Advancing comes first, so the lookup and the checks see the book
// after whatever it changes. On a refusal both pointers are null.
std::pair<Tournament*, Match*> Book::PlayersMatch(const server::Identity& caller, std::int64_t matchId, Outcome& refusal) {
  AdvanceLocked(Now());
  const auto it = tournamentOfMatch_.find(matchId);
  Tournament* t = it == tournamentOfMatch_.end() ? nullptr : Find(it->second);
  Match* m = t ? t->FindMatch(matchId) : nullptr;
  if (!m) {
    refusal = Refusal("invalidMatch", "No such match");
    return {nullptr, nullptr};
  }
  // Only the token's player, and only when he plays in this match.
  if (SideOf(*t, *m, caller.playerId) < 0) {
    refusal = Refusal("notInMatch", "You do not play in this match");
    return {nullptr, nullptr};
  }
  // A second team of 0 is a bye: there is nobody to meet.
  if (m->Finished() || m->teams[1] == 0) {
    refusal = Refusal("matchOver", "This match is over");
    return {nullptr, nullptr};
  }
  return {t, m};
}

std::pair<Tournament*, Match*> Book::ArriveAtMatch(const server::Identity& caller, std::int64_t matchId, Outcome& refusal) {
  const auto found = PlayersMatch(caller, matchId, refusal);
  if (Match* m = found.second) {
    // Arriving restarts the clock and undoes an earlier leave; without the erase a returning
    // player would still count as gone.
    m->atHub[caller.playerId] = Now();
    m->leftHub.erase(caller.playerId);
  }
  return found;
}

Outcome Book::LeaveMatch(const server::Identity& caller, std::int64_t matchId) {
  std::lock_guard lock(mutex_);
  Outcome o;
  const auto [t, m] = PlayersMatch(caller, matchId, o);
  if (!m) return o;
  // Only the token's own player leaves; whoever else is there stays.
  if (m->atHub.contains(caller.playerId)) m->leftHub.insert(caller.playerId);
  o.data = MatchJson(*t, *m, caller);
  return o;
}

Outcome Book::JoinMatch(const server::Identity& caller, std::int64_t matchId) {
  std::lock_guard lock(mutex_);
  Outcome o;
  const auto [t, m] = ArriveAtMatch(caller, matchId, o);
  if (!m) return o;
  o.data = MatchJson(*t, *m, caller);
  return o;
}

Outcome Book::OpenGameSession(const server::Identity& caller, std::int64_t matchId) {
  std::lock_guard lock(mutex_);
  Outcome o;
  // The arrival stands even when the session is refused below, so two players who both keep asking
  // find each other.
  const auto [t, m] = ArriveAtMatch(caller, matchId, o);
  if (!m) return o;
  // Every side must be at the hub: a session is not opened against an absent opponent.
  for (int side = 0; side < 2; ++side) {
    const Team* team = t->FindTeam(m->teams[static_cast<std::size_t>(side)]);
    // One present member is enough for a side.
    bool here = false;
    if (team)
      for (const Member& member : team->members) here = here || AtHub(*m, member.playerId);
    if (!here) return Refusal("opponentAbsent", "Your opponent is not at the match yet");
  }
  m->sessionGame = m->gameCount;
  // A game's session is named by its match and its number, as the match's games are.
  o.data = Json{{"id", m->id * 100 + m->gameCount}, {"matchId", m->id}, {"game", m->gameCount}, {"room", m->Room()},
                {"deadline", m->deadline}};
  return o;
}

}  // namespace tournamentsrv
