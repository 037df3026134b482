// The menus behind the log-in as a signed-in player uses them through the UI driver,
// against the real game backend: the main menu's events, the markers of the modes
// that run an event, the one-on-one road from a card's availability through the
// purchase to the formation selection.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/match/event_manager.h"
#include "client/league/league_menu_page.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/one_on_one_card.h"
#include "client/menus/main_menu_page.h"
#include "client/phone_services/open_hyperlinks.h"
#include "client/services/player_settings.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/log/log.h"
#include "tests/menus/page_shots.h"
#include "tests/menus/real_backend.h"

namespace {

class MainMenus : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return driver.Read("Balance") == "KES 1000"; })) << driver.Read("Balance");
  }
  OneOnOneCard* Card(const std::string& id) {
    for (auto* c : AllOf<OneOnOneCard>())
      if (c->GameID == id) return c;
    return nullptr;
  }
  void OpenOneOnOne() {
    ASSERT_TRUE(driver.Press("One on one"));
    ASSERT_TRUE(RunUntil([&] { return Card("oneonone-50") && !Loading(); })) << driver.Screen();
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

// The seed highlights one-on-one, friends' and league tables: the tiles of those kinds
// of game carry a lit marker in their corner, on the screen held either way, and a
// marked tile still takes the press. The tiles of other games carry none.
TEST_F(MainMenus, TheModesWhoseGamesRunAnEventCarryALitMarker) {
  ASSERT_TRUE(RunUntil([] { return EventManager::Instance() && !EventManager::Instance()->Counts().empty(); }));
  EXPECT_EQ(EventManager::Instance()->Counts().size(), 3u);
  struct Case {
    const char* tile;
    const char* marker;
    bool lit;
  };
  const Case cases[] = {{"OneOnOne", "OneOnOneEvent", true},
                        {"PlayWithFriends", "PlayWithFriendsEvent", true},
                        {"League", "LeagueEvent", true}};
  PageShots(loop.runtime).Check("main_menu_events", [&] {
    driver.Frames();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.marker);
      EXPECT_EQ(driver.IsShown(c.marker), c.lit);
      EXPECT_TRUE(driver.CanPress(c.tile));
      if (!c.lit) continue;
      const engine::ui::Rect marker = engine::ui::ShownRectOf(driver.Get(c.marker));
      const engine::ui::Rect tile = engine::ui::ShownRectOf(driver.Get(c.tile));
      const engine::ui::Rect inside = marker.Intersect(tile);
      EXPECT_FALSE(marker.Empty());
      EXPECT_EQ(inside.width, marker.width) << "the marker lies on its tile";
      EXPECT_EQ(inside.height, marker.height) << "the marker lies on its tile";
    }
  });
  ASSERT_TRUE(driver.Press("One on one"));
  EXPECT_EQ(OpenPage(), Page_ID::OneOnOneMenu);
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
      {"quickPlay", true, GAME_STATE::QUICKPLAY, MatchType::oneononeBet},
      {"passandplay", true, GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE, MatchType::passandplay},
      {"playfriend", true, GAME_STATE::CHALLENGEFRIENDS, MatchType::pwf},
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
  // bob beat ann once on this table (each with an entry): she is second of two on its board.
  const std::string bob = NewPlayer("bob");
  ASSERT_EQ(Buy(bob, "oneonone-50").value("status", false), true);
  ASSERT_EQ(Buy(APIManager::BareToken(), "oneonone-50").value("status", false), true);
  PlayMatch(bob, "bob", "ann", "oneonone-50", 3, 1);
  const double before = Call(http::Method::Get, "/wallet/walletBalance", {}, APIManager::BareToken())["data"].value("balance", 0.0);

  OpenOneOnOne();
  EXPECT_EQ(OpenPage(), Page_ID::OneOnOneMenu);
  EXPECT_EQ(Card("pwf-nairobi"), nullptr) << "a play-with-friends table is not a one-on-one card";
  auto sent = client.RequestsTo("/getOneonOneCards");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().QueryValue("betType"), "1vs1");
  OneOnOneCard* card = Card("oneonone-50");
  EXPECT_EQ(card->EntryFeeText->GetText(), "KES 50");
  EXPECT_EQ(card->startDatefieldText->GetText(), "Ending On :");
  EXPECT_EQ(card->startdate->GetText(), "2027-06-30");
  EXPECT_TRUE(driver.IsShown("Buy a ticket to play"));
  OneOnOneCard* free = Card("oneonone-free");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->EntryFeeText->GetText(), "FREE");
  EXPECT_EQ(free->_freeBetCountText->GetText(), "You have <b>1</b> free chances");

  // Purchase: the balance is checked, the ticket bought at the server's price.
  card->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Buy ticket"); })) << driver.Screen();
  EXPECT_EQ(driver.Read("FeePurchase"), "50");
  driver.Press("Buy ticket");
  ASSERT_TRUE(Answered("/purchaseBet"));
  const auto purchase = client.RequestsTo("/purchaseBet");
  EXPECT_EQ(purchase[0].FormValue("gameId"), "oneonone-50");
  EXPECT_EQ(purchase[0].FormValue("mode"), "wallet");
  ASSERT_TRUE(RunUntil([&] { return card->m_MVPJoinNowButton->Owner().ActiveInHierarchy(); })) << driver.Screen();

  // Join: availability, terms, progression, play.
  card->m_MVPJoinNowButton->Press();
  ASSERT_TRUE(Answered("/getBetAvailability"));
  EXPECT_EQ(client.RequestsTo("/getBetAvailability")[0].QueryValue("gameId"), "oneonone-50");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Accept"); })) << driver.Screen();
  // Her second entry on the table: the one she played with bob was the first leg.
  EXPECT_NE(driver.Read("TermsText").find("2 legs"), std::string::npos) << driver.Read("TermsText");
  driver.Press("Accept");
  EXPECT_EQ(driver.Read("RoundsText"), "Round 1 - leg 2 of 2");
  EXPECT_EQ(driver.Read("RankText"), "Your rank: 2 of 2");
  EXPECT_EQ(driver.Read("WelcomeText"), "Welcome ann to Quick 50");
  driver.Press("Play");
  EXPECT_EQ(GameStates::currentState, GAME_STATE::SELECTFORMATION);
  const GameData& next = Manager().recentMatch.gameData;
  EXPECT_EQ(next.gameID, "oneonone-50");
  EXPECT_EQ(next.matchType, MatchType::oneononeBet);
  EXPECT_EQ(next.amount, "50KES ");
  EXPECT_EQ(next.gameConfig.GetGameplay(), Gameplay::GoalToWin) << "the table's own game play, as its card says";
  EXPECT_EQ(next.gameConfig.goalToWin, 3);
  // The server charged its own price, once.
  EXPECT_EQ(Call(http::Method::Get, "/wallet/walletBalance", {}, APIManager::BareToken())["data"].value("balance", 0.0),
            before - 50.0);
}

TEST_F(MainMenus, EachTableIsPlayedAsItsCardPromises) {
  OpenOneOnOne();
  const auto cards = AllOf<OneOnOneCard>();
  ASSERT_GE(cards.size(), 3u);
  for (OneOnOneCard* card : cards) {
    SCOPED_TRACE(card->GameID);
    const std::string promise = "First to " + std::to_string(card->gameConfig.goalToWin) + " goals wins";
    EXPECT_NE(std::find(card->rulesSet.begin(), card->rulesSet.end(), promise), card->rulesSet.end())
        << "the card shows the goal count it is played to";
    EXPECT_EQ(card->gameConfig.GetGameplay(), Gameplay::GoalToWin) << "played to that count, not against a clock";
  }
}

// A card's leaderboard has the help tell that card's rules: its rule lines and its goal
// count, filled in where the help panel had nothing before.
TEST_F(MainMenus, ACardsLeaderboardHelpTellsThatCardsRules) {
  OpenOneOnOne();
  OneOnOneCard* card = Card("oneonone-50");
  ASSERT_NE(card, nullptr);
  ASSERT_FALSE(card->rulesSet.empty());
  card->m_LeaderboardButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("LeaderboardStats") && !Loading(); })) << driver.Screen();
  ASSERT_TRUE(driver.Press("LeaderboardStats"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("LeaderboardHeaderInfo"); })) << driver.Screen();
  ASSERT_TRUE(driver.Press("LeaderboardHeaderInfo"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("How the table works"); })) << driver.Screen();
  const std::string goals = std::to_string(card->GoalsToWin);
  EXPECT_EQ(driver.Read("HelpWinConditions"),
            "The first to " + goals + " goals wins a match; a player away from the game for 60 seconds loses it");
  for (const std::string& rule : card->rulesSet) EXPECT_TRUE(driver.IsShown(rule)) << rule << "\n" << driver.Screen();
  ASSERT_TRUE(driver.Press("HelpClose"));
  EXPECT_FALSE(driver.IsShown("How the table works"));
}

// A league is played by the rules its table's data names: the seed's leagues name theirs,
// and a league whose data says it runs against the clock is played against it.
TEST_F(MainMenus, ALeagueIsPlayedByTheRulesItsDataNames) {
  nlohmann::json leagues = Call(http::Method::Get, "/league", {}, APIManager::BareToken());
  ASSERT_TRUE(leagues["data"].is_array()) << leagues.dump();
  int named = 0;
  for (auto& league : leagues["data"]) {
    SCOPED_TRACE(league.value("_id", ""));
    EXPECT_EQ(league.value("gamePlay", ""), "GoalToWin") << "the seed data names every league's rules";
    if (league.value("_id", "") == "league-rookie") league["gamePlay"] = "RegularTime";
    ++named;
  }
  ASSERT_GE(named, 2);
  client.AnswerNext("/league", leagues.dump());
  ASSERT_TRUE(driver.Press("League"));
  LeagueRow* rookie = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    for (LeagueRow* row : AllOf<LeagueRow>())
      if (row->id == "league-rookie" && row->answered) rookie = row;
    return rookie && !Loading();
  })) << driver.Screen();
  ASSERT_TRUE(rookie->actionButton && rookie->actionButton->Interactable()) << driver.Screen();
  rookie->actionButton->Press();
  const GameData& next = Manager().recentMatch.gameData;
  EXPECT_EQ(next.gameID, "league-rookie");
  EXPECT_EQ(next.gameConfig.GetGameplay(), Gameplay::RegularTime);
  EXPECT_EQ(next.gameConfig.MatchTimerDuration, Fixed::FromInt(20));
  EXPECT_EQ(next.gameConfig.goalToWin, 3);
}

TEST_F(MainMenus, EveryFailedCardRequestTakesTheOverlayDownAndSaysWhy) {
  // The purchase refused: the balance went elsewhere after the check.
  OpenOneOnOne();
  Card("oneonone-50")->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Buy ticket"); }));
  for (int i = 0; i < 5; ++i) Buy(APIManager::BareToken(), "oneonone-200");
  driver.Press("Buy ticket");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Purchase Failed"); })) << driver.Screen();
  EXPECT_TRUE(driver.IsShown("Insufficient balance"));
  EXPECT_FALSE(Loading());
  driver.Press("Ok");
  EXPECT_TRUE(Card("oneonone-50")->m_confirmPurchase->Interactable()) << "the player can try again";
  EXPECT_TRUE(driver.IsShown("Purchase")) << "still without a ticket";

  // A table the server no longer has: its availability is refused.
  OneOnOneCard* retired = Card("oneonone-free");
  retired->GameID = "retired-table";
  retired->OnGameSelected();  // a card with free chances joins without buying
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("No such game retired-table"); })) << driver.Screen();
  EXPECT_FALSE(Loading());
  driver.Press("Ok");

  // With the server gone, the card list.
  backend.Stop();
  driver.Press("OneOnOneMenuBack");
  driver.Press("One on one");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("OneOnOneMenuNotAvailable") && driver.IsShown("Ok"); }))
      << driver.Screen();
  EXPECT_FALSE(Loading());
}

TEST_F(MainMenus, ALowBalanceOffersATopUpInTheBrowser) {
  auto opener = std::make_shared<phone::FakeLinkOpener>();
  OpenHyperlinks::SetLinkOpener(opener);
  const std::string portal = GlobalSettings::Instance().PROD_PORTAL_BASEURL;
  GlobalSettings::Instance().PROD_PORTAL_BASEURL = "https://portal.test";
  for (int i = 0; i < 5; ++i) Buy(APIManager::BareToken(), "oneonone-200");  // 1000 spent
  OpenOneOnOne();
  OneOnOneCard* card = Card("oneonone-50");
  card->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Not enough balance"); })) << driver.Screen();
  EXPECT_FALSE(driver.IsShown("Buy ticket"));
  card->m_topUpButton->Press();
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://portal.test/player/login"});
  card->m_closeNoBalance->Press();
  EXPECT_FALSE(driver.IsShown("Not enough balance"));
  EXPECT_TRUE(client.RequestsTo("/purchaseBet").empty());
  OpenHyperlinks::SetLinkOpener(nullptr);
  GlobalSettings::Instance().PROD_PORTAL_BASEURL = portal;
}

// The one-on-one cards are swiped through: where the finger lets go, the row eases to
// the card whose band holds it (n cards sit at 0, 1/(n-1), ... 1 of the row's scroll),
// and that card grows to full size while the others shrink. Held upright the row is
// wider than the screen; held sideways every card fits, so the row stays at its start.
TEST_F(MainMenus, SwipedCardsSnapToTheNearestCardAndItGrows) {
  OpenOneOnOne();
  engine::GameObject* row = driver.FindAny("OneOnOneMenuCards");
  ASSERT_NE(row, nullptr);
  auto* scroll = driver.FindAny("OneOnOneMenuScroll")->GetComponent<engine::ui::ScrollRect>();
  ASSERT_EQ(row->ChildCount(), 3u) << driver.Screen();
  // A finger put down on the row's middle, moved by `share` of the row's slack (left is
  // forwards), rested and lifted, frame by frame as a person's swipe comes in.
  auto swipe = [&](float share) {
    const engine::ui::Rect view = engine::ui::WorldRectOf(*driver.FindAny("OneOnOneMenuScroll"));
    const float slack = std::max(0.f, engine::ui::WorldRectOf(*row).width - view.width);
    const engine::ui::Vec2 from = view.Center(), to = from + engine::ui::Vec2{-share * slack, 0};
    auto& events = engine::ui::EventSystem::Get();
    events.ProcessTouch({0, engine::ui::TouchPhase::Began, from});
    for (int i = 1; i <= 8; ++i) {
      events.ProcessTouch({0, engine::ui::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / 8)});
      driver.Frames();
    }
    driver.Frames(3);
    events.ProcessTouch({0, engine::ui::TouchPhase::Ended, to});
    driver.Seconds(3);
  };
  struct Case {
    ScreenSize size;
    float share;     // of the row's slack, from where the last case left it
    float settled;   // where the row comes to rest
    size_t grown;    // the card at full size
  };
  const Case cases[] = {
      {{720, 1280}, 0.15f, 0.f, 0},   // not past half a band: back to the first card
      {{720, 1280}, 0.40f, 0.5f, 1},  // past it: on to the middle card
      {{720, 1280}, 0.40f, 1.f, 2},   // and on to the last
      {{720, 1280}, -0.35f, 0.5f, 1}, // a swipe back returns to the middle one
      {{720, 1280}, -0.70f, 0.f, 0},
      {{1280, 720}, 0.40f, 0.f, 0},   // nothing to scroll: the first card stays the big one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + " swipe " + std::to_string(c.share));
    std::string error;
    auto view = ScreenOf(loop.runtime, c.size, &error);
    ASSERT_NE(view, nullptr) << error;
    driver.Frames(2);
    swipe(c.share);
    EXPECT_NEAR(scroll->NormalizedPosition().x, c.settled, 0.01f);
    for (size_t i = 0; i < row->ChildCount(); ++i) {
      const float scale = row->Child(i)->GetComponent<engine::ui::RectTransform>()->geometry.scale.x;
      EXPECT_NEAR(scale, i == c.grown ? 1.f : 0.9f, 0.01f) << "card " << i;
    }
  }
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
