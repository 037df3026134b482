/*
 * Works out how a bracket is drawn from the place of a match or a column, using plain arithmetic
 * and no stored state. BracketColumnOf gathers a round's matches and their lowest and highest
 * number; ColumnPaddingOf takes these together with the gap from ColumnSpacing. The gap, the
 * padding and the connector bars rest on the same powers of two of the box height, so a change to
 * one has to be matched in the others or the boxes and bars drift apart.
 */
#include "client/tournament/bracket_rules.h"

#include <algorithm>
#include <climits>

#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "client/tournament/tournament_rules.h"

namespace tournament_rules {

using tournaments::MatchStatus;
using tournaments::PhaseType;

namespace {

// The clamp keeps the shift defined for a negative exponent, which gives 1, and caps it at 2^20,
// which a float holds exactly.
float Pow2(int e) { return static_cast<float>(1 << std::clamp(e, 0, 20)); }

}  // namespace

bool IsBracket(PhaseType type) {
  return type == PhaseType::SingleElimination || type == PhaseType::DoubleElimination || type == PhaseType::DynamicBrackets;
}

bool InLosersBracket(const BracketPlace& p) {
  return p.type == PhaseType::DoubleElimination && !InWinnersBracket(p.number, p.round, p.rounds);
}

// Seeding shifts the pattern by one round: loser-bracket round 3 merges without seeding, while
// with it rounds 2 and 4 do.
bool MergingInLosersBracket(const BracketPlace& p) {
  return InLosersBracket(p) && (p.loserBracketSeeded ? p.round % 2 == 0 : p.round % 2 == 1);
}

std::string BracketStageLabel(const BracketPlace& p) {
  const int d = p.rounds - p.round;
  if (p.type == PhaseType::SingleElimination || p.type == PhaseType::DynamicBrackets) {
    switch (d) {
      case 0: return Localize("Tournament.Stage.Final");
      case 1: return Localize("Tournament.Stage.Semifinals");
      case 2: return Localize("Tournament.Stage.Quaterfinals");
      default: return "";
    }
  }
  if (p.type != PhaseType::DoubleElimination) return "";
  if (d == 0) return Localize("Tournament.Stage.GrandFinal");
  if (d == 1) return Localize("Tournament.Stage.LBFinal");
  // Has to follow the checks for the last two rounds, which name the stage whatever the match's
  // number. With 7 rounds, round 5 is the winner bracket's final and round 3 its semifinals; round
  // 4 has no name.
  if (!InWinnersBracket(p.number, p.round, p.rounds)) return "";
  switch (d) {
    case 2: return Localize("Tournament.Stage.WBFinal");
    case 4: return Localize("Tournament.Stage.WBSemifinals");
    case 5:
    case 6: return Localize("Tournament.Stage.WBQuaterfinals");
    default: return "";
  }
}

std::optional<std::string> BracketMatchTitle(const BracketPlace& p, const tournaments::Match& m) {
  const std::string stage = BracketStageLabel(p);
  const std::string bo = " BO" + std::to_string(m.maxGames) + " | ";
  switch (m.status) {
    case MatchStatus::Unknown: return stage + " " + Localize("Tournament.Stage.Tbd");
    case MatchStatus::Created:
    case MatchStatus::WaitingForOpponent: return stage + bo + Localize("Tournament.Match.NotStarted");
    case MatchStatus::GameReady:
    case MatchStatus::GameInProgress:
    // curGame counts from zero, so a value of 0 shows as game 1.
    case MatchStatus::GameFinished: return stage + bo + FormatText(Localize("Tournament.Match.Game"), {std::to_string(m.curGame + 1)});
    case MatchStatus::MatchFinished:
    case MatchStatus::Closed: return stage + bo + Localize("Tournament.Match.Finished");
  }
  // Reached only by a status value outside the cases above, since each of them returns.
  return std::nullopt;
}

std::optional<bool> ConnectorShown(const BracketPlace& p) {
  const bool even = p.number % 2 == 0;
  switch (p.type) {
    case PhaseType::SingleElimination:
    case PhaseType::DynamicBrackets: return even;
    case PhaseType::DoubleElimination:
      // Matches pair as 1 with 2 and 3 with 4, and the even one carries the bar for both. The
      // winner bracket's final, two rounds before the end, may have an odd number and still needs
      // its line.
      if (InWinnersBracket(p.number, p.round, p.rounds)) return even || p.rounds - p.round == 2;
      return MergingInLosersBracket(p) ? even : true;
    default: return std::nullopt;
  }
}

bool PairedByPlace(PhaseType type) { return type == PhaseType::SingleElimination || type == PhaseType::DoubleElimination; }

ConnectorSize ConnectorSizeOf(const BracketPlace& p, float h, float w, float c, float b) {
  const int k = p.round;
  switch (p.type) {
    case PhaseType::SingleElimination:
    // Equals the distance between neighbouring boxes: in round 3 with h = 100 the gap is 300, so
    // box plus gap is 400, and Pow2(2) * 100 is 400 too.
    case PhaseType::DynamicBrackets: return {Pow2(k - 1) * h, b};
    case PhaseType::DoubleElimination:
      if (InWinnersBracket(p.number, p.round, p.rounds)) {
        if (p.number % 2 == 1) return {0.0f, b + w};
        return {Pow2(k / 2) * h, !p.loserBracketSeeded && k == 1 ? b : 2 * b + w + c};
      }
      if (MergingInLosersBracket(p)) return {Pow2(p.loserBracketSeeded ? (k - 1) / 2 : k / 2) * h, b};
      return {0.0f, b};
    default: return {};
  }
}

std::optional<float> ColumnSpacing(const BracketPlace& column, float h) {
  int j = 0;
  switch (column.type) {
    case PhaseType::SingleElimination:
    case PhaseType::DynamicBrackets: j = column.round - 1; break;
    // Integer division keeps two successive rounds at one gap: unseeded, rounds 2 and 3 both give
    // j = 1; seeded, rounds 3 and 4 do.
    case PhaseType::DoubleElimination: j = column.loserBracketSeeded ? (column.round - 1) / 2 : column.round / 2; break;
    default: return std::nullopt;
  }
  return (Pow2(j) - 1) * h;
}

ColumnPadding ColumnPaddingOf(const BracketPlace& column, int minNumber, int maxNumber, float h, float spacing) {
  ColumnPadding out;
  const int before = minNumber - 1;
  // One box and one gap for each missing place: a first number of 3 with h = 100 and spacing = 100
  // gives 400. An empty column's minNumber of 0 adds nothing.
  if (before >= 1) out.top = static_cast<float>(static_cast<int>(static_cast<float>(before) * h + static_cast<float>(before) * spacing));
  if (column.round != 1) return out;
  switch (column.type) {
    case PhaseType::SingleElimination:
    case PhaseType::DynamicBrackets: out.bottom = 0.0f; break;
    case PhaseType::DoubleElimination:
      out.bottom = column.loserBracketSeeded
                       ? 0.0f
                       : static_cast<float>(static_cast<int>(static_cast<float>(maxNumber) * h + static_cast<float>(maxNumber - 1) * spacing));
      break;
    default: break;
  }
  return out;
}

BracketColumn BracketColumnOf(const std::vector<tournaments::Match>& all, const tournaments::Phase& phase, int rounds, int round, int group) {
  BracketColumn column;
  column.minNumber = INT_MAX;
  for (const tournaments::Match& m : all)
    if (m.phase == phase.id && m.round == round && (group == 0 || m.group == group)) column.matches.push_back(m);
  // Knock-out rounds not played yet keep their places: 2^(R - r) of them.
  if (phase.type == PhaseType::SingleElimination || phase.type == PhaseType::DynamicBrackets) {
    const int slots = BracketSlots(round, rounds);
    for (int a = 1; a <= slots; ++a) {
      // With 4 slots and matches 1 and 3 known, places 2 and 4 are filled in, so numbering has no
      // holes.
      const bool known = std::any_of(column.matches.begin(), column.matches.end(), [a](const tournaments::Match& m) { return m.numberInRound == a; });
      if (known) continue;
      tournaments::Match slot;
      slot.phase = phase.id;
      slot.round = round;
      slot.numberInRound = a;
      slot.maxGames = std::max(1, phase.bestOf);
      slot.status = MatchStatus::Unknown;
      column.matches.push_back(slot);
    }
  }
  // Added slots sit behind the known matches until this sort; equal numbers keep their incoming
  // order.
  std::stable_sort(column.matches.begin(), column.matches.end(),
                   [](const tournaments::Match& a, const tournaments::Match& b) { return a.numberInRound < b.numberInRound; });
  for (const tournaments::Match& m : column.matches) {
    column.minNumber = std::min(column.minNumber, m.numberInRound);
    column.maxNumber = std::max(column.maxNumber, m.numberInRound);
  }
  // Otherwise INT_MAX would remain and ColumnPaddingOf would compute an enormous top padding.
  if (column.matches.empty()) column.minNumber = 0;
  return column;
}

}  // namespace tournament_rules
