// The play-with-friends menu and the prize page as a signed-in player uses them,
// against the real game backend and its seed tables: two of the organizer "Tvr"
// (cash, free; the free one runs an event) and one of "Tusker" paid in Tusker coins.

#include <gtest/gtest.h>

#include "client/match/event_manager.h"
#include "client/menu_pages/prize_page.h"
#include "client/menu_pages/pwf_card.h"
#include "client/menu_pages/pwf_menu.h"
#include "platform/phone/web_view.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "tests/menus/page_shots.h"
#include "tests/menus/real_backend.h"
#include "client/services/localized_text.h"

namespace {

// Each test starts on the play-with-friends tables as a signed-in player whose favourite organizer
// is "Tusker", with that organizer's table on show. SetUp walks there by the same presses a player
// makes, and the helpers look at shown cards only, so a test can switch organizer and wait for the
// new set to appear.
class FriendsTables : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    // Chosen before the menu is opened, so "Tusker" heads the drop-down and its table is the one
    // listed first.
    PlayerSettings::SetOrganizer("Tusker");
    Open("MainMenu");
    // The tables that run an event are known before the menu lists its own.
    ASSERT_TRUE(RunUntil([] { return EventManager::Instance() && !EventManager::Instance()->Counts().empty(); }));
    ASSERT_TRUE(driver.Press("Play with friends"));
    ASSERT_TRUE(driver.Press("Tables to play"));
    // Both halves matter: cards must be there and the loading overlay gone before a test starts
    // pressing things.
    ASSERT_TRUE(RunUntil([&] { return !Cards().empty() && !Loading(); })) << driver.Screen();
    menu = UI_Manager::Instance()->GetPage<PWFMenu>();
  }
  // Ids of the cards on screen, in the order AllOf yields them; the tests compare that order too.
  // A card that exists but is inactive is left out, so the list follows the organizer filter.
  std::vector<std::string> Cards() {
    std::vector<std::string> ids;
    for (auto* c : AllOf<PWFCard>())
      if (c->Owner().ActiveInHierarchy()) ids.push_back(c->GameID);
    return ids;
  }
  // Null while no such card is shown, which lets the tests use it as a wait condition. Look the
  // card up again after the organizer changes rather than keeping an old pointer.
  PWFCard* Card(const std::string& id) {
    for (auto* c : AllOf<PWFCard>())
      if (c->GameID == id && c->Owner().ActiveInHierarchy()) return c;
    return nullptr;
  }
  // The organizer "Tvr" chosen and its cash table bought.
  void BuyTheNairobiTableInCash() {
  // A failed ASSERT in here only leaves this helper, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  driver.Press("PWFOrganizers");
  driver.Press("Tvr");
  ASSERT_TRUE(RunUntil([&] { return Card("pwf-nairobi") != nullptr; }));
  Card("pwf-nairobi")->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Pay cash"); })) << driver.Screen();
  driver.Press("Pay cash");
  // Only the server's answer is awaited here. The card gets its ticket in a later step, so callers
  // wait for HasTicket before relying on it.
  ASSERT_TRUE(Answered("/purchaseBet"));
  }
  // Filled at the end of SetUp. A fatal failure there keeps googletest from running the test body,
  // so the tests use it without a null check.
  PWFMenu* menu = nullptr;
};

TEST_F(FriendsTables, TheFavouriteOrganizerComesFirstAndTheDropDownFilters) {
  EXPECT_EQ(OpenPage(), Page_ID::PWFMenu);
  EXPECT_EQ(client.RequestsTo("/getOneonOneCards").back().QueryValue("betType"), "pwf");
  ASSERT_EQ(menu->organizerDropdown->options.size(), 2u);
  EXPECT_EQ(menu->organizerDropdown->options[0].text, "Tusker");
  EXPECT_EQ(menu->organizerDropdown->options[1].text, "Tvr");
  // Both organizers are in the drop-down, yet only the first one's table is listed: the filter
  // applies from the start, not just after a choice.
  EXPECT_EQ(Cards(), std::vector<std::string>{"pwf-tusker"});
  PWFCard* coins = Card("pwf-tusker");
  EXPECT_EQ(coins->EntryFeeText->GetText(), "<sprite name=\"tusker\"> 3") << "paid in the brand's coins";
  EXPECT_EQ(coins->_goalTargetText->GetText(), "Most goals") << "a timed table: the one ahead wins";
  EXPECT_EQ(coins->remainingChallengeTxt->GetText(), "4");
  EXPECT_EQ(coins->gameConfig.MatchTimerDuration, Fixed::FromInt(0));

  ASSERT_TRUE(driver.Press("PWFOrganizers"));
  ASSERT_TRUE(driver.Press("Tvr"));
  // "Tusker" shows one card and "Tvr" two, so a count of two tells that the list has changed over.
  ASSERT_TRUE(RunUntil([&] { return Cards().size() == 2; }));
  EXPECT_EQ(Cards(), (std::vector<std::string>{"pwf-nairobi", "pwf-open"}));
  PWFCard* cash = Card("pwf-nairobi");
  EXPECT_EQ(cash->EntryFeeText->GetText(), "KES 20");
  EXPECT_EQ(cash->remainingChallengeTxt->GetText(), "No Limit");
  EXPECT_EQ(cash->_goalTargetText->GetText(), "3") << "a table without gameplay plays to a goal count";
  ASSERT_EQ(cash->prizeParent->Children().size(), 1u) << "only the last prize";
  EXPECT_EQ(cash->prizeParent->Children()[0]->GetComponentInChildren<engine::ui::Text>()->GetText(), "0")
      << "shown as the first place";
}

TEST_F(FriendsTables, APurchaseIsRememberedWhenTheOrganizerIsChosenAgain) {
  ASSERT_NO_FATAL_FAILURE(BuyTheNairobiTableInCash());
  EXPECT_EQ(client.RequestsTo("/purchaseBet")[0].FormValue("mode"), "wallet");
  ASSERT_TRUE(RunUntil([&] { return Card("pwf-nairobi") && Card("pwf-nairobi")->HasTicket(); }));
  // Going to the other organizer and back makes the menu list the Nairobi table again from what it
  // holds, so a ticket noted only on the old card would be lost.
  driver.Press("PWFOrganizers");
  driver.Press("Tusker");
  driver.Press("PWFOrganizers");
  driver.Press("Tvr");
  ASSERT_TRUE(RunUntil([&] { return Card("pwf-nairobi") != nullptr; }));
  EXPECT_TRUE(Card("pwf-nairobi")->HasTicket()) << "the cached table was patched";
  // The single request is the one SetUp caused by opening the menu.
  EXPECT_EQ(client.RequestsTo("/getOneonOneCards").size(), 1u) << "without asking the server again";
  // The player starts with 1000 and the table costs 20, which leaves 980 on the server's own
  // books.
  EXPECT_EQ(Call(http::Method::Get, "/wallet/walletBalance", {}, APIManager::BareToken())["data"].value("balance", 0.0),
            980.0)
      << "charged the server's price";
}

TEST_F(FriendsTables, AChallengeThatCannotBeSentSaysSoAndBackLeadsToTheFriendsMenu) {
  ASSERT_NO_FATAL_FAILURE(BuyTheNairobiTableInCash());
  PWFCard* card = nullptr;
  // The card is looked up afresh on every pass and kept only once it has its ticket and its join
  // button is active, so the loop below works on the card that is on screen after the purchase.
  ASSERT_TRUE(RunUntil([&] {
    card = Card("pwf-nairobi");
    return card && card->HasTicket() && card->m_MVPJoinNowButton->Owner().ActiveInHierarchy();
  })) << driver.Screen();

  // Nothing carries a challenge yet: the player is told it was not sent, and the card keeps its ticket.
  struct Case {
    GAME_STATE state;  // to a chosen friend, or a public challenge
  };
  for (const Case& c : {Case{GAME_STATE::CHALLENGEPLAY}, Case{GAME_STATE::CHALLENGEGLOBAL}}) {
    SCOPED_TRACE(GameStateName(c.state));
    // The state is set directly, in place of walking through the screens that lead to each kind of
    // challenge. The press must leave it as it was.
    GameStates::currentState = c.state;
    card->m_MVPJoinNowButton->Press();
    EXPECT_TRUE(driver.IsShown(Localize(PWFCard::kChallengeNotSentTitle))) << driver.Screen();
    EXPECT_FALSE(driver.IsShown("Your challenge has been sent"));
    EXPECT_EQ(GameStates::currentState, c.state) << "still on the tables, not challenging";
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(card->HasTicket());
    PageShots shots(loop.runtime);
    shots.Check("pwf_challenge_not_sent", [&] { driver.Frames(); });
    // The message has to be closed before the next case, or that case could find this one's
    // message still up and pass on it.
    ASSERT_TRUE(driver.Press("Ok"));
  }

  ASSERT_TRUE(driver.Press("PWFMenuBack"));
  // The loop left the state at CHALLENGEGLOBAL, so this shows that the back button itself sets it.
  EXPECT_EQ(GameStates::currentState, GAME_STATE::CHALLENGEFRIENDS);
  EXPECT_EQ(OpenPage(), Page_ID::FriendsMenu) << "back where the tables were opened from";
}

TEST_F(FriendsTables, ACoinTableNeedsThatBrandsCoins) {
  Card("pwf-tusker")->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Not enough balance"); })) << "no Tusker coins for a fee of 3";
  // The shortage is caught before buying: no purchase request reaches the server.
  EXPECT_TRUE(client.RequestsTo("/purchaseBet").empty());
}

// With Tusker coins the Tusker table is bought from them: the card's coin button asks,
// and the server takes 3 coins and no cash.
TEST_F(FriendsTables, ACoinTableIsBoughtWithThatBrandsCoinsAndNoCash) {
  // Cash and Tusker coins as the server holds them, not as the screen shows them. Coins stay at -1
  // when the wallet has no entry for the brand, which keeps that apart from a balance of zero.
  auto holdings = [&] {
    const auto wallet = Call(http::Method::Get, "/wallet/walletBalance", {}, tokens["ann"])["data"];
    double coins = -1;
    for (const auto& b : wallet["brandWallet"])
      if (b["brandId"]["_id"] == "tusker") coins = b["balance"].get<double>();
    return std::pair{wallet["balance"].get<double>(), coins};
  };
  const auto converted =
      Call(http::Method::Post, "/coin-wallet/creditUserCoinBalance",
           {{"brandId", "tusker"}, {"amount", "10"}, {"idempotentKey", "coins-1"}}, tokens["ann"]);
  ASSERT_EQ(converted.value("status", false), true) << converted.dump();
  // Read after the coins are credited, so the comparison at the end covers the purchase alone.
  const auto [cash, coins] = holdings();
  ASSERT_EQ(coins, 10.0);
  Card("pwf-tusker")->m_purchaseButton->Press();
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Pay coins"); })) << driver.Screen();
  EXPECT_FALSE(driver.IsShown("Pay cash")) << "a coin table offers no cash payment";
  driver.Press("Pay coins");
  ASSERT_TRUE(Answered("/purchaseBet"));
  EXPECT_EQ(client.RequestsTo("/purchaseBet")[0].FormValue("mode"), "coinWallet");
  // 10 coins less the fee of 3 leaves 7, and the cash is the same as before the purchase.
  EXPECT_EQ(holdings(), (std::pair{cash, 7.0}));
}

// The Tusker table's web form gives its coins: the card's button opens it in the web
// view as a pop-up; a table without a form shows no such button.
TEST_F(FriendsTables, ACoinTablesWebFormOpensInTheWebView) {
  // The fake gets a runner that calls what it is handed at once, so nothing waits on another
  // thread.
  const auto web = std::make_shared<phone::FakeWebView>([](std::function<void()> f) { f(); });
  WebView::SetBackend(web);
  // The backend is static and outlives the test. The destructor resets it even when an ASSERT
  // returns early.
  struct Restore {
    ~Restore() { WebView::SetBackend(nullptr); }
  } restore;
  PWFCard* tusker = Card("pwf-tusker");
  ASSERT_TRUE(tusker && tusker->_GetVirtualCoin);
  ASSERT_TRUE(driver.IsShown("Get coins")) << driver.Screen();
  ASSERT_TRUE(driver.Press("Get coins"));
  ASSERT_EQ(web->shown.size(), 1u);
  EXPECT_EQ(web->shown[0].url, "https://example.com/tusker/coins");
  EXPECT_EQ(web->shown[0].config.style, phone::WebViewStyle::Popup);
  EXPECT_FALSE(web->shown[0].config.showNavigationBar);
  EXPECT_TRUE(web->shown[0].config.clearCookies);
  driver.Press("PWFOrganizers");
  driver.Press("Tvr");
  ASSERT_TRUE(RunUntil([&] { return Card("pwf-nairobi") != nullptr; }));
  EXPECT_FALSE(driver.IsShown("Get coins")) << "the cash tables carry no coin form";
}

TEST_F(FriendsTables, ChallengesAbroadOfferOnlyCoinTables) {
  // The ids are the array indexes, so the joined strings below read as lists of cards: "1" is the
  // coinWallet card alone, "013" drops card 2, and without a first country all four stay.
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
  ASSERT_TRUE(driver.Press("CardPrizes")) << driver.Screen();
  ASSERT_TRUE(RunUntil([&] { return OpenPage() == Page_ID::PrizeMenu; })) << driver.Screen();
  // Only the Tusker card is shown, so the prize button pressed is that card's, and the page asks
  // for that table by id.
  EXPECT_EQ(client.RequestsTo("/getOneonOneCardForPWFMode")[0].QueryValue("gameId"), "pwf-tusker");
  EXPECT_EQ(UI_Manager::Instance()->GetPage<PrizePage>()->_prizeText->GetText(),
            "Rank 1. 10 <sprite name=\"tusker\">\nRank 2. 25 <sprite name=\"tusker\">\n");
  PageShots shots(loop.runtime);
  shots.Check("prize_page", [&] { driver.Frames(); });
  driver.Press("PrizeMenuBack");
  EXPECT_EQ(OpenPage(), Page_ID::PWFMenu) << "back where the prizes were opened";
}

// The seed's free "Tvr" table runs an event: the menu's marker is lit, the drop-down
// marks the row of "Tvr" and not that of "Tusker", and of the cards only that table's
// carries a lit marker; on the screen held either way.
TEST_F(FriendsTables, TheOrganizerAndTheTableOfAnEventAreMarked) {
  // Indexes count the drop-down's options, where "Tusker" is 0 and "Tvr" is 1.
  ASSERT_EQ(EventManager::Instance()->EventIndexDropdown, std::vector<int>{1});
  // A missing object, marker or image counts as unlit, as does an image hidden by one of its
  // parents.
  auto lit = [](engine::GameObject* o) {
    auto* marker = o ? o->GetComponentInChildren<EventItem>(true) : nullptr;
    return marker && marker->_notifImage && marker->_notifImage->ActiveInHierarchy();
  };
  // Rows are found by object name, which holds index and organizer, and carry the marker on
  // themselves rather than on a child as the cards do.
  auto rowLit = [&](const char* row) {
    engine::GameObject* o = driver.FindAny(row);
    auto* marker = o ? o->GetComponent<EventDropdown>() : nullptr;
    return marker && marker->_notifImage && marker->_notifImage->ActiveInHierarchy();
  };
  PageShots shots(loop.runtime);
  // Check runs this block once for each phone size, so the marks are tested again after every
  // change of screen shape.
  shots.Check("pwf_menu_events", [&] {
    driver.Frames();
    EXPECT_TRUE(driver.IsShown("PWFEventStar")) << "the menu's marker";
    EXPECT_FALSE(lit(&Card("pwf-tusker")->Owner()));
  });
  ASSERT_TRUE(driver.Press("PWFOrganizers"));
  shots.Check("pwf_organizers_events", [&] {
    driver.Frames(2);  // the rows laid again for the screen, then their marks
    EXPECT_FALSE(rowLit("Item 0: Tusker"));
    EXPECT_TRUE(rowLit("Item 1: Tvr"));
  });
  ASSERT_TRUE(driver.Press("Tvr"));
  ASSERT_TRUE(RunUntil([&] { return Cards().size() == 2; }));
  struct Case {
    const char* table;
    bool lit;
  };
  shots.Check("pwf_cards_events", [&] {
    driver.Frames();
    for (const Case& c : {Case{"pwf-nairobi", false}, Case{"pwf-open", true}}) {
      SCOPED_TRACE(c.table);
      EXPECT_EQ(lit(&Card(c.table)->Owner()), c.lit);
    }
  });
  // The rows made afresh when the list opens again are marked again.
  ASSERT_TRUE(driver.Press("PWFOrganizers"));
  driver.Frames();
  EXPECT_TRUE(rowLit("Item 1: Tvr"));
}

TEST_F(FriendsTables, TheMenuFitsAPhoneScreen) {
  // The checks are in PageShots, which fails the test for each layout problem it finds at any
  // size.
  PageShots shots(loop.runtime);
  shots.Check("pwf_menu", [&] { driver.Frames(); });
}

}  // namespace
