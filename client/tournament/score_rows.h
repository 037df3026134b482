#pragma once
// How a phase's standings read: one party's row (place, points and the numbers, or
// "-" while the party has not shown up), which group the view starts on, and where
// the table splits at the knock-out line.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/tournaments/tournament_records.h"

namespace tournament_rules {

struct ScoreRowText {
  std::string place, points, matchWins, matchLoses, gameWins, gameLoses, stat1Sum, stat2Sum, loseWeight, rounds, party;
};
ScoreRowText ScoreRow(const tournaments::Score& s);
// "2.50": two decimals, rounded half away from zero.
std::string TwoDecimals(double value);
// The party is out of the phase's play: shown up and every round of the phase played.
bool ScoreFinished(const tournaments::Score& s, const tournaments::Phase& phase);

bool HasGroups(const tournaments::Phase& phase);
// The group a scores view starts on: the player's own, else 1 with groups and 0 (all) without.
int ScoresGroup(const tournaments::Phase& phase);
// The group buttons: 1..groupCount with groups, none without.
std::vector<int> GroupButtons(const tournaments::Phase& phase);

// Where the standings of `entries` rows split: the first `first` go on to the next phase.
struct StandingsSplit {
  std::size_t first = 0;
  bool lineShown = false;
  std::string lineText;
};
StandingsSplit SplitStandings(const tournaments::Tournament& t, const tournaments::Phase& phase, std::size_t entries);

}  // namespace tournament_rules
