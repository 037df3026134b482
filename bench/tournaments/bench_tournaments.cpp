// The tournament service's own cost per match: 64-team knockouts, round robins and
// double eliminations played to their winners with every game handed in as the
// referee's settlement (the replay itself is bench_settle's), the state kept in
// memory and then once more saved to a file after every change as the server does.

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
  double microsPerMatch = 0;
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
  const auto start = Clock::now();
  std::size_t matches = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    bool any = false;
    for (int p = 1; p <= teams; ++p) {
      const auto t = book.Get({p, ""}, id);
      if (!t || !(*t)["activeMatch"].is_object()) continue;
      const Json& m = (*t)["activeMatch"];
      std::array<std::int64_t, 2> players{};
      for (const Json& u : m["users"]) players[u["team"].get<std::size_t>()] = u["id"].get<std::int64_t>();
      server::SettledMatch s;
      s.room = m["room"].get<std::string>();
      s.players = players;
      s.goals = {1, 0};
      s.winnerSlot = 0;
      s.reason = "Normal";
      book.Settled(s);
      ++matches;
      any = true;
    }
    if (!any) break;
  }
  const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  return {matches ? micros / static_cast<double>(matches) : 0, matches};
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
  for (const Kind k : {Kind{"single elimination", 2}, Kind{"double elimination", 4}, Kind{"round robin (8 groups)", 3}, Kind{"arena, 6 rounds", 1}}) {
    const Run memory = Play(k.type, 64, "");
    std::filesystem::remove(file);
    const Run saved = Play(k.type, 64, file);
    std::printf("64 teams, %-24s %4zu matches: %8.1f us a match in memory, %8.1f us saved to a file\n", k.name, memory.matches,
                memory.microsPerMatch, saved.microsPerMatch);
  }
  std::filesystem::remove(file);
  return 0;
}
