#pragma once
// How a bracket phase is drawn: one column per round, side by side; each match a box
// titled with its stage, and a connector (a bar up to the match it meets and a line
// towards the match they feed) so that every match sits level with the midpoint of
// the two that feed it. All of it is arithmetic on the height of one match box.

#include <optional>
#include <string>
#include <vector>

#include "platform/tournaments/tournament_records.h"

namespace tournament_rules {

// Where a match of a bracket phase sits (its round and number within the round, from 1).
struct BracketPlace {
  tournaments::PhaseType type = tournaments::PhaseType::SingleElimination;
  int rounds = 1;  // the phase's rounds
  int round = 1, number = 1;
  bool loserBracketSeeded = false;
};
bool IsBracket(tournaments::PhaseType type);
// Double elimination only: the loser-bracket matches that take in the winner bracket's losers.
bool InLosersBracket(const BracketPlace& p);
bool MergingInLosersBracket(const BracketPlace& p);

// "Final |", "Semifinals |", "Quaterfinals |" (double elimination: "Grand Final |",
// "LB Final |", "WB Final |", ...), or "" where the stage has no name.
std::string BracketStageLabel(const BracketPlace& p);
// "{stage} BO{N} | ..." by the match's state, "{stage} TBD" for a slot not made yet;
// nothing for a state the table does not know.
std::optional<std::string> BracketMatchTitle(const BracketPlace& p, const tournaments::Match& m);
// Whether the match shows its connector (none: another phase type, left as it was).
std::optional<bool> ConnectorShown(const BracketPlace& p);
// Whether a round's matches are made from fixed places of the rounds before (a single
// or double elimination's), so that bars can join each match to the one it feeds. The
// backend pairs a dynamic bracket's rounds by the teams' losses instead: its rounds
// are drawn side by side without connectors.
bool PairedByPlace(tournaments::PhaseType type);

// The connector's bar height and line width, from the box's height h and width w, the
// bar's width c and the line's base width b (none: left as it was).
struct ConnectorSize {
  std::optional<float> barHeight, lineWidth;
};
ConnectorSize ConnectorSizeOf(const BracketPlace& p, float h, float w, float c, float b);

// A column's gap between its matches, and its top padding (the places of missing
// matches above its first) and bottom padding (none: left as it was).
std::optional<float> ColumnSpacing(const BracketPlace& column, float h);
struct ColumnPadding {
  float top = 0;
  std::optional<float> bottom;
};
ColumnPadding ColumnPaddingOf(const BracketPlace& column, int minNumber, int maxNumber, float h, float spacing);

// A round's column: the phase's matches of that round and group in number order, with
// a "TBD" slot (id 0) for each place of a knock-out round whose match is not made yet.
struct BracketColumn {
  std::vector<tournaments::Match> matches;
  int minNumber = 0, maxNumber = 0;
};
BracketColumn BracketColumnOf(const std::vector<tournaments::Match>& all, const tournaments::Phase& phase, int rounds, int round, int group);

}  // namespace tournament_rules
