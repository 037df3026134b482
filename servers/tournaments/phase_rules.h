#pragma once
// How a phase pairs its teams round by round and orders them at its end, from the
// matches decided so far. Pure: the same matches give the same pairings.
//
// Single elimination is a fixed bracket of the next power of two, seeded so that the
// first seeds meet last (a missing seed is a bye); double elimination is a fixed
// bracket too, its winners' and losers' rounds sharing columns (below); dynamic
// brackets pair the teams with as many losses among themselves until one team is
// left below the phase's loss limit; round robin is the circle method within each
// group; the arena pairs teams of neighbouring standings for its set rounds.
//
// Double elimination over a bracket of 2^n places plays 2n rounds. Round 1 is the
// winners' first; the winners' round k (from 2) is round 2k - 2; the losers' round j
// is round j + 1, and the final (the winners' champion against the losers') round 2n.
// In a round the winners' places come first, then the losers' matches: each match
// takes its teams from fixed places of the round before, so that a bracket drawn from
// the places joins each match to the ones that fed it. The winners' losers drop into
// the losers' rounds 1, 2, 4, 6...; a team is out at its second loss or in the final.

#include <vector>

#include "servers/tournaments/tournament.h"

namespace tournamentsrv {

struct Pairing {
  int teamA = 0, teamB = 0;  // teamB 0: a bye, won by teamA
  int group = 1;
  std::string bracket = "W";
  int number = 0;  // its place in the round, from 1 (0: after the one before)
};

// Double elimination: the places of a round's winners' matches; its losers' matches
// are numbered after them.
int WinnersPlaces(int round, int rounds);

// The pairings of the phase's next round (`phase.round` + 1) from the phase's matches;
// empty when the phase is over.
std::vector<Pairing> NextRound(const Phase& phase, const std::vector<const Match*>& matches);

// The standings of the phase (of one group, or all for 0), best first.
std::vector<Score> Standings(const Phase& phase, const std::vector<const Match*>& matches, int group);

// One team's figures in a phase from its settled matches. A table's team stands at its
// own place; in a bracket the teams still in share the top places and the teams put out
// in the same round the places just below those put out later. `rounds` is the last
// round the team has played through (a bye counts; a double elimination's rounds
// without a match of the team's are passed over).
struct TeamFigures {
  bool takesPart = false;
  int top = 0, bottom = 0, points = 0, losses = 0, rounds = 0;
};
TeamFigures FiguresOf(const Phase& phase, const std::vector<const Match*>& matches, int team);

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
