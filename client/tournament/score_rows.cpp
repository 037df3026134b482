/*
 * Turns a party's score and a phase's settings into display texts, group numbers and a split
 * position, keeping no state between calls. ScoreRow sends both fractional sums through
 * TwoDecimals. HasGroups is the one test of whether a phase is divided, and the start group, the
 * buttons and the knock-out split all rest on it.
 */
#include "client/tournament/score_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "client/tournament/tournament_rules.h"

namespace tournament_rules {

std::string TwoDecimals(double value) {
  // Hundredths as a whole number first, so that 2.005 and the like round one way.
  const double scaled = value * 100;
  // The cast cuts toward zero, so the half is added away from zero first: 12.349 gives 1234.9,
  // then 1235.4, then 1235. A value such as -0.004 ends as 0 and so gets no minus sign.
  const std::int64_t hundredths = static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  const std::int64_t whole = std::llabs(hundredths);
  std::string cents = std::to_string(whole % 100);
  // 1205 % 100 is 5; without the padding 12.05 would read "12.5".
  if (cents.size() < 2) cents.insert(0, "0");
  return std::string(hundredths < 0 ? "-" : "") + std::to_string(whole / 100) + "." + cents;
}

ScoreRowText ScoreRow(const tournaments::Score& s) {
  ScoreRowText r;
  r.place = "#" + std::to_string(s.position);
  for (const tournaments::PartyUser& u : s.users) r.party += (r.party.empty() ? "" : " & ") + EscapeRichText(u.nick);
  // Place and party are already filled in, so a party that is not checked in still shows both.
  if (!s.checkedIn) {
    r.points = r.matchWins = r.matchLoses = r.gameWins = r.gameLoses = r.stat1Sum = r.stat2Sum = r.loseWeight = r.rounds = "-";
    return r;
  }
  r.points = std::to_string(s.points) + "pts";
  r.matchWins = std::to_string(s.matchesWon);
  r.matchLoses = std::to_string(s.matchesLost);
  r.gameWins = std::to_string(s.gamesWon);
  r.gameLoses = std::to_string(s.gamesLost);
  r.stat1Sum = TwoDecimals(s.stat1Sum);
  r.stat2Sum = TwoDecimals(s.stat2Sum);
  r.loseWeight = std::to_string(s.loseWeight);
  r.rounds = std::to_string(s.rounds);
  return r;
}

bool ScoreFinished(const tournaments::Score& s, const tournaments::Phase& phase) {
  return s.checkedIn && s.rounds == static_cast<int>(phase.rounds.size());
}

bool HasGroups(const tournaments::Phase& phase) { return phase.groupCount > 1; }

int ScoresGroup(const tournaments::Phase& phase) {
  if (phase.userGroup > 0) return phase.userGroup;
  return HasGroups(phase) ? 1 : 0;
}

std::vector<int> GroupButtons(const tournaments::Phase& phase) {
  std::vector<int> out;
  if (HasGroups(phase))
    for (int g = 1; g <= phase.groupCount; ++g) out.push_back(g);
  return out;
}

StandingsSplit SplitStandings(const tournaments::Tournament& t, const tournaments::Phase& phase, std::size_t entries) {
  StandingsSplit s;
  // Ids are taken to run up to phaseCount, so the last phase looks up no successor.
  const tournaments::Phase* next = phase.id < t.phaseCount ? t.FindPhase(phase.id + 1) : nullptr;
  // The last phase, or a next one open to every team (no limit): nobody is knocked out.
  if (!next || next->maxTeams <= 0) {
    s.first = entries;
    return s;
  }
  const int on = HasGroups(phase) ? KnockoutLine(next->maxTeams, phase.groupCount) : next->maxTeams;
  // Only the count is capped by the rows at hand: with 5 rows and 8 places, first is 5 while the
  // text still names 8.
  s.first = std::min(entries, static_cast<std::size_t>(on));
  s.lineShown = true;
  s.lineText = KnockoutLineText(on, t.partySize > 1);
  return s;
}

}  // namespace tournament_rules
