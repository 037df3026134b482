// Idempotency keys as a careless or cheating client uses them: a repeat answers as
// the first did and charges nothing, the key reused for another request is refused,
// and a refusal is not kept, so the same key is asked again once it can succeed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=ann&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
             {{"Content-Type", "application/x-www-form-urlencoded"}});
    const auto login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin", R"({"userName":"ann","password":"secret1"})",
                                {{"Content-Type", "application/json"}});
    token = "b " + json::parse(login.body)["data"]["token"].get<std::string>();
  }
  st::HttpReply Buy(const std::string& game, const std::string& key) {
    return st::Call(server.Port(), "POST", "/api/purchaseBet",
                    json{{"mode", "wallet"}, {"gameId", game}, {"idempotentKey", key}}.dump(),
                    {{"Authorization", token}, {"Content-Type", "application/json"}});
  }
  double Balance() {
    const auto r = st::Call(server.Port(), "GET", "/api/wallet/walletBalance", "", {{"Authorization", token}});
    return json::parse(r.body)["data"]["balance"].get<double>();
  }
  // What the store keeps under keys, read from its file.
  int KeptAnswers() {
    sqlite3* db = nullptr;
    const std::string file = (std::filesystem::path(server.DataDir()) / "game" / "game.sqlite").string();
    int n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM idempotent_answers", -1, &s, nullptr);
      if (s && sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int(s, 0);
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
  }

  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }};
  std::string token;
};

TEST_F(Keys, ARepeatAnswersAsTheFirstAndAKeyReusedForAnotherRequestIsRefused) {
  const double start = Balance();
  const st::HttpReply first = Buy("oneonone-50", "k1");
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(Buy("oneonone-50", "k1").body, first.body);
  EXPECT_EQ(Balance(), start - 50) << "charged once";
  const st::HttpReply other = Buy("oneonone-200", "k1");
  EXPECT_EQ(other.status, 422) << other.body;
  EXPECT_EQ(json::parse(other.body)["status"], false);
  EXPECT_EQ(Balance(), start - 50) << "the other request charged nothing either";
}

TEST_F(Keys, ARefusalIsNotKeptUnderItsKey) {
  // 1,000 of balance: five entries at 200 take all of it and the sixth is refused;
  // its key is not kept, so the key's next use is asked afresh.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(json::parse(Buy("oneonone-200", "buy" + std::to_string(i)).body)["status"], true) << i;
  const st::HttpReply refused = Buy("oneonone-200", "late");
  EXPECT_EQ(json::parse(refused.body)["message"], "Insufficient balance");
  EXPECT_EQ(KeptAnswers(), 5) << "five purchases kept, the refusal not";
  // The same key for a purchase that now fits is a new request, not the old refusal.
  EXPECT_EQ(json::parse(Buy("oneonone-free", "late").body)["status"], true);
}

}  // namespace
