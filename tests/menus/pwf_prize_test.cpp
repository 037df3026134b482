// The play-with-friends menu and the prize page as a signed-in player uses them,
// against the game server on loopback.

#include <gtest/gtest.h>

#include "client/services/player_settings.h"
#include "client/ui/pages/prize_page.h"
#include "client/ui/pages/pwf_card.h"
#include "client/ui/pages/pwf_menu.h"
#include "tests/menus/backend_fixture.h"
#include "tests/menus/page_shots.h"

namespace {

constexpr const char* kTables = R"({"status":true,"data":[
  {"_id":"a1","gameName":"Alpha One","betType":"pwf","status":"active","entryFee":5,"walletType":"wallet","gameCurrency":"USD","numberOfGoalsToWin":3,
   "organizer":{"userName":"orgA"},"prize":[10,40],"remainingChallenges":0},
  {"_id":"b1","gameName":"Beta One","betType":"pwf","status":"active","entryFee":3,"walletType":"coinWallet","coinName":"Tusker",
   "brandRefId":"br1","organizer":{"userName":"orgB"},"gamePlay":"RegularTime","remainingChallenges":4},
  {"_id":"a2","gameName":"Alpha Two","betType":"pwf","status":"active","entryFee":0,"walletType":"wallet","organizer":{"userName":"orgA"}},
  {"_id":"l1","gameName":"League","betType":"pwfLeague","organizer":{"userName":"orgC"}}]})";

class FriendsTables : public BackendMenuTest {
 protected:
  void SetUp() override {
    BackendMenuTest::SetUp();
    SignIn();
    PlayerSettings::SetOrganizer("orgB");
    server.Route("GET", "/wallet/walletBalance", fakes::ScriptedReply::Json(
        R"({"status":true,"data":{"balance":50,"currency":"USD","brandWallet":[{"balance":2,"brandId":{"_id":"br1"}}]}})"));
    server.Route("GET", "/getOneonOneCards", fakes::ScriptedReply::Json(kTables));
    server.Route("POST", "/purchaseBet", fakes::ScriptedReply::Json(R"({"status":true,"data":{"amount":5}})"));
    Open("MainMenu");
    ASSERT_TRUE(driver.Press("Play with friends"));
    ASSERT_TRUE(driver.Press("Tables to play"));
    ASSERT_TRUE(RunUntil([&] { return !Cards().empty() && !Loading(); })) << driver.Screen();
    menu = UI_Manager::Instance()->GetPage<PWFMenu>();
  }
  std::vector<std::string> Cards() {
    std::vector<std::string> ids;
    for (auto* c : AllOf<PWFCard>())
      if (c->Owner().ActiveInHierarchy()) ids.push_back(c->GameID);
    return ids;
  }
  PWFCard* Card(const std::string& id) {
    for (auto* c : AllOf<PWFCard>())
      if (c->GameID == id && c->Owner().ActiveInHierarchy()) return c;
    return nullptr;
  }
  PWFMenu* menu = nullptr;
};

TEST_F(FriendsTables, TheFavouriteOrganizerComesFirstAndTheDropDownFilters) {
  EXPECT_EQ(OpenPage(), Page_ID::PWFMenu);
  EXPECT_EQ(server.RequestsTo("/getOneonOneCards").back().QueryValue("betType"), "pwf");
  ASSERT_EQ(menu->organizerDropdown->options.size(), 2u) << "the league table is not offered";
  EXPECT_EQ(menu->organizerDropdown->options[0].text, "orgB");
  EXPECT_EQ(menu->organizerDropdown->options[1].text, "orgA");
  EXPECT_EQ(Cards(), std::vector<std::string>{"b1"});
  PWFCard* coins = Card("b1");
  EXPECT_EQ(coins->EntryFeeText->GetText(), "<sprite name=\"tusker\"> 3") << "paid in the brand's coins";
  EXPECT_EQ(coins->_goalTargetText->GetText(), "RegularTime");
  EXPECT_EQ(coins->remainingChallengeTxt->GetText(), "4");
  EXPECT_EQ(coins->gameConfig.MatchTimerDuration, Fixed::FromInt(0));

  ASSERT_TRUE(driver.Press("PWFOrganizers"));
  ASSERT_TRUE(driver.Press("orgA"));
  ASSERT_TRUE(RunUntil([&] { return Cards().size() == 2; }));
  EXPECT_EQ(Cards(), (std::vector<std::string>{"a1", "a2"}));
  PWFCard* cash = Card("a1");
  EXPECT_EQ(cash->EntryFeeText->GetText(), "USD $ 5");
  EXPECT_EQ(cash->remainingChallengeTxt->GetText(), "No Limit");
  EXPECT_EQ(cash->_goalTargetText->GetText(), "3") << "a table without gameplay plays to a goal count";
  ASSERT_EQ(cash->prizeParent->Children().size(), 1u) << "only the last prize";
  EXPECT_EQ(cash->prizeParent->Children()[0]->GetComponentInChildren<engine::ui::Text>()->GetText(), "0");
}

TEST_F(FriendsTables, APurchaseIsRememberedWhenTheOrganizerIsChosenAgain) {
  driver.Press("PWFOrganizers");
  driver.Press("orgA");
  ASSERT_TRUE(RunUntil([&] { return Card("a1") != nullptr; }));
  Card("a1")->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Pay cash"); })) << driver.Screen();
  driver.Press("Pay cash");
  ASSERT_TRUE(Answered("/purchaseBet"));
  EXPECT_EQ(server.RequestsTo("/purchaseBet")[0].FormValue("mode"), "wallet");
  ASSERT_TRUE(RunUntil([&] { return Card("a1") && Card("a1")->HasTicket(); }));
  driver.Press("PWFOrganizers");
  driver.Press("orgB");
  driver.Press("PWFOrganizers");
  driver.Press("orgA");
  ASSERT_TRUE(RunUntil([&] { return Card("a1") != nullptr; }));
  EXPECT_TRUE(Card("a1")->HasTicket()) << "the cached table was patched";
  EXPECT_EQ(server.RequestsTo("/getOneonOneCards").size(), 1u) << "without asking the server again";
}

TEST_F(FriendsTables, ACoinTableNeedsThatBrandsCoins) {
  Card("b1")->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Not enough balance"); })) << "2 coins for a fee of 3";
  EXPECT_TRUE(server.RequestsTo("/purchaseBet").empty());
}

TEST_F(FriendsTables, ChallengesAbroadOfferOnlyCoinTables) {
  std::vector<CardData> cards(4);
  const char* wallets[] = {"wallet", "coinWallet", "", "Wallet"};
  for (int i = 0; i < 4; ++i) {
    cards[i]._id = std::to_string(i);
    cards[i].betType = "pwf";
    cards[i].walletType = wallets[i];
  }
  auto ids = [](const std::vector<CardData>& c) {
    std::string out;
    for (const auto& d : c) out += d._id;
    return out;
  };
  EXPECT_EQ(ids(PWFMenu::Offered(cards, std::string("Ghana"), "Kenya", "")), "1");
  EXPECT_EQ(ids(PWFMenu::Offered(cards, std::string("Kenya"), "Kenya", "")), "013");
  EXPECT_EQ(ids(PWFMenu::Offered(cards, std::nullopt, "Kenya", "")), "0123");
}

TEST_F(FriendsTables, ThePrizePageListsEveryPositionAndGoesBack) {
  server.Route("GET", "/getOneonOneCardForPWFMode", fakes::ScriptedReply::Json(
      R"({"status":true,"data":{"_id":"b1","gameName":"Beta One","brandRefId":"br1",
          "pwfLeaguePrizes":[{"position":2,"prize":40},{"position":1,"prize":100},{"position":3,"prize":12.5}]}})"));
  ASSERT_TRUE(driver.Press("CardPrizes")) << driver.Screen();
  ASSERT_TRUE(RunUntil([&] { return OpenPage() == Page_ID::PrizeMenu; })) << driver.Screen();
  EXPECT_EQ(server.RequestsTo("/getOneonOneCardForPWFMode")[0].QueryValue("gameId"), "b1");
  EXPECT_EQ(UI_Manager::Instance()->GetPage<PrizePage>()->_prizeText->GetText(),
            "Rank 2. 40 <sprite name=\"br1\">\nRank 1. 100 <sprite name=\"br1\">\nRank 3. 12.5 <sprite name=\"br1\">\n");
  PageShots shots(loop.runtime);
  shots.Check("prize_page", [&] { driver.Frames(); });
  driver.Press("PrizeMenuBack");
  EXPECT_EQ(OpenPage(), Page_ID::PWFMenu) << "back where the prizes were opened";
}

TEST_F(FriendsTables, TheMenuFitsAPhoneScreen) {
  PageShots shots(loop.runtime);
  shots.Check("pwf_menu", [&] { driver.Frames(); });
}

}  // namespace
