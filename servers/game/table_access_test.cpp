// Tables limited to countries and paid in one currency, as players of other countries
// and a cheating client meet them: not listed, and an entry asked for directly is
// refused with nothing charged. A table is paid from the wallet its card names: a
// cheating client that names the other wallet (cash for a coin table, coins for a cash
// table, or a wallet that does not exist) is refused and nothing moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "servers/game/game_module.h"
#include "servers/game/ledger.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

class TableAccess : public ::testing::Test {
 protected:
  game::GameModule* module = nullptr;
  server::TestServer server{[this](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    auto g = std::make_unique<game::GameModule>(game::GameOptions{});
    module = g.get();
    m.push_back(std::move(g));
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
  st::HttpReply Post(const std::string& token, const std::string& path, const json& body) {
    return st::Call(server.Port(), "POST", path, body.dump(), {{"Authorization", token}, {"Content-Type", "application/json"}});
  }
  // The cash balance and the Tusker coins, as the balance call lists them.
  std::pair<double, double> Holdings(const std::string& token) {
    const json wallet = Get(token, "/api/wallet/walletBalance")["data"];
    double coins = 0;
    for (const json& b : wallet["brandWallet"])
      if (b["brandId"]["_id"] == "tusker") coins = b["balance"].get<double>();
    return {wallet["balance"].get<double>(), coins};
  }
  int Entries(const std::string& token, const std::string& card) {
    return Get(token, "/api/getBetAvailability?gameId=" + card)["data"].value("totalAllowed", -1);
  }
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

TEST_F(TableAccess, AnEntryIsPaidOnlyFromTheWalletItsCardNames) {
  const std::string ann = Player("ann", "Kenya");
  // 10 Tusker coins for 100 of her 1000 KES.
  ASSERT_EQ(Post(ann, "/api/coin-wallet/creditUserCoinBalance", {{"brandId", "tusker"}, {"amount", 10}, {"idempotentKey", "c1"}}).status,
            200);
  ASSERT_EQ(Holdings(ann), (std::pair{900.0, 10.0}));
  struct Case {
    const char* card;
    const char* mode;
    bool sold;
    double cash, coins;  // after the purchase
    const char* refusal;
  } cases[] = {
      {"pwf-tusker", "wallet", false, 900, 10, "This table is paid in its brand's coins"},   // coins named as cash
      {"pwf-nairobi", "coinWallet", false, 900, 10, "This table is paid from the wallet"},   // cash named as coins
      {"pwf-tusker", "bank", false, 900, 10, "mode must be wallet or coinWallet"},
      {"pwf-tusker", "coinWallet", true, 900, 7, ""},                                         // 3 coins, no cash
      {"pwf-nairobi", "wallet", true, 880, 7, ""},                                            // 20 KES, no coins
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " as " + c.mode);
    const int before = Entries(ann, c.card);
    const st::HttpReply reply = Post(ann, "/api/purchaseBet", {{"mode", c.mode}, {"gameId", c.card}, {"amount", "0"},
                                                               {"idempotentKey", "k" + std::to_string(n++)}});
    const json answer = json::parse(reply.body, nullptr, false);
    EXPECT_EQ(answer.value("status", false), c.sold) << reply.body;
    if (!c.sold) {
      EXPECT_EQ(answer.value("message", std::string()), c.refusal);
    }
    EXPECT_EQ(Holdings(ann), (std::pair{c.cash, c.coins}));
    EXPECT_EQ(Entries(ann, c.card), before + (c.sold ? 1 : 0));
  }
  // The coin entry is in the coin wallet's list, not in the cash list.
  const json coinList = Get(ann, "/api/wallet/getWalletTransactions?count=5&walletType=coinWallet&brandId=tusker");
  ASSERT_TRUE(coinList.is_array() && !coinList.empty());
  EXPECT_EQ(coinList[0]["bettingCompanyId"], "tusker");
}

TEST_F(TableAccess, ACoinEntryNeedsEnoughOfThatBrandsCoinsWhateverTheCash) {
  const std::string bob = Player("bob", "Kenya");
  // Star coins are another brand's: they do not pay for the Tusker table.
  ASSERT_EQ(Post(bob, "/api/coin-wallet/creditUserCoinBalance", {{"brandId", "brand-star"}, {"amount", 5}, {"idempotentKey", "s"}}).status,
            200);
  const st::HttpReply reply = Post(bob, "/api/purchaseBet", {{"mode", "coinWallet"}, {"gameId", "pwf-tusker"}, {"idempotentKey", "t"}});
  EXPECT_EQ(json::parse(reply.body, nullptr, false).value("message", std::string()), "Insufficient coins") << reply.body;
  EXPECT_EQ(Holdings(bob), (std::pair{750.0, 0.0}));
  EXPECT_EQ(Entries(bob, "pwf-tusker"), 0);
}

// Coins are the same coins in every country: a player whose cash is in another currency
// (Uganda's) than the coin table's card (KES) sees the Tusker Cup and pays it in coins;
// his cash is neither asked for nor touched, and without coins he is refused for that.
TEST_F(TableAccess, ACoinTableIsOpenToAPlayerWhoseCashIsInAnotherCurrency) {
  const std::string okello = Player("okello", "Uganda");
  const auto cups = [&] {
    const auto listed = Listed(okello, "/api/getOneonOneCards?betType=pwf");
    return std::count(listed.begin(), listed.end(), "pwf-tusker");
  };
  EXPECT_EQ(cups(), 1);
  const double cash = Balance(okello);
  const json broke = json::parse(
      Post(okello, "/api/purchaseBet", {{"mode", "coinWallet"}, {"gameId", "pwf-tusker"}, {"idempotentKey", "u1"}}).body, nullptr,
      false);
  EXPECT_EQ(broke.value("message", std::string()), "Insufficient coins") << broke.dump();
  // Five coins won earlier (a prize of the house, in hundredths).
  {
    auto c = module->State()->Db().Acquire();
    game::Statement s = c->Prepare("SELECT id FROM players WHERE user_name = 'okello'");
    ASSERT_TRUE(s.Step());
    ASSERT_TRUE(game::Post(*c, game::Posting{"prize", "earlier"}, {{game::CoinAccount(s.Int(0), "tusker"), 500},
                                                                     {"house:prize:tusker", -500}}, 0));
  }
  const st::HttpReply bought =
      Post(okello, "/api/purchaseBet", {{"mode", "coinWallet"}, {"gameId", "pwf-tusker"}, {"idempotentKey", "u2"}});
  EXPECT_EQ(json::parse(bought.body, nullptr, false).value("status", false), true) << bought.body;
  EXPECT_EQ(Holdings(okello), (std::pair{cash, 2.0}));
  EXPECT_EQ(Entries(okello, "pwf-tusker"), 1);
  // Naming his cash for it still buys nothing.
  const st::HttpReply cheat = Post(okello, "/api/purchaseBet", {{"mode", "wallet"}, {"gameId", "pwf-tusker"}, {"idempotentKey", "u3"}});
  EXPECT_EQ(cheat.status, 403);
  EXPECT_EQ(Holdings(okello), (std::pair{cash, 2.0}));
}

}  // namespace
