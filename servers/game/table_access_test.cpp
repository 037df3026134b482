// Tables limited to countries and paid in one currency, as players of other countries
// and a cheating client meet them: not listed, and an entry asked for directly is
// refused with nothing charged.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

class TableAccess : public ::testing::Test {
 protected:
  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>(game::GameOptions{}));
    return m;
  }, [](server::ServerConfig& c) {
    c.passwordPasses = 1;
    c.passwordMemoryKiB = 64;
  }};

  std::string Player(const std::string& name, const std::string& country) {
    st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=" + country,
             {{"Content-Type", "application/x-www-form-urlencoded"}});
    const auto login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                                json{{"userName", name}, {"password", "secret1"}}.dump(), {{"Content-Type", "application/json"}});
    return "b " + json::parse(login.body)["data"]["token"].get<std::string>();
  }
  json Get(const std::string& token, const std::string& path) {
    return json::parse(st::Call(server.Port(), "GET", path, "", {{"Authorization", token}}).body, nullptr, false);
  }
  std::vector<std::string> Listed(const std::string& token, const std::string& path) {
    std::vector<std::string> ids;
    const json answer = Get(token, path);
    for (const json& card : answer["data"]) ids.push_back(card["_id"]);
    return ids;
  }
  st::HttpReply Buy(const std::string& token, const std::string& path, const std::string& field, const std::string& id) {
    return st::Call(server.Port(), "POST", path, json{{"mode", "wallet"}, {field, id}, {"idempotentKey", "k-" + id}}.dump(),
                    {{"Authorization", token}, {"Content-Type", "application/json"}});
  }
  double Balance(const std::string& token) { return Get(token, "/api/wallet/walletBalance")["data"]["balance"].get<double>(); }
};

TEST_F(TableAccess, APlayerSeesAndBuysOnlyTheTablesOfTheirCountryAndCurrency) {
  const std::string kenyan = Player("wanjiru", "Kenya"), ugandan = Player("okello", "Uganda");
  struct Case {
    const char* table;
    const char* path;
    const char* field;
    const char* listing;
    bool forKenyan, forUgandan;
  } cases[] = {
      {"oneonone-50", "/api/purchaseBet", "gameId", "/api/getOneonOneCards?betType=1vs1", true, false},   // Kenya only, KES
      {"oneonone-free", "/api/purchaseBet", "gameId", "/api/getOneonOneCards?betType=1vs1", true, false}, // Kenya only, free
      {"pwf-nairobi", "/api/purchaseBet", "gameId", "/api/getOneonOneCards?betType=pwf", true, false},    // any country, KES
      {"pwf-open", "/api/purchaseBet", "gameId", "/api/getOneonOneCards?betType=pwf", true, true},        // any country, free
      {"league-weekend", "/api/purchaseLeague", "leagueId", "/api/league", true, false},                  // any country, KES
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    for (const auto& [token, open] : {std::pair{kenyan, c.forKenyan}, std::pair{ugandan, c.forUgandan}}) {
      const auto listed = Listed(token, c.listing);
      EXPECT_EQ(std::find(listed.begin(), listed.end(), c.table) != listed.end(), open) << (token == kenyan ? "Kenya" : "Uganda");
      // Asked for directly, whatever the listing said.
      const double before = Balance(token);
      const st::HttpReply bought = Buy(token, c.path, c.field, c.table);
      EXPECT_EQ(json::parse(bought.body)["status"], open) << bought.body;
      if (!open) {
        EXPECT_EQ(bought.status, 403);
        EXPECT_EQ(Balance(token), before) << "nothing charged";
      }
    }
  }
}

}  // namespace
