// The main menu's state-to-screen routing, used through the menu's buttons and the
// pages' back buttons, and what happens when the scene goes away.

#include <gtest/gtest.h>

#include <any>

#include "client/menus/back_state_button.h"
#include "client/menus/main_menu_handler.h"
#include "client/services/game_states.h"
#include "client/services/page.h"
#include "client/services/ui_manager.h"
#include "client/widgets/loading_widget.h"
#include "platform/log/log.h"
#include "tests/menu_support/menu_test_support.h"
#include "client/services/localized_text.h"

namespace {

// Starts each test with a logged-in player, not a guest, on the main menu. The ui pointer is
// fetched after the scene opens and is meant for use within that scene; the test that loads
// another scene asks Instance() again.
class MenuRouting : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The settings are stored before the scene opens because the menu checks them as it starts:
    // without a player id it would set the log-in state instead of showing the menu.
    PlayerSettings::SetLocalPlayerID("ann");
    PlayerSettings::SetCountry("Kenya");
    PlayerSettings::SetIsLoggedIn(true);
    PlayerSettings::SetIsGuest(false);
    Open("MainMenu");
    ui = UI_Manager::Instance();
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can use
    // ui without checking it.
    ASSERT_NE(ui, nullptr);
  }
  Page_ID OpenPage() const { return ui->OpenPage; }
  // The table menus' requests find no server here; their overlays and pop-ups go.
  void DropOverlays() {
    // The loading overlay is ended through its own ForceClose, then whatever widgets remain are
    // cleared.
    if (auto* loading = ui->GetWidget<LoadingWidget>()) loading->ForceClose();
    ui->ClearAllWidgets();
  }
  UI_Manager* ui = nullptr;
};

TEST_F(MenuRouting, StartsOnTheMainMenuWithThePlayer) {
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(OpenPage(), Page_ID::MainMenu);
  EXPECT_EQ(driver.Read("UserName"), "ann");
  EXPECT_EQ(driver.Read("Country"), "Kenya");
  EXPECT_FALSE(driver.IsShown("No internet detected, play in offline mode"));
}

// Each row names a button, the state and page it must lead to, and a text that must then be
// visible. For "League" that is LEAGUEPLAY, LeagueMenu and the title "League", and then Back to
// MAIN_MENU.
TEST_F(MenuRouting, EachMenuButtonOpensItsScreenAndBackReturns) {
  struct Route {
    const char* button;
    GAME_STATE state;
    Page_ID page;
    const char* title;
  };
  const Route routes[] = {
      {"One on one", GAME_STATE::QUICKPLAY, Page_ID::OneOnOneMenu, "One on one"},
      {"League", GAME_STATE::LEAGUEPLAY, Page_ID::LeagueMenu, "League"},
      {"Play with friends", GAME_STATE::CHALLENGEFRIENDS, Page_ID::FriendsMenu, "Friends"},
      {"Quick challenge", GAME_STATE::CHOOSEOPPONENT, Page_ID::PlayerOnline, "Players online"},
      {"Friends league", GAME_STATE::PWFLEAGUE, Page_ID::PWFLeagueTable, "Play-with-friends league"},
      {"Profile", GAME_STATE::PROFILE, Page_ID::PlayerProfile, "Profile"},
  };
  for (const Route& r : routes) {
    // All rows run in one scene, each starting from the main menu that the previous Back returned
    // to. A press that fails ends the test, since the later rows would start from the wrong
    // screen.
    ASSERT_TRUE(driver.Press(r.button)) << r.button;
    EXPECT_EQ(GameStates::currentState, r.state) << r.button;
    EXPECT_EQ(OpenPage(), r.page) << r.button;
    EXPECT_TRUE(driver.IsShown(r.title)) << r.button;
    // Gives the page's requests a few frames to fail and put up their pop-ups, so that
    // DropOverlays has them to remove.
    driver.Frames(5);
    DropOverlays();  // table menus find no server here
    ASSERT_TRUE(driver.Press("Back")) << r.button;
    EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU) << r.button;
    EXPECT_EQ(OpenPage(), Page_ID::MainMenu) << r.button;
  }
}

// The phone's back key on every screen of the menu: one screen back, never a trap;
// on the main menu it asks whether to quit, and only Yes quits.
TEST_F(MenuRouting, TheBackKeyLeavesEveryScreenAndAsksBeforeQuitting) {
  for (const char* button : {"One on one", "League", "Play with friends", "Quick challenge", "Friends league",
                             "Leaderboard", "Profile", "Verify"}) {  // Tournaments leaves for its own scene
    ASSERT_TRUE(driver.Press(button)) << button << "\n" << driver.Screen();
    driver.Frames(5);
    // The table menus' requests find no server here: Back first takes down what
    // they left on top, then leaves the screen.
    for (int i = 0; i < 4 && (GameStates::currentState != GAME_STATE::MAIN_MENU || OpenPage() != Page_ID::MainMenu ||
                              !ui->OpenWidgets.empty());
         ++i) {
      // The loop checks before each press and stops as soon as the bare main menu is reached,
      // because one more Back there would raise the quit question. A screen with one pop-up on it
      // takes two presses: one for the pop-up, one for the screen. If four are not enough, the
      // checks below fail.
      BackStateButton::BackKey();
      driver.Frames();
    }
    EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU) << button;
    EXPECT_EQ(OpenPage(), Page_ID::MainMenu) << button;
  }
  // The overlay is put on the main menu itself, where Back could also ask about quitting, to show
  // that closing the overlay comes first.
  ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{"Widget.Loading.LoadingTables", {}, "tables", {}});
  BackStateButton::BackKey();
  EXPECT_FALSE(driver.IsShown("LoadingOverlay")) << "Back takes an overlay down first";
  EXPECT_EQ(OpenPage(), Page_ID::MainMenu);

  BackStateButton::BackKey();
  // The text is looked up through the button's own key, so the test holds whatever the wording of
  // the question is.
  ASSERT_TRUE(driver.IsShown(Localize(BackStateButton::kQuitQuestion))) << driver.Screen();
  driver.Press("No");
  EXPECT_FALSE(driver.IsShown(Localize(BackStateButton::kQuitQuestion)));
  // The first press opens the question and the second closes it, which leaves nothing on screen
  // and the game still running.
  BackStateButton::BackKey();
  BackStateButton::BackKey();
  EXPECT_FALSE(driver.IsShown(Localize(BackStateButton::kQuitQuestion))) << "Back closes the question too";
  EXPECT_FALSE(loop.runtime.IsQuitting());
  BackStateButton::BackKey();
  driver.Press("Yes");
  EXPECT_TRUE(loop.runtime.IsQuitting());
}

TEST_F(MenuRouting, BackStepsToThePreviousStateAndItsScreen) {
  driver.Press("League");
  // Set directly, without a button. The page is checked on the next line with no frame in between,
  // so routing has to happen within this call.
  GameStates::SetCurrent_State_TO(GAME_STATE::CHOOSEOPPONENT);
  EXPECT_EQ(OpenPage(), Page_ID::PlayerOnline);
  driver.Press("Back");
  // The states passed were MAIN_MENU, LEAGUEPLAY and CHOOSEOPPONENT; Back must go one step, to
  // LEAGUEPLAY, and not straight to the main menu.
  EXPECT_EQ(GameStates::currentState, GAME_STATE::LEAGUEPLAY);
  EXPECT_EQ(OpenPage(), Page_ID::LeagueMenu);
  // Each state stands in the history once.
  std::vector<GAME_STATE> history = GameStates::lastStates;
  // Sorting a copy puts equal states side by side, so adjacent_find reaching the end means there
  // are no duplicates. The real history keeps its order.
  std::sort(history.begin(), history.end());
  EXPECT_EQ(std::adjacent_find(history.begin(), history.end()), history.end());
}

TEST_F(MenuRouting, TablePagesLearnWhetherTheyCameFromTheLeaderboard) {
  auto* page = dynamic_cast<Page*>(ui->GetPage(Page_ID::OneOnOneMenu));
  ASSERT_NE(page, nullptr);
  GameStates::SetCurrent_State_TO(GAME_STATE::LEADERBOARD);
  // Capturing begins after the move to the leaderboard, so the line looked for must come from the
  // step to QUICKPLAY.
  dflog::Capture log;
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  EXPECT_TRUE(log.Contains("PREV PAGE TARGET:Leaderboard"));
  EXPECT_EQ(ui->OpenPage, Page_ID::OneOnOneMenu);
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  // Emptied after the return to the main menu, so that the next check can be met only by the last
  // change of state.
  log.Clear();
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  EXPECT_TRUE(log.Contains("PREV PAGE TARGET:MainMenu"));
}

TEST_F(MenuRouting, OfflineShowsTheMainPageInOfflineMode) {
  // Leaves the main page first; otherwise the check that it is open would pass without any
  // routing.
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  DropOverlays();
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU_OFFLINE);
  EXPECT_EQ(OpenPage(), Page_ID::MainMenu);
  EXPECT_TRUE(driver.IsShown("No internet detected, play in offline mode"));
  EXPECT_FALSE(driver.IsShown("Settings"));
  EXPECT_FALSE(driver.IsShown("One on one"));
  // The press must succeed, so that the unchanged state below means the tap had no effect and not
  // that the banner was missing.
  EXPECT_TRUE(driver.Press("No internet detected, play in offline mode")) << driver.Screen();
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU_OFFLINE) << "the banner is not clickable";
}

TEST_F(MenuRouting, BothFormationStatesOpenTheFormationPickerWithBothButtons) {
  for (GAME_STATE state : {GAME_STATE::SELECTFORMATION, GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE}) {
    GameStates::SetCurrent_State_TO(state);
    EXPECT_TRUE(driver.IsShown("FormationPopup")) << GameStateName(state);
    EXPECT_TRUE(driver.IsShown("Apply"));
    EXPECT_TRUE(driver.IsShown("FormationBack"));
    // Taken down before the second state is tried, or the pop-up left by the first would satisfy
    // its checks.
    ui->RemoveWidget(Widget_ID::Formation, {});
    GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  }
}

TEST_F(MenuRouting, TheTutorialPopUpReturnsToTheMainMenu) {
  // Starts away from the main menu, so Skip has to change both the state and the page as well as
  // close the pop-up.
  GameStates::SetCurrent_State_TO(GAME_STATE::PROFILE);
  ui->AddWidget(Widget_ID::Tutorial, {});
  ASSERT_TRUE(driver.Press("Skip"));
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(OpenPage(), Page_ID::MainMenu);
  EXPECT_FALSE(driver.IsShown("TutorialPopup"));
}

TEST_F(MenuRouting, LeavingTheSceneDropsItsHandlers) {
  loop.runtime.LoadScene("Splash");
  driver.Frames(2);
  EXPECT_EQ(MainMenuHandler::singleton, nullptr);
  // With the menu's scene gone, these changes must not reach its handler: a listener left behind
  // would run on a destroyed object. QUICKPLAY comes first so that MAIN_MENU is a real change.
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  EXPECT_NE(UI_Manager::Instance()->OpenPage, Page_ID::MainMenu) << "nobody routes MAIN_MENU now";
}

}  // namespace
