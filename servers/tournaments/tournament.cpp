/*
 * Looks up entries, teams and matches in a tournament's own vectors by a linear scan, null when
 * nothing matches, and counts the parties that have members; adding to a vector can leave earlier
 * pointers into it dangling.
 */
#include "servers/tournaments/tournament.h"

namespace tournamentsrv {

Entry* Tournament::FindEntry(std::int64_t playerId) {
  for (Entry& e : entries)
    if (e.playerId == playerId) return &e;
  return nullptr;
}

Team* Tournament::FindTeam(int teamId) {
  for (Team& t : teams)
    if (t.id == teamId) return &t;
  return nullptr;
}

const Team* Tournament::FindTeam(int teamId) const {
  for (const Team& t : teams)
    if (t.id == teamId) return &t;
  return nullptr;
}

Match* Tournament::FindMatch(std::int64_t matchId) {
  for (Match& m : matches)
    if (m.id == matchId) return &m;
  return nullptr;
}

int Tournament::ConfirmedTeams() const {
  int n = 0;
  for (const Team& t : teams) n += !t.members.empty();
  return n;
}

}  // namespace tournamentsrv
