// The pairings and orders of every phase type, played through with results made up
// by a rule (the lower seed wins, or a table of winners), checked against what each
// type promises: who meets whom, how many rounds, who is left, and in what order.
#include "servers/tournaments/phase_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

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
      number = pr.number > 0 ? pr.number : number + 1;  // a bracket's place, as the book numbers them
      m.number = number;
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

TEST(PhaseRules, DoubleEliminationSitsEachMatchLevelWithTheMatchesThatFedIt) {
  // Drawn as the bracket view draws it: round r's places are 2^(r div 2) boxes tall, the
  // winners' places first; a match joins the earlier matches of its teams in its own
  // bracket (the final: both), and must sit at their middle for the joins to be true.
  const auto level = [](const Match& m) { return (m.number - 0.5) * (1 << (m.round / 2)); };
  struct Case {
    int teams;
    std::function<int(int, int)> winner;
  };
  const Case cases[] = {{3, LowerSeed}, {5, LowerSeed}, {8, LowerSeed},
                        {8, [](int a, int b) { return (a * 7 + b * 3) % 2; }}, {13, [](int a, int b) { return (a + b) % 3 == 0 ? 0 : 1; }},
                        {16, [](int a, int b) { return a > b ? 0 : 1; }}};
  for (const Case& c : cases) {
    PhaseRule rule;
    rule.type = PhaseType::DoubleElimination;
    const Played p = PlayOut(rule, c.teams, c.winner);
    SCOPED_TRACE(c.teams);
    const int rounds = PlannedRounds(rule, c.teams, c.teams);
    EXPECT_EQ(p.rounds, rounds);
    std::map<int, const Match*> last;  // each team's latest match
    std::map<int, int> losses;
    for (int r = 1; r <= p.rounds; ++r) {
      std::vector<const Match*> round;
      for (const Match& m : p.matches)
        if (m.round == r) round.push_back(&m);
      for (const Match* m : round) {
        SCOPED_TRACE("round " + std::to_string(r) + " place " + std::to_string(m->number));
        EXPECT_EQ(m->bracket == "L", m->number > WinnersPlaces(r, rounds)) << "the winners' places come first";
        std::vector<const Match*> fed;
        for (int t : m->teams) {
          if (t == 0 || !last.contains(t)) continue;
          EXPECT_LT(losses[t], 2) << "team " << t << " played after its second loss";
          const Match* before = last.at(t);
          if (m->bracket == "F" || before->bracket == m->bracket) fed.push_back(before);
        }
        if (fed.size() == 2) {
          EXPECT_DOUBLE_EQ(level(*m), (level(*fed[0]) + level(*fed[1])) / 2);
        } else if (fed.size() == 1) {
          EXPECT_DOUBLE_EQ(level(*m), level(*fed[0]));
        }
      }
      for (const Match* m : round) {
        for (int t : m->teams)
          if (t) last[t] = m;
        if (m->teams[1] != 0) ++losses[m->teams[static_cast<size_t>(1 - m->winnerSide)]];
      }
    }
    const std::vector<const Match*> finals = [&] {
      std::vector<const Match*> f;
      for (const Match& m : p.matches)
        if (m.bracket == "F") f.push_back(&m);
      return f;
    }();
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0]->round, rounds);
    const int champion = finals[0]->teams[static_cast<size_t>(finals[0]->winnerSide)];
    EXPECT_EQ(Ranking(p.phase, View(p))[0], champion);
    for (int t = 1; t <= c.teams; ++t)
      if (t != champion && t != finals[0]->teams[0] && t != finals[0]->teams[1]) {
        EXPECT_EQ(losses[t], 2) << "team " << t;
      }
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

namespace tournamentsrv {
namespace {

// A team's figures, played out with the lower seed winning: a bracket's teams share the
// places of the round they went out in (those still in share the top), a table's team
// stands at its own place; the points, losses and last round played come with it.
TEST(PhaseRules, ATeamsFiguresAreItsPlacesPointsLossesAndRoundsFromTheSettledMatches) {
  struct Case {
    const char* what;
    PhaseType type;
    int teams, upToRound, team;
    TeamFigures want;
  };
  const Case cases[] = {
      {"the knockout's winner", PhaseType::SingleElimination, 8, 99, 1, {true, 1, 1, 9, 0, 3}},
      {"the final's loser", PhaseType::SingleElimination, 8, 99, 2, {true, 2, 2, 6, 1, 3}},
      {"out in the semifinals", PhaseType::SingleElimination, 8, 99, 4, {true, 3, 4, 3, 1, 2}},
      {"out in the first round", PhaseType::SingleElimination, 8, 99, 7, {true, 5, 8, 0, 1, 1}},
      {"still in after the first round", PhaseType::SingleElimination, 8, 1, 3, {true, 1, 4, 3, 0, 1}},
      {"out after the first round", PhaseType::SingleElimination, 8, 1, 6, {true, 5, 8, 0, 1, 1}},
      {"before any match", PhaseType::SingleElimination, 8, 0, 6, {true, 1, 8, 0, 0, 0}},
      {"the double elimination's final loser", PhaseType::DoubleElimination, 4, 99, 2, {true, 2, 2, 6, 2, 4}},
      {"out in the losers' final", PhaseType::DoubleElimination, 4, 99, 3, {true, 3, 3, 3, 2, 3}},
      {"out at the second loss", PhaseType::DoubleElimination, 4, 99, 4, {true, 4, 4, 0, 2, 2}},
      {"a table's third", PhaseType::RoundRobin, 4, 99, 3, {true, 3, 3, 3, 2, 3}},
      {"a team of no match of the phase", PhaseType::RoundRobin, 4, 99, 9, {false, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhaseRule rule;
    rule.type = c.type;
    const Played p = PlayOut(rule, c.teams, LowerSeed);
    std::vector<const Match*> upTo;
    for (const Match& m : p.matches)
      if (m.round <= c.upToRound) upTo.push_back(&m);
    const TeamFigures f = FiguresOf(p.phase, upTo, c.team);
    EXPECT_EQ(f.takesPart, c.want.takesPart);
    EXPECT_EQ(f.top, c.want.top);
    EXPECT_EQ(f.bottom, c.want.bottom);
    EXPECT_EQ(f.points, c.want.points);
    EXPECT_EQ(f.losses, c.want.losses);
    EXPECT_EQ(f.rounds, c.want.rounds);
  }
}

}  // namespace
}  // namespace tournamentsrv
