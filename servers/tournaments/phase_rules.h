#pragma once
// How a phase pairs its teams round by round and orders them at its end, from the
// matches decided so far. Pure: the same matches give the same pairings.
//
// Single elimination is a fixed bracket of the next power of two, seeded so that the
// first seeds meet last (a missing seed is a bye); double elimination and dynamic
// brackets pair the teams with as many losses among themselves until one team is
// left below the phase's loss limit; round robin is the circle method within each
// group; the arena pairs teams of neighbouring standings for its set rounds.

#include <vector>

#include "servers/tournaments/tournament.h"

namespace tournamentsrv {

struct Pairing {
  int teamA = 0, teamB = 0;  // teamB 0: a bye, won by teamA
  int group = 1;
  std::string bracket = "W";
};

// The pairings of the phase's next round (`phase.round` + 1) from the phase's matches;
// empty when the phase is over.
std::vector<Pairing> NextRound(const Phase& phase, const std::vector<const Match*>& matches);

// The standings of the phase (of one group, or all for 0), best first.
std::vector<Score> Standings(const Phase& phase, const std::vector<const Match*>& matches, int group);

// The phase's teams, best first, once it is over; with groups, the first of each
// group, then the second of each, and so on (so that the next phase's first N take
// the same number from every group).
std::vector<int> Ranking(const Phase& phase, const std::vector<const Match*>& matches);

// The rounds a phase of `teams` teams plays when that is known at its start (0: it
// follows from the results, as with double elimination).
int PlannedRounds(const PhaseRule& rule, int teams, int groupTeams);

// The first seeds meet last: the seed in each slot of a bracket of `size` (a power of two).
std::vector<int> BracketOrder(int size);

}  // namespace tournamentsrv
