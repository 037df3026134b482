// Durability: the server is killed (SIGKILL) while 50 clients submit results.
// After a restart on the same data every acknowledged result is there, and no
// match has a second one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "tests/fakes/child_server.h"
#include "tests/server_harness/test_client.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

// discfootball-server as a child process on the test's data folder.
class ChildServer : public fakes::ChildServer {
 public:
  // Every client is on loopback: the address's limits are those of a crowd.
  ChildServer(const std::string& dataDir, std::uint16_t port)
      : fakes::ChildServer(DF_SERVER_BINARY, dataDir, port, {"--register-limit", "1000", "--login-limit", "1000"}) {}
};

std::string LogIn(std::uint16_t port, const std::string& name) {
  const auto r = st::Call(port, "POST", "/api/auth/loginwithTavrin", json{{"userName", name}, {"password", "secret1"}}.dump(),
                          {{"Content-Type", "application/json"}});
  const json body = json::parse(r.body, nullptr, false);
  if (!body.is_object() || !body.contains("data")) return "";
  return "b " + body["data"]["token"].get<std::string>();
}

TEST(ServerKill, EveryAcknowledgedResultSurvivesAKillAndNoneIsStoredTwice) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / ("df_kill_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dataDir);
  constexpr int kClients = 50;
  std::map<std::string, std::map<std::string, int>> acknowledged;  // player -> match -> goals
  std::mutex mutex;
  std::uint16_t port = 0;
  {
    ChildServer child(dataDir, 0);
    port = child.Port();
    ASSERT_NE(port, 0);
    std::atomic<int> acks{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        const std::string name = "player" + std::to_string(i);
        st::Call(port, "POST", "/api/auth/registerWithTavrim",
                 "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
                 {{"Content-Type", "application/x-www-form-urlencoded"}});
        const std::string token = LogIn(port, name);
        if (token.empty()) return;
        const std::vector<std::pair<std::string, std::string>> headers{{"Authorization", token}, {"Content-Type", "application/json"}};
        for (int n = 0; n < 1000; ++n) {
          const auto made = st::Call(port, "POST", "/api/createNewMatch",
                                     json{{"playerOneUserName", name}, {"playerTwoUserName", "Bot"}}.dump(), headers);
          const json m = json::parse(made.body, nullptr, false);
          if (made.status != 200 || !m.is_object()) return;  // the server is gone
          const std::string id = m["data"]["_id"];
          const int goals = n % 7;
          json result{{"matchId", id}, {"playerOneUserName", name}, {"playerTwoUserName", "Bot"},
                      {"playerOneGoal", goals}, {"playerTwoGoal", 1}, {"winnerName", goals > 1 ? name : "Bot"}};
          // Each result goes twice, as a client resends after a lost answer.
          for (int copy = 0; copy < 2; ++copy) {
            const auto sent = st::Call(port, "POST", "/api/updateoneononmatch", result.dump(), headers);
            const json answer = json::parse(sent.body, nullptr, false);
            if (sent.status == 200 && answer.is_object() && answer["status"] == true) {
              std::lock_guard lock(mutex);
              acknowledged[name][id] = goals;
              ++acks;
            } else if (sent.status == 0) {
              return;
            }
          }
        }
      });
    }
    // Kill in the middle of the traffic.
    for (int i = 0; i < 2000 && acks.load() < 150; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    child.Kill(SIGKILL);
    for (auto& t : clients) t.join();
    ASSERT_GE(acks.load(), 50) << "the kill came during the traffic";
    std::printf("killed after %d acknowledged results\n", acks.load());
  }

  ChildServer again(dataDir, port);
  ASSERT_NE(again.Port(), 0);
  int checked = 0;
  for (const auto& [name, matches] : acknowledged) {
    const std::string token = LogIn(again.Port(), name);
    ASSERT_NE(token, "") << name;
    const auto history = st::Call(again.Port(), "GET", "/api/getGameHistory?playerName=" + name + "&page=0&limit=100", "",
                                  {{"Authorization", token}});
    const json list = json::parse(history.body, nullptr, false)["data"]["data"];
    ASSERT_TRUE(list.is_array()) << history.body;
    std::set<std::string> seen;
    std::map<std::string, std::string> stored;
    for (const json& row : list) {
      const std::string id = row["_id"];
      EXPECT_TRUE(seen.insert(id).second) << "match " << id << " is in the history twice";
      stored[id] = row["playerOneGoal"];
    }
    for (const auto& [id, goals] : matches) {
      ASSERT_TRUE(stored.contains(id)) << name << ": acknowledged result of match " << id << " is lost";
      EXPECT_EQ(stored[id], std::to_string(goals));
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  again.Kill(SIGTERM);
  std::filesystem::remove_all(dataDir);
}

}  // namespace
