// The pairings and orders of every phase type, played through with results made up
// by a rule (the lower seed wins, or a table of winners), checked against what each
// type promises: who meets whom, how many rounds, who is left, and in what order.
#include "servers/tournaments/phase_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace tournamentsrv {
namespace {

// Plays a phase to its end: each pairing a match, its winner chosen by `winner` (team a, team b -> side).
struct Played {
  Phase phase;
  std::vector<Match> matches;
  int rounds = 0;
};

Played PlayOut(PhaseRule rule, int teamCount, const std::function<int(int, int)>& winner, int groups = 1) {
  Played p;
  p.phase.rule = rule;
  for (int t = 1; t <= teamCount; ++t) {
    p.phase.teams.push_back(t);
    p.phase.groupOf[t] = 1 + (t - 1) % groups;
  }
  p.matches.reserve(4096);
  for (int guard = 0; guard < 200; ++guard) {
    std::vector<const Match*> view;
    for (const Match& m : p.matches) view.push_back(&m);
    const std::vector<Pairing> next = NextRound(p.phase, view);
    if (next.empty()) break;
    ++p.phase.round;
    int number = 0;
    for (const Pairing& pr : next) {
      Match m;
      m.id = static_cast<std::int64_t>(p.matches.size()) + 1;
      m.round = p.phase.round;
      m.number = ++number;
      m.group = pr.group;
      m.teams = {pr.teamA, pr.teamB};
      m.bracket = pr.bracket;
      m.status = MatchStatus::MatchFinished;
      m.winnerSide = pr.teamB == 0 ? 0 : winner(pr.teamA, pr.teamB);
      if (pr.teamB != 0) m.wins[static_cast<size_t>(m.winnerSide)] = 1;
      p.matches.push_back(m);
    }
  }
  p.rounds = p.phase.round;
  return p;
}

std::vector<const Match*> View(const Played& p) {
  std::vector<const Match*> v;
  for (const Match& m : p.matches) v.push_back(&m);
  return v;
}

int LowerSeed(int a, int b) { return a < b ? 0 : 1; }

TEST(PhaseRules, TheBracketOrderMeetsTheFirstSeedsLast) {
  EXPECT_EQ(BracketOrder(2), (std::vector<int>{1, 2}));
  EXPECT_EQ(BracketOrder(4), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(BracketOrder(8), (std::vector<int>{1, 8, 4, 5, 2, 7, 3, 6}));
}

TEST(PhaseRules, SingleEliminationPlaysLog2RoundsWithByesForTheFirstSeeds) {
  struct Case {
    int teams, rounds, byes;
  };
  for (const Case c : {Case{2, 1, 0}, Case{3, 2, 1}, Case{5, 3, 3}, Case{8, 3, 0}, Case{13, 4, 3}, Case{64, 6, 0}}) {
    PhaseRule rule;
    rule.type = PhaseType::SingleElimination;
    const Played p = PlayOut(rule, c.teams, LowerSeed);
    EXPECT_EQ(p.rounds, c.rounds) << c.teams;
    int byes = 0;
    std::map<int, int> perRound;
    for (const Match& m : p.matches) {
      byes += m.teams[1] == 0;
      ++perRound[m.round];
      if (m.teams[1] == 0) {
        EXPECT_LE(m.teams[0], c.byes) << "a bye goes to one of the first seeds";
      }
    }
    EXPECT_EQ(byes, c.byes) << c.teams;
    // Every round of the bracket has 2^(R-r) slots.
    for (const auto& [round, count] : perRound) EXPECT_EQ(count, 1 << (c.rounds - round)) << c.teams << " round " << round;
    const std::vector<int> ranking = Ranking(p.phase, View(p));
    ASSERT_EQ(ranking.size(), static_cast<size_t>(c.teams));
    EXPECT_EQ(ranking[0], 1) << "the first seed wins when the lower seed always wins";
    if (c.teams > 1) {
      EXPECT_EQ(ranking[1], 2);
    }
  }
}

TEST(PhaseRules, DoubleEliminationPutsOutATeamOnlyAtItsSecondLoss) {
  for (int teams : {2, 3, 4, 7, 8, 16}) {
    PhaseRule rule;
    rule.type = PhaseType::DoubleElimination;
    // The higher seed wins: seed 1 loses every match it plays with one loss allowed before that.
    const Played p = PlayOut(rule, teams, [](int a, int b) { return a > b ? 0 : 1; });
    std::map<int, int> losses, played;
    for (const Match& m : p.matches) {
      if (m.teams[1] == 0) continue;
      for (int t : m.teams) {
        EXPECT_LT(losses[t], 2) << "team " << t << " played after its second loss";
        ++played[t];
      }
      ++losses[m.teams[static_cast<size_t>(1 - m.winnerSide)]];
    }
    int left = 0;
    for (int t = 1; t <= teams; ++t) left += losses[t] < 2;
    EXPECT_EQ(left, 1) << teams << " teams";
    EXPECT_EQ(Ranking(p.phase, View(p))[0], teams) << "the last seed, never beaten, wins";
  }
}

TEST(PhaseRules, RoundRobinMeetsEveryPairOfAGroupOnce) {
  struct Case {
    int teams, groups, rounds;
  };
  for (const Case c : {Case{4, 1, 3}, Case{5, 1, 5}, Case{8, 2, 3}, Case{6, 2, 3}}) {
    PhaseRule rule;
    rule.type = PhaseType::RoundRobin;
    const Played p = PlayOut(rule, c.teams, LowerSeed, c.groups);
    EXPECT_EQ(p.rounds, c.rounds) << c.teams << "/" << c.groups;
    std::set<std::pair<int, int>> met;
    for (const Match& m : p.matches) {
      ASSERT_NE(m.teams[1], 0) << "a round robin has no bye matches";
      EXPECT_EQ(p.phase.groupOf.at(m.teams[0]), p.phase.groupOf.at(m.teams[1]));
      EXPECT_TRUE(met.insert({std::min(m.teams[0], m.teams[1]), std::max(m.teams[0], m.teams[1])}).second) << "met twice";
    }
    size_t pairs = 0;
    for (int g = 1; g <= c.groups; ++g) {
      const size_t n = static_cast<size_t>(std::count_if(p.phase.groupOf.begin(), p.phase.groupOf.end(), [g](auto& e) { return e.second == g; }));
      pairs += n * (n - 1) / 2;
    }
    EXPECT_EQ(met.size(), pairs);
    // The ranking takes each group's first before any second.
    const std::vector<int> ranking = Ranking(p.phase, View(p));
    for (int g = 0; g < c.groups; ++g) EXPECT_EQ(p.phase.groupOf.at(ranking[static_cast<size_t>(g)]), g + 1);
  }
}

TEST(PhaseRules, TheArenaPairsNeighbouringStandingsForItsRounds) {
  PhaseRule rule;
  rule.type = PhaseType::Arena;
  rule.rounds = 3;
  const Played p = PlayOut(rule, 8, LowerSeed);
  EXPECT_EQ(p.rounds, 3);
  // After round 1 the four winners play among themselves.
  for (const Match& m : p.matches) {
    if (m.round == 2 && m.number <= 2) {
      EXPECT_TRUE(m.teams[0] % 2 == 1 && m.teams[1] % 2 == 1) << m.teams[0] << "-" << m.teams[1];
    }
  }
  const std::vector<Score> table = Standings(p.phase, View(p), 0);
  EXPECT_EQ(table[0].teamId, 1);
  EXPECT_EQ(table[0].points, 9);
  EXPECT_EQ(table[0].matchesWon, 3);
}

}  // namespace
}  // namespace tournamentsrv
