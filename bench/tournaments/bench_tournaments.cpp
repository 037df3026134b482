// The tournament service's own cost per match: 64-team knockouts, round robins and
// double eliminations played to their winners with every game handed in as the
// referee's settlement (the replay itself is bench_settle's), the state kept in
// memory and then once more saved to a file after every change as the server does.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/log/log.h"
#include "servers/tournaments/tournament_book.h"

namespace {

using Clock = std::chrono::steady_clock;
using tournamentsrv::Json;

struct Run {
  double settleMicros = 0;  // a settled game handed in, the rounds advanced (a match each here)
  double readMicros = 0;    // one player's hub read (the tournament with its match)
  std::size_t matches = 0;
};

Run Play(int type, int teams, const std::string& stateFile) {
  std::int64_t now = 1'900'000'000;
  tournamentsrv::BookOptions o;
  o.now = [&now] { return now; };
  o.stateFile = stateFile;
  tournamentsrv::Book book(o);
  Json def{{"name", "Bench"}, {"maxTeams", teams}, {"invitationOpensAt", now}, {"startsAt", now + 10},
           {"phases", Json::array({{{"type", type}, {"groupCount", type == 3 ? 8 : 1}, {"rounds", 6}}})}};
  const std::int64_t id = book.Create(tournamentsrv::ReadDefinition(def, now));
  for (int p = 1; p <= teams; ++p) book.SignUp({p, "p" + std::to_string(p)}, id);
  now += 10;
  book.Advance();
  Run run;
  Clock::duration settling{}, reading{};
  std::size_t reads = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    // Each player reads its hub (timed apart), then the referee's settlements come in.
    std::vector<server::SettledMatch> due;
    for (int p = 1; p <= teams; ++p) {
      const auto before = Clock::now();
      const auto t = book.Get({p, ""}, id);
      reading += Clock::now() - before;
      ++reads;
      if (!t || !(*t)["activeMatch"].is_object()) continue;
      const Json& m = (*t)["activeMatch"];
      if (!due.empty() && due.back().room == m["room"].get<std::string>()) continue;
      server::SettledMatch s;
      s.room = m["room"].get<std::string>();
      for (const Json& u : m["users"]) s.players[u["team"].get<std::size_t>()] = u["id"].get<std::int64_t>();
      s.goals = {1, 0};
      s.winnerSlot = 0;
      s.reason = "Normal";
      if (std::none_of(due.begin(), due.end(), [&](const server::SettledMatch& d) { return d.room == s.room; })) due.push_back(s);
    }
    if (due.empty()) break;
    const auto before = Clock::now();
    for (const server::SettledMatch& s : due) book.Settled(s);
    settling += Clock::now() - before;
    run.matches += due.size();
  }
  run.settleMicros = run.matches ? std::chrono::duration<double, std::micro>(settling).count() / static_cast<double>(run.matches) : 0;
  run.readMicros = reads ? std::chrono::duration<double, std::micro>(reading).count() / static_cast<double>(reads) : 0;
  return run;
}

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  dflog::SetThreshold(dflog::Level::Error);
  const std::string file = (std::filesystem::temp_directory_path() / "bench_tournaments_state.json").string();
  struct Kind {
    const char* name;
    int type;
  };
  double worstSaved = 0, worstRead = 0;
  for (const Kind k : {Kind{"single elimination", 2}, Kind{"double elimination", 4}, Kind{"round robin (8 groups)", 3}, Kind{"arena, 6 rounds", 1}}) {
    const Run memory = Play(k.type, 64, "");
    std::filesystem::remove(file);
    const Run saved = Play(k.type, 64, file);
    std::printf("64 teams, %-24s %4zu matches: settling %8.1f us a match in memory, %8.1f us saved to a file; a hub read %7.1f us\n",
                k.name, memory.matches, memory.settleMicros, saved.settleMicros, memory.readMicros);
    worstSaved = std::max(worstSaved, saved.settleMicros);
    worstRead = std::max({worstRead, memory.readMicros, saved.readMicros});
  }
  std::filesystem::remove(file);
  // Beside the referee's own goal (1,000 replayed matches an hour in under 0.1 of a core,
  // bench_settle), the service's bookkeeping should stay a tenth of that:
  // 36 ms a match is 0.01 of a core at that rate.
  constexpr double kSettleGoalMicros = 36'000, kReadGoalMicros = 1'000;
  const auto goal = [](const char* what, double value, double limit) {
    std::printf("%-52s %10.1f us  goal < %.0f us  %s\n", what, value, limit, value < limit ? "met" : "not met");
  };
  goal("a match settled and saved (slowest kind)", worstSaved, kSettleGoalMicros);
  goal("a player's hub read (slowest kind)", worstRead, kReadGoalMicros);
  return 0;
}
