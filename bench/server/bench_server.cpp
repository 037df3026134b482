// 200 players at once on loopback, each logging in and making 20 calls, against
// the real server and, in the same run, against the test fake server (canned
// answers: the cost of the sockets and HTTP alone). Prints requests per second
// and p50/p99 latency of each, and the failed requests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "servers/core/test_client.h"
#include "servers/core/test_server.h"
#include "servers/game/game_module.h"
#include "tests/fakes/fake_game_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
constexpr int kPlayers = 200;
constexpr int kCalls = 20;

struct Run {
  std::vector<double> ms;       // every call
  std::vector<double> loginMs;  // the log-ins alone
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
      double login = 0;
      auto timed = [&](const std::string& method, const std::string& target, const std::string& body,
                       const std::vector<std::pair<std::string, std::string>>& headers) {
        const auto t0 = Clock::now();
        st::HttpReply r = st::Call(port, method, target, body, headers);
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (r.status != 200) ++failed;
        return r;
      };
      const std::string name = "bench" + std::to_string(i);
      const auto r = timed("POST", "/api/auth/loginwithTavrin", json{{"userName", name}, {"password", "secret1"}}.dump(),
                           {{"Content-Type", "application/json"}});
      login = mine.back();
      const json body = json::parse(r.body, nullptr, false);
      const std::string token = body.is_object() && body.contains("data") ? "b " + body["data"].value("token", "") : "";
      const std::vector<std::pair<std::string, std::string>> h{{"Authorization", token}, {"Content-Type", "application/json"}};
      static const char* const kReads[] = {"/api/wallet/walletBalance", "/api/league", "/api/getOneonOneCards?betType=",
                                           "/api/leaderboard?sortBy=points", "/api/highLightedTables",
                                           "/api/getBetAvailability?gameId=oneonone-free",
                                           "/api/wallet/getWalletTransactions?count=20"};
      for (int n = 0; n < kCalls; ++n) {
        if (n % 5 == 4) {
          const auto made = timed("POST", "/api/createNewMatch",
                                  json{{"playerOneUserName", name}, {"playerTwoUserName", "Bot"}}.dump(), h);
          const json m = json::parse(made.body, nullptr, false);
          const std::string id = m.is_object() && m.contains("data") ? m["data"].value("_id", "1") : "1";
          ++n;
          timed("POST", "/api/updateoneononmatch",
                json{{"matchId", id}, {"playerOneUserName", name}, {"playerTwoUserName", "Bot"}, {"playerOneGoal", 3},
                     {"playerTwoGoal", 1}, {"winnerName", name}}
                    .dump(),
                h);
        } else {
          timed("GET", kReads[(i + n) % 7], "", h);
        }
      }
      std::lock_guard lock(mutex);
      run.ms.insert(run.ms.end(), mine.begin(), mine.end());
      run.loginMs.push_back(login);
    });
  }
  for (auto& t : players) t.join();
  run.seconds = std::chrono::duration<double>(Clock::now() - began).count();
  run.failed = failed.load();
  return run;
}

void Print(const char* name, const Run& r) {
  std::vector<double> calls;  // without the log-ins
  std::printf("%-12s %6zu requests in %.2f s: %7.0f req/s  p50 %6.2f ms  p99 %6.2f ms  (calls after log-in: p99 %6.2f ms; "
              "log-in p50 %6.2f ms)  failed %d\n",
              name, r.ms.size(), r.seconds, static_cast<double>(r.ms.size()) / r.seconds, Percentile(r.ms, 0.5),
              Percentile(r.ms, 0.99), Percentile([&] {
                std::vector<double> v = r.ms;
                for (double l : r.loginMs) {
                  auto it = std::find(v.begin(), v.end(), l);
                  if (it != v.end()) v.erase(it);
                }
                return v;
              }(), 0.99),
              Percentile(r.loginMs, 0.5), r.failed);
}

}  // namespace

int main() {
  dflog::SetThreshold(dflog::Level::Warning);
  server::TestServer real([](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }, [](server::ServerConfig& c) { c.workerThreads = 8; });
  // The players exist before the clock starts.
  {
    std::vector<std::thread> signups;
    for (int t = 0; t < 8; ++t) {
      signups.emplace_back([&, t] {
        for (int i = t; i < kPlayers; i += 8) {
          const std::string name = "bench" + std::to_string(i);
          st::Call(real.Port(), "POST", "/api/auth/registerWithTavrim",
                   "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
                   {{"Content-Type", "application/x-www-form-urlencoded"}});
        }
      });
    }
    for (auto& t : signups) t.join();
  }

  fakes::FakeGameServer fake;
  fake.SetFallback([](const fakes::RecordedRequest& r) {
    if (r.path == "/api/auth/loginwithTavrin") {
      return fakes::ScriptedReply::Json(R"({"status":true,"message":"ok","data":{"token":"T","userName":"x"}})");
    }
    return fakes::ScriptedReply::Json(R"({"status":true,"message":"ok","data":{"_id":"1","balance":1}})");
  });

  std::printf("%d players at once, each logging in and making %d calls, on loopback\n", kPlayers, kCalls);
  Print("fake server", Drive(fake.Port()));
  Print("real server", Drive(real.Port()));
  return 0;
}
