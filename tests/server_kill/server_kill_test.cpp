// Durability: the server is killed (SIGKILL) while 50 clients buy entries, each
// purchase sent twice under one idempotency key as a client resends after a lost
// answer. After a restart on the same data every acknowledged purchase is there,
// paid for once, and sending its key again charges nothing.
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
#include <utility>
#include <vector>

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

constexpr const char* kCard = "pwf-nairobi";  // 20.00 an entry, from a balance of 1000.00
constexpr double kFee = 20.0;

std::vector<std::pair<std::string, std::string>> Headers(const std::string& token) {
  return {{"Authorization", token}, {"Content-Type", "application/json"}};
}

// The entries a player has bought on the card and the balance, as the server has them.
std::pair<int, double> Holdings(std::uint16_t port, const std::string& token) {
  const json tickets = json::parse(st::Call(port, "GET", std::string("/api/getBetAvailability?gameId=") + kCard, "", Headers(token)).body,
                                   nullptr, false);
  const json wallet = json::parse(st::Call(port, "GET", "/api/wallet/walletBalance", "", Headers(token)).body, nullptr, false);
  if (!tickets.is_object() || !wallet.is_object()) return {-1, -1};
  return {tickets["data"].value("totalAllowed", -1), wallet["data"].value("balance", -1.0)};
}

st::HttpReply Buy(std::uint16_t port, const std::string& token, const std::string& key) {
  return st::Call(port, "POST", "/api/purchaseBet", json{{"mode", "wallet"}, {"gameId", kCard}, {"idempotentKey", key}}.dump(),
                  Headers(token));
}

bool Bought(const st::HttpReply& reply) {
  const json answer = json::parse(reply.body, nullptr, false);
  return reply.status == 200 && answer.is_object() && answer.value("status", false);
}

TEST(ServerKill, EveryAcknowledgedPurchaseSurvivesAKillAndNoneIsChargedTwice) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / ("df_kill_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dataDir);
  constexpr int kClients = 50;
  std::map<std::string, std::set<std::string>> acknowledged;  // player -> keys of answered purchases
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
        for (int n = 0; n < 1000; ++n) {
          const std::string key = name + "-" + std::to_string(n);
          for (int copy = 0; copy < 2; ++copy) {
            const auto sent = Buy(port, token, key);
            if (sent.status == 0) return;  // the server is gone
            if (!Bought(sent)) return;     // the balance is spent
            std::lock_guard lock(mutex);
            acknowledged[name].insert(key);
            ++acks;
          }
        }
      });
    }
    // Kill in the middle of the traffic.
    for (int i = 0; i < 2000 && acks.load() < 150; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    child.Kill(SIGKILL);
    for (auto& t : clients) t.join();
    ASSERT_GE(acks.load(), 50) << "the kill came during the traffic";
    std::printf("killed after %d acknowledged purchases\n", acks.load());
  }

  ChildServer again(dataDir, port);
  ASSERT_NE(again.Port(), 0);
  int checked = 0;
  for (const auto& [name, keys] : acknowledged) {
    SCOPED_TRACE(name);
    const std::string token = LogIn(again.Port(), name);
    ASSERT_NE(token, "");
    const auto [entries, balance] = Holdings(again.Port(), token);
    // At most one purchase was in flight when the kill came: it may or may not be there.
    EXPECT_GE(entries, static_cast<int>(keys.size())) << "an acknowledged purchase is lost";
    EXPECT_LE(entries, static_cast<int>(keys.size()) + 1);
    EXPECT_DOUBLE_EQ(balance, 1000.0 - kFee * entries) << "each entry paid for exactly once";
    for (const std::string& key : keys) EXPECT_TRUE(Bought(Buy(again.Port(), token, key))) << key;
    EXPECT_EQ(Holdings(again.Port(), token), std::make_pair(entries, balance)) << "a repeated key charges nothing again";
    checked += static_cast<int>(keys.size());
  }
  EXPECT_GT(checked, 0);
  again.Kill(SIGTERM);
  std::filesystem::remove_all(dataDir);
}

}  // namespace
