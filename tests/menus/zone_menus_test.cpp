// The tournament scene's zone menu and its dedicated menu of chill zones, as a
// signed-in player reaches them from the main menu's Tournaments tile, against the
// real game backend (its seed has two zones).

#include <gtest/gtest.h>

#include "client/assets/asset_holder_manager.h"
#include "client/menu_pages/menu_card_manager.h"
#include "client/menu_pages/prize_page.h"
#include "client/menu_pages/zone_menus.h"
#include "client/menus/back_state_button.h"
#include "client/services/game_states.h"
#include "tests/menus/page_shots.h"
#include "tests/menus/real_backend.h"
#include "client/services/localized_text.h"

namespace {

// Each test starts signed in, on the Tournament scene with its three cards loaded; a failed ASSERT
// in SetUp keeps the test body from running. The helpers look the menu up afresh on every call,
// because picking a zone loads the scene again and a pointer held from before would belong to the
// old one.
class ZoneMenus : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    Open("MainMenu");
    ASSERT_TRUE(driver.Press("Tournaments"));
    // The layout's brand card, then the server's two zones.
    ASSERT_TRUE(RunUntil([&] { return loop.runtime.ActiveScene().Name() == "Tournament" && Names().size() == 3; }))
        << driver.Screen();
  }
  DedicatedMenuManager* Menu() {
    auto all = AllOf<DedicatedMenuManager>();
    return all.empty() ? nullptr : all.front();
  }
  // Gives an empty list both when the scene has no menu and when the menu has no cards, so a wait
  // on its size can poll right through a scene load without a null check.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    if (DedicatedMenuManager* m = Menu())
      for (DedicatedMenuCard* card : m->Cards()) out.push_back(card->label->GetText());
    return out;
  }
  // Enters the tournament screens' signed-in state again, as a new scene does.
  static void Enter() {
    // The menu is already in TOURNAMENTMENU here, so stepping through TOURNAMENTLOGIN makes the
    // next line a real change of state.
    GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTLOGIN);
    GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTMENU);
  }
  // Includes the fetch made during SetUp, so a test body starts with a count of 1.
  std::size_t Fetches() { return client.RequestsTo("/chillzone/getChillzoneList").size(); }
};

TEST_F(ZoneMenus, TheServersZonesBecomeCardsOnce) {
  // The order matters to the other tests, which index the cards: 0 is the layout's brand, 1 and 2
  // are the server's zones.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Savanna", "Nairobi Chill", "Mombasa Beach"}));
  // The frame the cards come, taps reach them and the zone menu's buttons: nothing is left over them.
  EXPECT_FALSE(Loading());
  for (const char* control : {"Savanna", "Nairobi Chill", "Mombasa Beach", "ZoneHome", "ZonePrizes", "ZoneSettings", "ZoneShop"})
    EXPECT_TRUE(driver.CanPress(control)) << control << "\n" << driver.Screen();
  const auto sent = client.RequestsTo("/chillzone/getChillzoneList");
  ASSERT_EQ(sent.size(), 1u);
  // A plain text search, so it relies on the body being written without a space after the colon.
  EXPECT_NE(sent[0].body.find("\"limit\":10"), std::string::npos) << sent[0].body;
  DedicatedMenuCard* brand = Menu()->Cards()[0];
  // The key is the label, then the card's name and "Card" in brackets: "Savanna" gives
  // "[SavannaCard]".
  EXPECT_EQ(brand->imageKey, LumoraVessaAssetHolderManager::CurrentAssetLabel + "[SavannaCard]");
  EXPECT_FALSE(brand->zone.has_value());
  EXPECT_EQ(brand->brand.brandName, "Savanna");
  DedicatedMenuCard* first = Menu()->Cards()[1];
  EXPECT_EQ(first->imageKey, LumoraVessaAssetHolderManager::CurrentAssetLabel + "[Nairobi ChillCard]")
      << "the current asset label, then the card's key";
  EXPECT_EQ(first->picture->sprite, "Banner/texture/Default") << "no picture of its own: the default banner";
  ASSERT_TRUE(first->zone.has_value());
  // A zone card shows the zone's name but carries the zone's own brand: "Nairobi Chill" on the
  // label, "Tusker" here.
  EXPECT_EQ(first->brand.brandName, "Tusker");
  EXPECT_EQ(driver.Read("ZonePlayer"), "ann");
  EXPECT_FALSE(driver.IsShown("Chat")) << "the zone chat has nowhere to go";

  // Two entries while a fetch runs start one fetch; a later entry shows the cards afresh.
  Enter();
  // No frame runs between the two entries, so the first fetch is still open. The count goes from 1
  // to 2, not to 3.
  Enter();
  EXPECT_EQ(Fetches(), 2u);
  // The names are compared only once the fetch has ended. Cards added to the old ones, instead of
  // replacing them, would make more than three.
  ASSERT_TRUE(RunUntil([&] { return !Menu()->isLoad; }));
  EXPECT_EQ(Names().size(), 3u) << "earlier cards are not doubled";

  PageShots shots(loop.runtime);
  shots.Check("zone_menu", [&] { driver.Frames(); });
}

TEST_F(ZoneMenus, PickingAZoneLoadsTheTournamentSceneUnderItsLabel) {
  Menu()->Cards()[2]->button->Press();
  // Read straight after the press, before a frame runs: the new scene's cards build their picture
  // keys from this label.
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "Mombasa Beach") << "set before the scene starts";
  EXPECT_TRUE(Loading());
  // The scene is called "Tournament" before and after, so its name can't tell that the load is
  // done; the label in the picture key can. The size is tested first, which keeps the index in
  // range.
  ASSERT_TRUE(RunUntil([&] { return Names().size() == 3 && Menu()->Cards()[1]->imageKey == "Mombasa Beach[Nairobi ChillCard]"; }))
      << "the new scene's cards ask for that zone's pictures";
  EXPECT_EQ(Menu()->Cards()[0]->imageKey, "Mombasa Beach[SavannaCard]");
}

TEST_F(ZoneMenus, TheZoneButtonsLeadWhereTheySay) {
  ASSERT_TRUE(driver.Press("Verify"));
  EXPECT_EQ(OpenPage(), Page_ID::UploadData);
  PageShots shots(loop.runtime);
  shots.Check("zone_identity_upload", [&] { driver.Frames(); });
  driver.Press("UploadDataBack");
  EXPECT_FALSE(driver.IsShown("UploadDataBack")) << "back on the zone menu";
  EXPECT_TRUE(driver.IsShown("Verify"));

  ASSERT_TRUE(driver.Press("Settings"));
  EXPECT_TRUE(UI_Manager::Instance()->OpenWidgets.contains(Widget_ID::SettingsMenu));
  // Settings is a widget and not a page, so it is taken away by hand before the pages below are
  // opened.
  UI_Manager::Instance()->RemoveWidget(Widget_ID::SettingsMenu);

  // What opens over the zone menu, and how it closes: the phone's Back key, or the
  // page's own Back button.
  struct Case {
    const char* button;  // empty: the state is set by other means
    GAME_STATE state;
    std::string shown;
    const char* closeWith;  // empty: the phone's Back key
    // Null means no screenshot: each page is opened twice to try both ways of closing it, but
    // pictured once.
    const char* shot;
  };
  const Case cases[] = {
      {"Prizes", GAME_STATE::PRIZEMENU, Localize(PrizePage::kNoPrizes), "", "zone_prizes"},
      {"Prizes", GAME_STATE::PRIZEMENU, Localize(PrizePage::kNoPrizes), "PrizeMenuBack", nullptr},
      {"Shop", GAME_STATE::SHOP, "Golden disc", "ShopBack", "zone_shop"},
      {"Shop", GAME_STATE::SHOP, "50 Kick Coins", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GameStateName(c.state));
    // Tests the first character, so an empty string counts as no button; closeWith below works the
    // same way.
    if (*c.button)
      ASSERT_TRUE(driver.Press(c.button));
    else
      GameStates::SetCurrent_State_TO(c.state);
    EXPECT_TRUE(driver.IsShown(c.shown)) << driver.Screen();
    EXPECT_EQ(GameStates::currentState, GAME_STATE::TOURNAMENTMENU) << "shown over the zone menu, whose state stays";
    if (c.shot) {
      PageShots shots(loop.runtime);
      shots.Check(c.shot, [&] { driver.Frames(); });
    }
    if (*c.closeWith)
      ASSERT_TRUE(driver.Press(c.closeWith));
    else
      BackStateButton::BackKey();
    EXPECT_FALSE(driver.IsShown(c.shown)) << driver.Screen();
    EXPECT_EQ(OpenPage(), Page_ID::None) << "back on the zone menu";
    EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Tournament");
  }

  // Comes last because it leaves the scene that all the checks above need.
  ASSERT_TRUE(driver.Press("Home"));
  EXPECT_TRUE(Loading());
  ASSERT_TRUE(RunUntil([&] { return loop.runtime.ActiveScene().Name() == "MainMenu"; }));
}

TEST_F(ZoneMenus, LiveMatchesOpenTheZonesOwnListAndBackLeadsToTheZoneMenu) {
  // Closed with the page's Back button and with the phone's Back key.
  for (const char* closeWith : {"ZoneLiveBack", ""}) {
    SCOPED_TRACE(closeWith);
    ASSERT_TRUE(driver.Press("Live matches"));
    EXPECT_EQ(OpenPage(), Page_ID::LiveRoom);
    // Unlike the prizes and the shop, this page changes the current state, so closing it has to
    // bring TOURNAMENTMENU back as well as remove the page.
    EXPECT_EQ(GameStates::currentState, GAME_STATE::LIVEROOM) << "the list follows the rooms only in its own state";
    EXPECT_TRUE(driver.IsShown("No live matches right now")) << driver.Screen();
    // True only in the round with the Back button, so the screenshot is taken once.
    if (*closeWith) {
      PageShots shots(loop.runtime);
      shots.Check("zone_live_matches", [&] { driver.Frames(); });
      ASSERT_TRUE(driver.Press(closeWith));
    } else {
      BackStateButton::BackKey();
    }
    EXPECT_EQ(OpenPage(), Page_ID::None) << "back on the zone menu";
    EXPECT_EQ(GameStates::currentState, GAME_STATE::TOURNAMENTMENU);
    EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Tournament");
  }
}

TEST_F(ZoneMenus, BackFromTheZoneMenuLeadsToTheMainMenu) {
  // Gives the first Back key a page to close; only the second one, with nothing open, leaves the
  // scene.
  ASSERT_TRUE(driver.Press("Verify"));
  BackStateButton::BackKey();
  EXPECT_EQ(OpenPage(), Page_ID::None) << "the page over the zone menu closes first";
  EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Tournament");
  BackStateButton::BackKey();
  EXPECT_TRUE(Loading());
  // Scene and state must both have arrived in the same frame.
  ASSERT_TRUE(RunUntil([&] {
    return loop.runtime.ActiveScene().Name() == "MainMenu" && GameStates::currentState == GAME_STATE::MAIN_MENU;
  }));
}

TEST_F(ZoneMenus, AFailedFetchClosesTheOverlayAndAllowsTheNext) {
  // The backend goes down only after SetUp has loaded the zones, so this also shows what becomes
  // of cards from an earlier, successful fetch.
  backend.Stop();
  Enter();
  // The flag has to drop after a failure too: while it is set, another entry starts no fetch.
  ASSERT_TRUE(RunUntil([&] { return !Menu()->isLoad; }));
  // Three cards become one, as the zones fetched earlier are not kept.
  EXPECT_EQ(Names(), std::vector<std::string>{"Savanna"}) << "the layout's brand, and no zone";
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(driver.IsShown("Chill zones")) << driver.Screen();
}

TEST_F(ZoneMenus, ALayoutsBrandsBecomeCardsAndTellTheCardHolders) {
  DedicatedMenuManager* menu = Menu();
  // With fetching off the cards are built inside Enter() itself, which is why nothing below waits
  // for them.
  menu->_loadChillzones = false;
  menu->brands = {Brand{"b1", "Tusker", "drinks"}, Brand{"b2", "Safari", "drinks"}};
  // Must be set before Enter(), since the picture keys take the label as it is when the cards are
  // made.
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "Lake";
  std::vector<std::string> heard;
  // The handler writes to a local vector by reference, so it is unregistered before the test ends.
  const auto id = MenuCardManager::CardEvent::Register([&](const std::string& n) { heard.push_back(n); });
  Enter();
  MenuCardManager::CardEvent::Unregister(id);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Tusker", "Safari"}));
  EXPECT_EQ(menu->Cards()[0]->imageKey, "Lake[TuskerCard]");
  // One event for the whole set of two cards, not one for each.
  EXPECT_EQ(heard, std::vector<std::string>{"test"});
  // A brand card without a zone sets the label to its brand's name, replacing "Lake".
  menu->Cards()[0]->button->Press();
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "Tusker");
}

}  // namespace
