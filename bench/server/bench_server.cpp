// 200 players at once on loopback, each logging in and making 20 calls, against
// the real server and, in the same run, against the test fake server (canned
// answers: the cost of the sockets and HTTP alone). Prints requests per second
// and p50/p99 latency of each, and the failed requests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "platform/log/log.h"
#include "servers/game/game_module.h"
#include "servers/game/secrets.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
constexpr int kPlayers = 200;
constexpr int kCalls = 20;

struct Run {
  std::vector<double> callMs;   // every call after the log-in
  std::map<std::string, std::vector<double>> byRoute;  // the same, by route (the target without its query)
  std::vector<double> loginMs;  // the log-ins
  int failed = 0;
  double seconds = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Each player: log in, then 20 calls of the menus' kinds.
Run Drive(std::uint16_t port) {
  Run run;
  std::mutex mutex;
  std::atomic<int> failed{0};
  std::vector<std::thread> players;
  const auto began = Clock::now();
  for (int i = 0; i < kPlayers; ++i) {
    players.emplace_back([&, i] {
      std::vector<double> mine;
      std::vector<std::pair<std::string, double>> routes;
      auto timed = [&](const std::string& method, const std::string& target, const std::string& body,
                       const std::vector<std::pair<std::string, std::string>>& headers) {
        const auto t0 = Clock::now();
        st::HttpReply r = st::Call(port, method, target, body, headers);
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        routes.emplace_back(target.substr(0, target.find('?')), mine.back());
        if (r.status != 200) ++failed;
        return r;
      };
      const std::string name = "bench" + std::to_string(i);
      const auto r = timed("POST", "/api/auth/loginwithTavrin", json{{"userName", name}, {"password", "secret1"}}.dump(),
                           {{"Content-Type", "application/json"}});
      const double login = mine.back();
      mine.clear();
      routes.clear();
      const json body = json::parse(r.body, nullptr, false);
      const std::string token = body.is_object() && body.contains("data") ? "b " + body["data"].value("token", "") : "";
      const std::vector<std::pair<std::string, std::string>> h{{"Authorization", token}, {"Content-Type", "application/json"}};
      static const char* const kReads[] = {"/api/wallet/walletBalance", "/api/league", "/api/getOneonOneCards?betType=",
                                           "/api/leaderboard?sortBy=points", "/api/highLightedTables",
                                           "/api/getBetAvailability?gameId=oneonone-free",
                                           "/api/wallet/getWalletTransactions?count=20"};
      for (int n = 0; n < kCalls; ++n) {
        if (n % 5 == 4) {
          // The player's own history and profile (results come from the server's own replay of
          // a room's match, not from a call).
          timed("GET", "/api/getGameHistory?limit=20&playerName=" + name, "", h);
          ++n;
          timed("GET", "/api/playerProfile", "", h);
        } else {
          timed("GET", kReads[(i + n) % 7], "", h);
        }
      }
      std::lock_guard lock(mutex);
      run.callMs.insert(run.callMs.end(), mine.begin(), mine.end());
      for (const auto& [route, ms] : routes) run.byRoute[route].push_back(ms);
      run.loginMs.push_back(login);
    });
  }
  for (auto& t : players) t.join();
  run.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  run.failed = failed.load();
  return run;
}

// Log-ins and the other calls apart: a log-in pays for one argon2id hash on
// purpose, the rest should only pay for the sockets and the storage.
void Print(const char* name, const Run& r) {
  const std::size_t all = r.callMs.size() + r.loginMs.size();
  std::printf("%-12s %6zu requests in %.2f s: %7.0f req/s, failed %d\n", name, all, r.seconds,
              static_cast<double>(all) / r.seconds, r.failed);
  std::printf("%-12s   calls after log-in: %5zu  p50 %7.2f ms  p99 %7.2f ms\n", "", r.callMs.size(),
              Percentile(r.callMs, 0.5), Percentile(r.callMs, 0.99));
  std::printf("%-12s   log-ins:            %5zu  p50 %7.2f ms  p99 %7.2f ms\n", "", r.loginMs.size(),
              Percentile(r.loginMs, 0.5), Percentile(r.loginMs, 0.99));
}

void PrintRoutes(const Run& r) {
  for (const auto& [route, ms] : r.byRoute)
    std::printf("%-14s %-36s %5zu  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", "", route.c_str(), ms.size(),
                Percentile(ms, 0.5), Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()));
}

// What each route costs by itself: one player calling it again and again, nothing else
// running (the crowd's tail is this plus waiting for the others).
void PrintAlone(std::uint16_t port, const std::vector<std::string>& targets) {
  const auto r = st::Call(port, "POST", "/api/auth/loginwithTavrin", json{{"userName", "bench0"}, {"password", "secret1"}}.dump(),
                          {{"Content-Type", "application/json"}});
  const json body = json::parse(r.body, nullptr, false);
  const std::string token = body.is_object() && body.contains("data") ? "b " + body["data"].value("token", "") : "";
  const std::vector<std::pair<std::string, std::string>> h{{"Authorization", token}, {"Content-Type", "application/json"}};
  for (const std::string& target : targets) {
    std::vector<double> ms;
    for (int i = 0; i < 50; ++i) {
      const auto t0 = Clock::now();
      st::Call(port, "GET", target, "", h);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("%-14s alone: %-36s p50 %7.2f ms  p99 %7.2f ms\n", "", target.substr(0, target.find('?')).c_str(),
                Percentile(ms, 0.5), Percentile(ms, 0.99));
  }
}

// A real server with the players registered before the clock starts.
std::unique_ptr<server::TestServer> RealServer(bool durable) {
  auto real = std::make_unique<server::TestServer>(
      [](const server::ServerConfig&) {
        std::vector<std::unique_ptr<server::Module>> m;
        m.push_back(std::make_unique<game::GameModule>());
        return m;
      },
      [durable](server::ServerConfig& c) {
        c.workerThreads = 8;
        c.durableSync = durable;
        // All the players come from one address here: its limits are those of a crowd.
        c.maxConnectionsPerAddress = 4 * kPlayers;
        c.registrationsPerHour = 100 * kPlayers;
        c.loginAttemptsPerMinute = 100 * kPlayers;
      });
  std::vector<std::thread> signups;
  for (int t = 0; t < 8; ++t) {
    signups.emplace_back([&, t] {
      for (int i = t; i < kPlayers; i += 8) {
        const std::string name = "bench" + std::to_string(i);
        st::Call(real->Port(), "POST", "/api/auth/registerWithTavrim",
                 "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
                 {{"Content-Type", "application/x-www-form-urlencoded"}});
      }
    });
  }
  for (auto& t : signups) t.join();
  return real;
}

// The store of a server that has been played on for a long while: `count` finished
// matches between its players, across the tables, written straight into its file
// (as pending, then finished in one statement, as a result finishes a match).
void Fill(const server::TestServer& real, int count) {
  const std::string file = (std::filesystem::path(real.DataDir()) / "game" / "game.sqlite").string();
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    std::fprintf(stderr, "cannot open %s\n", file.c_str());
    std::exit(1);
  }
  sqlite3_busy_timeout(db, 60000);
  const auto t0 = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO matches (player_one, player_two, player_one_id, player_two_id, card_id, match_type, "
                     "created_by, created_at, p1_goal, p2_goal, winner_name, duration) "
                     "SELECT a.user_name, b.user_name, a.id, b.id, ?3, 'oneonone', a.id, 0, ?4, ?5, "
                     "CASE WHEN ?4 > ?5 THEN a.user_name WHEN ?5 > ?4 THEN b.user_name ELSE 'DRAW' END, 180 "
                     "FROM players a, players b WHERE a.user_name = ?1 AND b.user_name = ?2",
                     -1, &insert, nullptr);
  const char* const cards[] = {"oneonone-free", "oneonone-50", "pwf-open", ""};
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < count; ++i) {
    const int a = static_cast<int>(next() >> 8) % kPlayers;
    const int b = (a + 1 + static_cast<int>(next() >> 8) % (kPlayers - 1)) % kPlayers;
    const std::string one = "bench" + std::to_string(a), two = "bench" + std::to_string(b);
    sqlite3_bind_text(insert, 1, one.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, two.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, cards[i % 4], -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 4, static_cast<int>(next() >> 8) % 4);
    sqlite3_bind_int(insert, 5, static_cast<int>(next() >> 8) % 4);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "UPDATE matches SET status = 'finished', finished_at = 0 WHERE status = 'pending'", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // A store played on for a long while has had its log written back long ago: not the
  // whole fill's at the first write of the run.
  sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::printf("(%d finished matches stored in %.1f s)\n", count, std::chrono::duration<double>(Clock::now() - t0).count());
}

double OneHashMs() {
  constexpr int kTimes = 5;
  const auto t0 = Clock::now();
  for (int i = 0; i < kTimes; ++i) game::HashPassword("secret1");
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / kTimes;
}

}  // namespace

int main() {
  dflog::SetThreshold(dflog::Level::Warning);
  fakes::FakeGameServer fake;
  fake.SetFallback([](const fakes::RecordedRequest& r) {
    if (r.path == "/api/auth/loginwithTavrin") {
      return fakes::ScriptedReply::Json(R"({"status":true,"message":"ok","data":{"token":"T","userName":"x"}})");
    }
    return fakes::ScriptedReply::Json(R"({"status":true,"message":"ok","data":{"_id":"1","balance":1}})");
  });

  const server::ServerConfig defaults;
  const int hashThreads = defaults.hashingThreads > 0 ? defaults.hashingThreads
                                                      : std::max(2, static_cast<int>(std::thread::hardware_concurrency() / 4));
  const double hashMs = OneHashMs();
  std::printf("%d players at once, each logging in and making %d calls, on loopback (%u cores)\n", kPlayers, kCalls,
              std::thread::hardware_concurrency());
  const Run onFake = Drive(fake.Port());
  Print("fake server", onFake);
  Run durable;
  {
    auto real = RealServer(true);
    durable = Drive(real->Port());
  }
  Print("real server", durable);
  {
    auto real = RealServer(false);
    Print("  no fsync", Drive(real->Port()));
  }
  // The boards, profiles and availabilities must not slow with every match ever played.
  constexpr int kFinished = 100000;
  Run played;
  {
    auto real = RealServer(true);
    Fill(*real, kFinished);
    played = Drive(real->Port());
    PrintAlone(real->Port(), {"/api/wallet/walletBalance", "/api/league", "/api/getOneonOneCards?betType=",
                              "/api/leaderboard?sortBy=points", "/api/highLightedTables",
                              "/api/getBetAvailability?gameId=oneonone-free", "/api/wallet/getWalletTransactions?count=20",
                              "/api/getGameHistory?limit=20&playerName=bench0", "/api/playerProfile"});
  }
  Print("100k played", played);
  PrintRoutes(played);

  const double playedP99 = Percentile(played.callMs, 0.99);
  std::printf("aim: with %d finished matches stored, calls after log-in p99 <= 10 ms with no failed request: %s "
              "(p99 %.2f ms, %d failed)\n",
              kFinished, playedP99 <= 10.0 && played.failed == 0 ? "met" : "NOT met", playedP99, played.failed);
  // How much of that tail is the stored matches' and how much the machine's own: the same
  // calls on an empty store in this run, and the load the run shared the machine with.
  double load[1] = {0};
  if (getloadavg(load, 1) != 1) load[0] = -1;
  std::printf("the stored matches add %.2f ms to the p99 of the same calls on an empty store (%.2f ms); machine load "
              "%.1f on %u cores\n",
              playedP99 - Percentile(durable.callMs, 0.99), Percentile(durable.callMs, 0.99), load[0],
              std::thread::hardware_concurrency());
  const double callsP99 = Percentile(durable.callMs, 0.99);
  const bool met = callsP99 < 20.0 && durable.failed == 0;
  std::printf("aim: calls after log-in p99 < 20 ms with no failed request: %s (p99 %.2f ms, %d failed; the fake "
              "server's own p99 in this run: %.2f ms)\n",
              met ? "met" : "NOT met", callsP99, durable.failed, Percentile(onFake.callMs, 0.99));
  std::printf("log-ins: each is one argon2id hash (%u passes over %u MiB, %.1f ms alone here) on %d hashing threads, so "
              "%d log-ins at once wait about %d x %.0f / %d = %.0f ms for the last; no log-in can take under 20 ms at "
              "this cost, and the hashing never holds the request workers\n",
              defaults.passwordPasses, defaults.passwordMemoryKiB / 1024, hashMs, hashThreads, kPlayers, kPlayers, hashMs,
              hashThreads, kPlayers * hashMs / hashThreads);
  return 0;
}
