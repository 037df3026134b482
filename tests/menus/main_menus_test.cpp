// The menus behind the log-in as a signed-in player uses them through the UI driver,
// against the game server on loopback: the main menu's events, the one-on-one road
// from a card to the formation selection, the leaderboard, the profile and prizes.

#include <gtest/gtest.h>

#include "client/api/leaderboard_country.h"
#include "client/match/game_manager.h"
#include "client/services/player_settings.h"
#include "client/ui/main_menu_page.h"
#include "client/ui/pages/lumora_leaderboard.h"
#include "client/ui/pages/one_on_one_card.h"
#include "platform/log/log.h"
#include "tests/menus/backend_fixture.h"
#include "tests/menus/page_shots.h"

namespace {

constexpr const char* kCards = R"({"status":true,"message":"","data":[
  {"_id":"g1","gameName":"Nairobi Derby","betType":"1vs1","status":"active","startDate":"2026-12-01T00:00:00Z",
   "endDate":"2026-12-31T00:00:00Z","entryFee":50,"gameCurrency":"USD","numberOfGoalsToWin":3,"prize":[500,200],
   "gameInfo":["Three legs a round","First to three goals"],"allowedCountries":["Kenya"],"stadiumId":"1","gameCount":2},
  {"_id":"g2","gameName":"Friends Cup","betType":"pwf","status":"active","entryFee":5},
  {"_id":"g3","gameName":"Coast Open","betType":"1vs1","status":"upcoming","startDate":"2027-01-10T00:00:00Z",
   "endDate":"2027-02-01","entryFee":0,"gameCurrency":"KES","freeBets":2,"gamePlay":"GoalToWin"}]})";

class MainMenus : public BackendMenuTest {
 protected:
  void SetUp() override {
    BackendMenuTest::SetUp();
    SignIn();
    PlayerSettings::SetCountry("Kenya");
    Balance(120.5);
    server.Route("GET", "/getOneonOneCards", fakes::ScriptedReply::Json(kCards));
    server.Route("GET", "/getBetAvailability",
                 fakes::ScriptedReply::Json(R"({"status":true,"data":{"round":1,"remaining":3,"totalAllowed":3,"userRank":4,"totalRankCount":9}})"));
    server.Route("POST", "/purchaseBet", fakes::ScriptedReply::Json(R"({"status":true,"data":{"amount":50}})"));
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return driver.Read("Balance") == "USD 120.50"; })) << driver.Read("Balance");
  }
  void Balance(double amount) {
    server.Route("GET", "/wallet/walletBalance",
                 fakes::ScriptedReply::Json(R"({"status":true,"data":{"balance":)" + std::to_string(amount) +
                                            R"(,"currency":"USD","brandWallet":[]}})"));
  }
  OneOnOneCard* Card(const std::string& id) {
    for (auto* c : AllOf<OneOnOneCard>())
      if (c->GameID == id) return c;
    return nullptr;
  }
  void OpenOneOnOne() {
    ASSERT_TRUE(driver.Press("One on one"));
    ASSERT_TRUE(RunUntil([&] { return Card("g1") && !Loading(); })) << driver.Screen();
  }
  GameManager& Manager() { return *GameManager::Instance(); }
};

TEST_F(MainMenus, TheMainMenuShowsThePlayerAndTheModes) {
  EXPECT_EQ(OpenPage(), Page_ID::MainMenu);
  EXPECT_EQ(driver.Read("UserName"), "ann");
  EXPECT_EQ(driver.Read("Country"), "Kenya");
  for (const char* mode : {"One on one", "Play with friends", "League", "Pass and play", "Play vs bot", "Tournaments"})
    EXPECT_TRUE(driver.IsShown(mode)) << mode;
}

TEST_F(MainMenus, EventsBecomeMatchTypesAndStates) {
  struct Case {
    const char* event;
    bool guest;
    GAME_STATE state;
    MatchType type;
  };
  const Case cases[] = {
      {"quickPlay", false, GAME_STATE::QUICKPLAY, MatchType::oneononeBet},
      {"league", false, GAME_STATE::LEAGUEPLAY, MatchType::leagueGamePlay},
      {"subOneOnOne", false, GAME_STATE::SELECTFORMATION, MatchType::oneononeBet},
      {"playfriend", false, GAME_STATE::CHALLENGEFRIENDS, MatchType::pwf},
      {"passandplay", false, GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE, MatchType::passandplay},
      {"online-mainmenu", false, GAME_STATE::MAIN_MENU, MatchType::none},
      {"pwf", false, GAME_STATE::MAIN_MENU, MatchType::none},
      {"league", true, GAME_STATE::TAVRINLOGIN, MatchType::none},  // a guest is sent to log in (last: it logs out)
  };
  auto* page = UI_Manager::Instance()->GetPage<MainMenuPage>();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + (c.guest ? " (guest)" : ""));
    GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
    PlayerSettings::SetIsGuest(c.guest);
    Manager().recentMatch.gameData.matchType = MatchType::none;
    std::vector<std::string> heard;
    const auto id = MainMenuPage::Event::OnEvent().AddListener([&](const std::string& e) { heard.push_back(e); });
    dflog::Capture log;
    page->MainMenuEvents(c.event);
    MainMenuPage::Event::OnEvent().RemoveListener(id);
    EXPECT_TRUE(GameStates::currentState == c.state ||
                log.Contains("to : <color=red>" + std::string(GameStateName(c.state)) + "</color>"))
        << GameStateName(GameStates::currentState);
    EXPECT_EQ(Manager().recentMatch.gameData.matchType, c.type);
    EXPECT_EQ(heard, std::vector<std::string>{c.event}) << "every event reaches the channel";
  }
}

TEST_F(MainMenus, AOneOnOneCardFromPurchaseToTheFormationSelection) {
  OpenOneOnOne();
  EXPECT_EQ(OpenPage(), Page_ID::OneOnOneMenu);
  EXPECT_EQ(Card("g2"), nullptr) << "a pwf table is not a one-on-one card";
  auto sent = server.RequestsTo("/getOneonOneCards");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().QueryValue("betType"), "1vs1");
  OneOnOneCard* card = Card("g1");
  EXPECT_EQ(card->EntryFeeText->GetText(), "USD $ 50");
  EXPECT_EQ(card->startDatefieldText->GetText(), "Ending On :");
  EXPECT_EQ(card->startdate->GetText(), "2026-12-31");
  EXPECT_TRUE(driver.IsShown("Buy a ticket to play"));
  OneOnOneCard* upcoming = Card("g3");
  EXPECT_EQ(upcoming->EntryFeeText->GetText(), "FREE");
  EXPECT_EQ(upcoming->endDateFieldText->GetText(), "Starting On :");
  EXPECT_EQ(upcoming->_freeBetCountText->GetText(), "You have <b>2</b> free chances");

  // Purchase: the balance is checked, the ticket bought.
  driver.Press("Purchase");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Buy ticket"); })) << driver.Screen();
  EXPECT_EQ(driver.Read("FeePurchase"), "50");
  driver.Press("Buy ticket");
  ASSERT_TRUE(Answered("/purchaseBet"));
  const auto purchase = server.RequestsTo("/purchaseBet");
  EXPECT_EQ(purchase[0].FormValue("gameId"), "g1");
  EXPECT_EQ(purchase[0].FormValue("mode"), "wallet");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Join now"); })) << driver.Screen();
  EXPECT_FALSE(driver.IsShown("Buy a ticket to play"));

  // Join: availability, terms, progression, play.
  driver.Press("Join now");
  ASSERT_TRUE(Answered("/getBetAvailability"));
  EXPECT_EQ(server.RequestsTo("/getBetAvailability")[0].QueryValue("gameId"), "g1");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Accept"); })) << driver.Screen();
  EXPECT_NE(driver.Read("TermsText").find("3 legs"), std::string::npos) << driver.Read("TermsText");
  driver.Press("Accept");
  EXPECT_EQ(driver.Read("RoundsText"), "Round 1 - leg 1 of 3");
  EXPECT_EQ(driver.Read("RankText"), "Your rank: 4 of 9");
  EXPECT_EQ(driver.Read("WelcomeText"), "Welcome ann to Nairobi Derby");
  driver.Press("Play");
  EXPECT_EQ(GameStates::currentState, GAME_STATE::SELECTFORMATION);
  const GameData& next = Manager().recentMatch.gameData;
  EXPECT_EQ(next.gameID, "g1");
  EXPECT_EQ(next.matchType, MatchType::oneononeBet);
  EXPECT_EQ(next.amount, "50USD $");
  EXPECT_EQ(next.gameConfig.GetGameplay(), Gameplay::RegularTime) << "a table without gameplay plays regular time";
  EXPECT_EQ(next.gameConfig.MatchTimerDuration, Fixed::FromInt(20));
  EXPECT_EQ(next.gameConfig.MatchExtraTimeDuration, Fixed::FromInt(10));
  EXPECT_EQ(next.gameConfig.goalToWin, 3);
}

TEST_F(MainMenus, EveryFailedCardRequestTakesTheOverlayDownAndSaysWhy) {
  server.Route("GET", "/getOneonOneCards", fakes::ScriptedReply::Json(R"({"status":false,"message":"tables are closed"})"));
  driver.Press("One on one");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("tables are closed"); })) << driver.Screen();
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(driver.IsShown("OneOnOneMenuNotAvailable"));
  driver.Press("Ok");

  server.Route("GET", "/getOneonOneCards", fakes::ScriptedReply::Json(kCards));
  server.Route("POST", "/purchaseBet", fakes::ScriptedReply::Json(R"({"status":false,"message":"ticket sold out"})"));
  server.Route("GET", "/getBetAvailability", fakes::ScriptedReply::Json(R"({"status":false,"message":"no legs"})"));
  driver.Press("OneOnOneMenuBack");
  OpenOneOnOne();
  driver.Press("Purchase");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Buy ticket"); }));
  driver.Press("Buy ticket");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Purchase Failed"); })) << driver.Screen();
  EXPECT_TRUE(driver.IsShown("ticket sold out"));
  EXPECT_FALSE(Loading());
  driver.Press("Ok");
  EXPECT_TRUE(Card("g1")->m_confirmPurchase->Interactable()) << "the player can try again";
  EXPECT_TRUE(driver.IsShown("Purchase")) << "still without a ticket";

  Card("g3")->OnGameSelected();  // a card with free chances joins without buying
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("no legs"); })) << driver.Screen();
  EXPECT_FALSE(Loading());
}

TEST_F(MainMenus, ALowBalanceOffersATopUpInsteadOfThePurchase) {
  Balance(10);
  OpenOneOnOne();
  driver.Press("Purchase");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Not enough balance"); })) << driver.Screen();
  EXPECT_FALSE(driver.IsShown("Buy ticket"));
  driver.Press("CloseNoBalance");
  EXPECT_FALSE(driver.IsShown("Not enough balance"));
  EXPECT_TRUE(server.RequestsTo("/purchaseBet").empty());
}

TEST_F(MainMenus, TheMenusFitAPhoneScreen) {
  PageShots shots(loop.runtime);
  shots.Check("main_menu", [&] { driver.Frames(); });
  OpenOneOnOne();
  shots.Check("one_on_one_menu", [&] { driver.Frames(); });
  driver.Press("Purchase");
  RunUntil([&] { return driver.IsShown("Buy ticket"); });
  shots.Check("one_on_one_purchase", [&] { driver.Frames(); });
}

}  // namespace
