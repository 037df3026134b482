/*
 * Works out from a phase and its matches which pairings come next and how the teams stand. No
 * state is kept between calls: NextRound waits until the round phase.round is finished, then hands
 * over to the builder for the phase's type, which pairs round phase.round + 1. Standings adds up
 * finished matches and also feeds the Arena pairing, FiguresOf and Ranking. Throughout, team id 0
 * means no team, a match whose second team is 0 is a bye, and the order of phase.teams is the
 * seeding.
 */
#include "servers/tournaments/phase_rules.h"

#include <algorithm>
#include <map>

namespace tournamentsrv {

namespace {

// Rounds up, so 5 gives 8 and 8 stays 8; anything below 2 gives 1.
int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

int Log2(int p) {
  int r = 0;
  while ((1 << r) < p) ++r;
  return r;
}

// The team that won a finished match (0 for a draw or an unfinished match).
int WinnerOf(const Match& m) {
  if (!m.Finished() || m.winnerSide < 0) return 0;
  return m.teams[static_cast<size_t>(m.winnerSide)];
}

// A bye has a winner but no loser, so it never costs anyone a loss.
int LoserOf(const Match& m) {
  if (!m.Finished() || m.winnerSide < 0 || m.teams[1] == 0) return 0;
  return m.teams[static_cast<size_t>(1 - m.winnerSide)];
}

std::vector<const Match*> OfRound(const std::vector<const Match*>& matches, int round) {
  std::vector<const Match*> out;
  for (const Match* m : matches)
    if (m->round == round) out.push_back(m);
  // The elimination rounds pair neighbours, so the order must come from the match numbers and not
  // from how the list was passed in.
  std::stable_sort(out.begin(), out.end(), [](const Match* a, const Match* b) { return a->number < b->number; });
  return out;
}

// A round without any matches counts as done.
bool RoundDone(const std::vector<const Match*>& matches, int round) {
  for (const Match* m : matches)
    if (m->round == round && !m->Finished()) return false;
  return true;
}

bool ByLosses(const PhaseRule& rule) { return rule.type == PhaseType::DynamicBrackets; }

// At least 1: with a limit of 0 no team would count as alive and the phase would end before its
// first round.
int LossLimit(const PhaseRule& rule) { return std::max(1, rule.maxLosses); }

std::map<int, int> Losses(const std::vector<const Match*>& matches) {
  std::map<int, int> losses;
  for (const Match* m : matches)
    if (const int l = LoserOf(*m)) ++losses[l];
  return losses;
}

// The teams of one group in seed order.
std::vector<int> GroupTeams(const Phase& phase, int group) {
  std::vector<int> out;
  for (int t : phase.teams) {
    const auto it = phase.groupOf.find(t);
    // Group 0 stands for the whole phase. A team missing from groupOf appears there but in no
    // numbered group.
    if (group == 0 || (it != phase.groupOf.end() && it->second == group)) out.push_back(t);
  }
  return out;
}

// The highest group number in use, and 1 when no team has a group.
int GroupCount(const Phase& phase) {
  int count = 1;
  for (const auto& [team, group] : phase.groupOf) count = std::max(count, group);
  return count;
}

std::vector<Pairing> SingleElimination(const Phase& phase, const std::vector<const Match*>& matches) {
  const int n = static_cast<int>(phase.teams.size());
  if (n < 2) return {};
  const int size = NextPowerOfTwo(n);
  const int next = phase.round + 1;
  // Log2(size) rounds leave one winner, so an empty answer here means the bracket is played out.
  if (next > Log2(size)) return {};
  std::vector<Pairing> out;
  if (next == 1) {
    const std::vector<int> order = BracketOrder(size);
    for (size_t i = 0; i + 1 < order.size(); i += 2) {
      // Seeds beyond n are empty places. With 5 teams the bracket has 8 places in the order 1 8 4
      // 5 2 7 3 6, so seeds 1, 2 and 3 get byes and only 4 and 5 play.
      const int a = order[i] <= n ? phase.teams[static_cast<size_t>(order[i] - 1)] : 0;
      const int b = order[i + 1] <= n ? phase.teams[static_cast<size_t>(order[i + 1] - 1)] : 0;
      // The team that exists goes first, because a bye is recognised by its second team being 0.
      out.push_back({a != 0 ? a : b, a != 0 ? b : 0, 1, "W"});
    }
  } else {
    const std::vector<const Match*> before = OfRound(matches, phase.round);
    // Match 1's winner meets match 2's, 3's meets 4's, and so on, which keeps the bracket's halves
    // apart until the final.
    for (size_t i = 0; i + 1 < before.size(); i += 2) out.push_back({WinnerOf(*before[i]), WinnerOf(*before[i + 1]), 1, "W"});
  }
  if (out.size() == 1) out[0].bracket = "F";
  return out;
}

// Pairs teams with equal losses. No bracket is stored: each round is built afresh from the loss
// counts, and a draw leaves both teams where they were.
std::vector<Pairing> EliminationByLosses(const Phase& phase, const std::vector<const Match*>& matches) {
  const int limit = LossLimit(phase.rule);
  const std::map<int, int> losses = Losses(matches);
  const auto lossesOf = [&](int t) {
    const auto it = losses.find(t);
    return it == losses.end() ? 0 : it->second;
  };
  std::vector<int> alive;
  for (int t : phase.teams)
    if (lossesOf(t) < limit) alive.push_back(t);
  if (alive.size() < 2) return {};
  // Seed order within each count of losses: the buckets pair inside, their odd ones out pair next.
  std::stable_sort(alive.begin(), alive.end(), [&](int a, int b) { return lossesOf(a) < lossesOf(b); });
  std::vector<Pairing> out;
  std::vector<int> leftovers;
  // Each pass handles one bucket, the range i to j of teams with the same losses. With A B C
  // unbeaten and D E F on one loss, A meets B, D meets E, and C and F are left over.
  for (size_t i = 0; i < alive.size();) {
    size_t j = i;
    while (j < alive.size() && lossesOf(alive[j]) == lossesOf(alive[i])) ++j;
    size_t k = i;
    for (; k + 1 < j; k += 2) out.push_back({alive[k], alive[k + 1], 1, lossesOf(alive[k]) == 0 ? "W" : "L"});
    if (k < j) leftovers.push_back(alive[k]);
    i = j;
  }
  // Leftovers pair across buckets, so C meets F in that example. At most one team is left without
  // an opponent, and it gets the round's only bye.
  size_t k = 0;
  for (; k + 1 < leftovers.size(); k += 2) out.push_back({leftovers[k], leftovers[k + 1], 1, "L"});
  if (k < leftovers.size()) out.push_back({leftovers[k], 0, 1, lossesOf(leftovers[k]) == 0 ? "W" : "L"});
  // Two teams alive make exactly one pairing, whether they share a bucket or meet as leftovers, so
  // out[0] is it.
  if (alive.size() == 2) out[0].bracket = "F";
  return out;
}

// The double elimination's bracket: see the header for its rounds and places.
class DoubleBracket {
 public:
  // Matches are found again by round and number, so each must carry the number its Pairing was
  // given, or later rounds would draw from the wrong places.
  DoubleBracket(const Phase& phase, const std::vector<const Match*>& matches)
      : phase_(phase), places_(NextPowerOfTwo(static_cast<int>(phase.teams.size()))), n_(Log2(places_)), rounds_(2 * n_) {
    for (const Match* m : matches) at_[{m->round, m->number}] = m;
  }

  std::vector<Pairing> Round(int round) const {
    std::vector<Pairing> out;
    // There is no round after the final: one loss there decides it, even for a team unbeaten until
    // then.
    if (phase_.teams.size() < 2 || round > rounds_) return out;
    if (round == 1) {
      const std::vector<int> order = BracketOrder(places_);
      const int n = static_cast<int>(phase_.teams.size());
      for (size_t i = 0; i + 1 < order.size(); i += 2)
        Add(out, order[i] <= n ? phase_.teams[static_cast<size_t>(order[i] - 1)] : 0,
            order[i + 1] <= n ? phase_.teams[static_cast<size_t>(order[i + 1] - 1)] : 0, "W", static_cast<int>(i / 2) + 1);
      return out;
    }
    if (round == rounds_) {
      // The winners' champion against the losers' (with one winners' round, its loser).
      const int champion = Winner(WinnersRound(n_), 1);
      const int other = n_ == 1 ? Loser(1, 1) : Winner(round - 1, WinnersPlaces(round - 1, rounds_) + 1);
      Add(out, champion, other, "F", 1);
      return out;
    }
    // Within a round the winners' matches take numbers 1 to base and the losers' matches follow
    // from base + 1. With 8 teams, round 2 has winners' matches 1 and 2 and losers' matches 3 and
    // 4.
    const int base = WinnersPlaces(round, rounds_);
    const int before = round - 1;
    const int beforeBase = WinnersPlaces(before, rounds_);
    const int losersRound = round - 1;
    if (round % 2 == 0) {
      // The winners' round k = round / 2 + 1, fed by the winners' round k - 1.
      const int k = round / 2 + 1;
      const int from = WinnersRound(k - 1);
      for (int i = 1; i <= Matches(n_ - k); ++i) Add(out, Winner(from, 2 * i - 1), Winner(from, 2 * i), "W", i);
      // The losers' round 1 takes the losers of the winners' first round; a later odd
      // one pairs the winners of the losers' round before.
      const int count = Matches(n_ - 1 - (losersRound + 1) / 2);
      for (int i = 1; i <= count; ++i) {
        if (losersRound == 1) Add(out, Loser(1, 2 * i - 1), Loser(1, 2 * i), "L", base + i);
        else Add(out, Winner(before, beforeBase + 2 * i - 1), Winner(before, beforeBase + 2 * i), "L", base + i);
      }
      return out;
    }
    // An even losers' round: each of the losers' round before against a loser dropping
    // from the winners' round just played, in the reverse order so that two who met do
    // not meet again at once.
    const int count = Matches(n_ - 1 - losersRound / 2);
    // With 8 teams, round 3 sends the winner of round 2's match 3 against the loser of match 2,
    // and the winner of match 4 against the loser of match 1.
    for (int i = 1; i <= count; ++i) Add(out, Winner(before, beforeBase + i), Loser(before, count + 1 - i), "L", base + i);
    return out;
  }

 private:
  static int Matches(int e) { return e < 0 ? 0 : 1 << e; }
  // The round in which the winners' round k is played. From the second on they come every other
  // round (1, 2, 4, 6), leaving the odd rounds to the losers' side.
  static int WinnersRound(int k) { return k == 1 ? 1 : 2 * k - 2; }

  // A match of only one known team is that team's bye; of none, an empty place.
  static void Add(std::vector<Pairing>& out, int a, int b, const char* bracket, int number) {
    // Skipping an empty place leaves a gap in the numbers on purpose: At finds nothing there
    // later, Winner and Loser give 0, and the next opponent gets a bye.
    if (a == 0 && b == 0) return;
    out.push_back({a != 0 ? a : b, a != 0 ? b : 0, 1, bracket, number});
  }

  const Match* At(int round, int number) const {
    const auto it = at_.find({round, number});
    return it == at_.end() ? nullptr : it->second;
  }
  int Winner(int round, int number) const {
    const Match* m = At(round, number);
    return m ? WinnerOf(*m) : 0;
  }
  int Loser(int round, int number) const {
    const Match* m = At(round, number);
    return m ? LoserOf(*m) : 0;
  }

  const Phase& phase_;
  // Members are initialised in this order and each value is computed from the one before it, so
  // the order must stay.
  const int places_, n_, rounds_;
  std::map<std::pair<int, int>, const Match*> at_;
};

std::vector<Pairing> RoundRobin(const Phase& phase) {
  const int next = phase.round + 1;
  std::vector<Pairing> out;
  bool any = false;
  for (int g = 1; g <= GroupCount(phase); ++g) {
    std::vector<int> ring = GroupTeams(phase, g);
    if (ring.size() < 2) continue;
    if (ring.size() % 2 == 1) ring.push_back(0);
    const int m = static_cast<int>(ring.size());
    // A ring of m is through after m - 1 rounds; a smaller group stops here while larger ones play
    // on.
    if (next > m - 1) continue;
    any = true;
    // The circle: the first stays, the others turn one place a round.
    std::vector<int> turned{ring[0]};
    // For A B C D, round 1 pairs A-D and B-C, round 2 A-B and C-D, round 3 A-C and D-B, so
    // everyone has met once.
    for (int i = 0; i < m - 1; ++i) turned.push_back(ring[static_cast<size_t>(1 + (i + next - 1) % (m - 1))]);
    for (int i = 0; i < m / 2; ++i) {
      const int a = turned[static_cast<size_t>(i)], b = turned[static_cast<size_t>(m - 1 - i)];
      if (a != 0 && b != 0) out.push_back({a, b, g, "W"});
    }
  }
  if (!any) return {};
  return out;
}

// Neighbours in the current table meet. Before any result the table is in seed order, so seed 1
// meets 2 and 3 meets 4. Earlier meetings are not looked at, so two teams can meet again.
std::vector<Pairing> Arena(const Phase& phase, const std::vector<const Match*>& matches) {
  const int next = phase.round + 1;
  if (next > std::max(1, phase.rule.rounds) || phase.teams.size() < 2) return {};
  std::vector<int> order;
  for (const Score& s : Standings(phase, matches, 0)) order.push_back(s.teamId);
  std::vector<Pairing> out;
  size_t k = 0;
  for (; k + 1 < order.size(); k += 2) out.push_back({order[k], order[k + 1], 1, "W"});
  if (k < order.size()) out.push_back({order[k], 0, 1, "W"});
  return out;
}

// Teams ordered by how far they went: the last one standing, then the later a team went
// out the better; ties by seed.
std::vector<int> ByElimination(const Phase& phase, const std::vector<const Match*>& matches) {
  std::map<int, int> lastRound;  // the round of each team's last match
  int champion = 0;
  int finalRound = 0;
  for (const Match* m : matches) {
    for (int t : m->teams)
      if (t) lastRound[t] = std::max(lastRound[t], m->round);
    // Byes are passed over, so the champion is the winner of the latest finished match between two
    // teams.
    if (m->round >= finalRound && m->Finished() && m->teams[1] != 0) {
      finalRound = m->round;
      champion = WinnerOf(*m);
    }
  }
  std::vector<int> out = phase.teams;
  std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
    // Both finalists have the same last round, so the champion has to be put first explicitly.
    if ((a == champion) != (b == champion)) return a == champion;
    return lastRound[a] > lastRound[b];
  });
  return out;
}

}  // namespace

int WinnersPlaces(int round, int rounds) {
  // The places halve every two rounds: for 6 rounds they are 4, 2, 2, 1, 1, 1. The odd rounds
  // after the first play no winners' match, but their losers' numbers still start past these
  // places. The clamp keeps the shift in range.
  const int depth = std::clamp((rounds - round + 1) / 2, 0, 20);
  return ((1 << depth) + 1) / 2;
}

// Each step puts beside every seed s the one that makes the pair add up to n + 1: 1 2, then 1 4 2
// 3, then 1 8 4 5 2 7 3 6. The top seeds therefore meet as late as possible.
std::vector<int> BracketOrder(int size) {
  std::vector<int> order{1};
  for (int n = 2; n <= size; n *= 2) {
    std::vector<int> next;
    for (int s : order) {
      next.push_back(s);
      next.push_back(n + 1 - s);
    }
    order = std::move(next);
  }
  return order;
}

// Five teams need 3 rounds in single and 6 in double elimination; a round robin group of 4 needs
// 3, one of 5 needs 5. Elimination by losses has no length fixed ahead and gives 0.
int PlannedRounds(const PhaseRule& rule, int teams, int groupTeams) {
  switch (rule.type) {
    case PhaseType::SingleElimination: return teams < 2 ? 0 : Log2(NextPowerOfTwo(teams));
    case PhaseType::DoubleElimination: return teams < 2 ? 0 : 2 * Log2(NextPowerOfTwo(teams));
    case PhaseType::RoundRobin: return groupTeams < 2 ? 0 : groupTeams % 2 == 0 ? groupTeams - 1 : groupTeams;
    case PhaseType::Arena: return std::max(1, rule.rounds);
    default: return 0;
  }
}

// An empty answer means either that the current round is still being played or that the phase has
// no more rounds; the caller has to tell the two apart.
std::vector<Pairing> NextRound(const Phase& phase, const std::vector<const Match*>& matches) {
  if (phase.round > 0 && !RoundDone(matches, phase.round)) return {};
  if (phase.rule.type == PhaseType::SingleElimination) return SingleElimination(phase, matches);
  if (phase.rule.type == PhaseType::DoubleElimination) return DoubleBracket(phase, matches).Round(phase.round + 1);
  if (ByLosses(phase.rule)) return EliminationByLosses(phase, matches);
  if (phase.rule.type == PhaseType::RoundRobin) return RoundRobin(phase);
  return Arena(phase, matches);
}

std::vector<Score> Standings(const Phase& phase, const std::vector<const Match*>& matches, int group) {
  std::map<int, Score> by;
  std::vector<int> teams = GroupTeams(phase, group);
  // Every team gets a row even before its first match. The seed is its place in the whole phase,
  // not within the group.
  for (size_t i = 0; i < phase.teams.size(); ++i)
    if (std::find(teams.begin(), teams.end(), phase.teams[i]) != teams.end()) {
      Score& s = by[phase.teams[i]];
      s.teamId = phase.teams[i];
      s.seed = static_cast<int>(i) + 1;
    }
  for (const Match* m : matches) {
    if (!m->Finished()) continue;
    for (int side = 0; side < 2; ++side) {
      const int team = m->teams[static_cast<size_t>(side)];
      const auto it = by.find(team);
      // Skips a bye's empty side and teams outside the group asked for.
      if (team == 0 || it == by.end()) continue;
      Score& s = it->second;
      ++s.roundsPlayed;
      if (m->teams[1] == 0) {  // a bye counts as a win
        ++s.matchesWon;
        s.points += 3;
        continue;
      }
      s.gamesWon += m->wins[static_cast<size_t>(side)];
      s.gamesLost += m->wins[static_cast<size_t>(1 - side)];
      for (const GameRecord& g : m->games) {
        s.goalsFor += g.goals[static_cast<size_t>(side)];
        s.goalsAgainst += g.goals[static_cast<size_t>(1 - side)];
      }
      if (m->winnerSide < 0) {
        ++s.matchesDrawn;
        s.points += 1;
      } else if (m->winnerSide == side) {
        ++s.matchesWon;
        s.points += 3;
      } else {
        ++s.matchesLost;
        ++s.losses;
      }
    }
  }
  std::vector<Score> out;
  for (const auto& [team, s] : by) out.push_back(s);
  // Points, then game difference, then goal difference. Seeds are all different, so the order is
  // the same on every call.
  std::sort(out.begin(), out.end(), [](const Score& a, const Score& b) {
    if (a.points != b.points) return a.points > b.points;
    if (a.gamesWon - a.gamesLost != b.gamesWon - b.gamesLost) return a.gamesWon - a.gamesLost > b.gamesWon - b.gamesLost;
    if (a.goalsFor - a.goalsAgainst != b.goalsFor - b.goalsAgainst) return a.goalsFor - a.goalsAgainst > b.goalsFor - b.goalsAgainst;
    return a.seed < b.seed;
  });
  return out;
}

TeamFigures FiguresOf(const Phase& phase, const std::vector<const Match*>& matches, int team) {
  TeamFigures f;
  const auto group = phase.groupOf.find(team);
  if (team == 0 || group == phase.groupOf.end()) return f;
  f.takesPart = true;
  for (const Match* m : matches)
    if (m->Finished() && (m->teams[0] == team || m->teams[1] == team)) f.rounds = std::max(f.rounds, m->round);
  const bool table = phase.rule.type == PhaseType::RoundRobin || phase.rule.type == PhaseType::Arena;
  // A round robin team is placed within its own group, all others within the whole phase.
  const std::vector<Score> scores = Standings(phase, matches, table && phase.rule.type == PhaseType::RoundRobin ? group->second : 0);
  for (std::size_t i = 0; i < scores.size(); ++i)
    if (scores[i].teamId == team) {
      f.points = scores[i].points;
      f.losses = scores[i].losses;
      f.top = f.bottom = static_cast<int>(i) + 1;
    }
  if (table) return f;
  // The round each team went out in: its loss in the final, or the one that reached the limit.
  const int limit = phase.rule.type == PhaseType::SingleElimination ? 1 : phase.rule.type == PhaseType::DoubleElimination ? 2 : LossLimit(phase.rule);
  // outIn holds the round in which each eliminated team went out; teams not in it are still alive.
  std::map<int, int> losses, outIn;
  std::vector<const Match*> ordered = matches;
  // Losses must be counted in playing order, or the limit could seem to be reached in the wrong
  // round.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Match* a, const Match* b) { return a->round < b->round; });
  for (const Match* m : ordered) {
    const int loser = LoserOf(*m);
    if (!loser || outIn.contains(loser)) continue;
    // In double elimination the unbeaten finalist can lose the final with only one loss and is out
    // all the same.
    if (++losses[loser] >= limit || m->bracket == "F") outIn[loser] = m->round;
  }
  const int alive = static_cast<int>(phase.teams.size() - outIn.size());
  const auto mine = outIn.find(team);
  if (mine == outIn.end()) {
    // Teams still alive share the places from 1 to their number, which narrows to 1 for the last
    // one.
    f.top = 1;
    f.bottom = std::max(1, alive);
    return f;
  }
  int later = 0, same = 0;
  for (const auto& [other, round] : outIn) {
    later += round > mine->second;
    same += round == mine->second;
  }
  // Teams that went out in the same round share a range. With 8 teams after two rounds of single
  // elimination, 2 are alive and 2 went out in round 2, so the 4 losers of round 1 hold places 5
  // to 8.
  f.top = 1 + alive + later;
  f.bottom = f.top + same - 1;
  return f;
}

std::vector<int> Ranking(const Phase& phase, const std::vector<const Match*>& matches) {
  if (phase.rule.type == PhaseType::SingleElimination || phase.rule.type == PhaseType::DoubleElimination || ByLosses(phase.rule))
    return ByElimination(phase, matches);
  std::vector<std::vector<Score>> groups;
  size_t longest = 0;
  for (int g = 1; g <= GroupCount(phase); ++g) {
    groups.push_back(Standings(phase, matches, g));
    longest = std::max(longest, groups.back().size());
  }
  std::vector<int> out;
  // Takes every group's first team, then every second, and so on; a group too short for a place is
  // passed over.
  for (size_t place = 0; place < longest; ++place)
    for (const auto& g : groups)
      if (place < g.size()) out.push_back(g[place].teamId);
  return out;
}

}  // namespace tournamentsrv
