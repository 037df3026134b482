// The standard widgets as a player meets them: the loading overlay's tagged
// requests, widgets asked for twice, the information and confirmation pop-ups, the
// retry pop-up's three tries, and the waiting overlay.

#include <gtest/gtest.h>

#include "client/match/game_manager.h"
#include "client/match/local_match.h"
#include "client/menus/vs_ai_menu_widget.h"
#include "client/services/client_context.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirm_exit_widget.h"
#include "client/widgets/confirmation_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/no_internet_popup_widget.h"
#include "client/widgets/retry_widget.h"
#include "client/widgets/waiting_widget.h"
#include "platform/engine/ui/image.h"
#include "platform/log/log.h"
#include "tests/menu_support/menu_test_support.h"

namespace {

using Loading = LoadingWidget::LoadingData;
// The tests share one loading type, so requests differ only in message, tag and retry.
constexpr auto kConnection = LoadingWidget::LoadingType::Connection;

// Opens the widgets without a page of their own beneath them. The manager is fetched after that,
// and the assertion stops a test from going on with a null pointer.
class StandardWidgets : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    OpenWidgetsOnly();
    ui = UI_Manager::Instance();
    ASSERT_NE(ui, nullptr);
  }
  bool OverlayShown() { return driver.IsShown("LoadingOverlay"); }
  std::string OverlayText() { return driver.Read("LoadingOverlay"); }
  UI_Manager* ui = nullptr;
};

// Each tagged request leaves a record, and a removal takes away only the record with its tag. The
// overlay shows the newest message as requests come in and closes when the last record goes:
// "league" leaves "history" pending, "other" matches nothing, and "history" empties the list.
TEST_F(StandardWidgets, OverlayStaysUpWhileATaggedRequestIsPending) {
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.LoadingTables", kConnection, "league"});
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.ConnectingToServer", kConnection, "history"});
  EXPECT_EQ(OverlayText(), "Connecting to server...");

  ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("league"));
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(OverlayText(), "Connecting to server...") << "the pending request's message";

  ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("other"));
  EXPECT_TRUE(OverlayShown()) << "another tag leaves the pending one up";

  ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("history"));
  EXPECT_FALSE(OverlayShown());
  // Hiding is not enough: the manager's own entry has to go too, or it would still count the
  // overlay as open.
  EXPECT_EQ(ui->OpenWidgets.count(Widget_ID::LoadingOverlay), 0u);
}

// An overlay nothing closes must not lock the game: its spinner turns, and when the
// wait runs out it closes with the request's retry, or the no-internet pop-up.
TEST_F(StandardWidgets, AnOverlayThatIsNeverClosedGivesWayAfterItsLimit) {
  auto* loading = ui->GetWidget<LoadingWidget>();
  ASSERT_NE(loading, nullptr);
  int retried = 0;
  // The two requests differ in whether they carry a retry callback, and that decides which pop-up
  // is offered when the wait runs out.
  const struct {
    Loading request;
    const char* offered;
  } cases[] = {
      {Loading{"Widget.Loading.LoadingTables", kConnection, "league", [&] { ++retried; }}, "RetryPopup"},
      {Loading{"Widget.Loading.LoadingTables", kConnection, "history"}, "NoInternetPopup"},
  };
  for (const auto& c : cases) {
    ui->AddWidget(Widget_ID::LoadingOverlay, c.request);
    const float turnedFrom = loading->_spinner->geometry.rotation;
    driver.Seconds(0.25);
    EXPECT_NE(loading->_spinner->geometry.rotation, turnedFrom) << "the spinner turns";
    // With a limit of T seconds, 0.25 + (T - 1.25) brings the wait to T - 1, still inside it. The
    // two seconds that follow end at T + 1, past the limit, so neither check sits on the boundary.
    driver.Seconds(loading->_timeoutSeconds - 1.25);
    EXPECT_TRUE(OverlayShown()) << "still within the limit";
    driver.Seconds(2);
    EXPECT_FALSE(OverlayShown()) << c.offered;
    EXPECT_TRUE(driver.IsShown(c.offered)) << driver.Screen();
    // Pressed in both cases, but only the first request has a callback to run, which is why the
    // count ends at 1 and not 2.
    driver.Press("Retry");
  }
  EXPECT_EQ(retried, 1);
}

// Mirrors the first test by removing the newer request instead: the text must go back from
// "history" to the message of "league", which is still pending.
TEST_F(StandardWidgets, OverlayKeepsTheOldestPendingMessage) {
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.LoadingTables", kConnection, "league"});
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.ConnectingToServer", kConnection, "history"});
  ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("history"));
  EXPECT_EQ(OverlayText(), "Loading tables...");
}

// A request without data or with an empty tag shows its message but leaves no record. Two of them
// therefore do not need two removals.
TEST_F(StandardWidgets, UntaggedRequestsAreNotListed) {
  ui->AddWidget(Widget_ID::LoadingOverlay, {});
  EXPECT_EQ(OverlayText(), "Loading...");
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.ConnectingToServer", kConnection, ""});
  EXPECT_EQ(OverlayText(), "Connecting to server...");
  ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  EXPECT_FALSE(OverlayShown()) << "one untagged removal closes it";
}

TEST_F(StandardWidgets, RemovingTheOverlayWhileItIsNotOpenDoesNothing) {
  auto* overlay = ui->GetWidget<LoadingWidget>();
  // Shown directly, not through the manager (as the log-out does).
  overlay->Toggle(true, Loading{"Widget.Loading.LoadingTables", kConnection, "league"});
  // The manager does not have the overlay among its open widgets, so the removal stops there and
  // the record for "league" is left in place, although the tag matches.
  ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("league"));
  EXPECT_TRUE(OverlayShown());
  // Asserted rather than expected, because the next line reads the first element and an empty list
  // has none.
  ASSERT_EQ(overlay->_refList.size(), 1u);
  EXPECT_EQ(overlay->_refList[0].id, "league");
}

TEST_F(StandardWidgets, ForcedCloseAlsoClosesTheOverlayForTheManager) {
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.LoadingTables", kConnection, "auth"});
  // Closes in spite of the pending "auth" record, which an ordinary removal would have to match
  // first.
  ui->GetWidget<LoadingWidget>()->ForceClose();
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(ui->OpenWidgets.count(Widget_ID::LoadingOverlay), 0u);
  // A later request without a record shows the overlay again at once.
  ui->AddWidget(Widget_ID::LoadingOverlay, {});
  EXPECT_TRUE(OverlayShown());
  // The default text shows that nothing of the "auth" request is left to supply a message.
  EXPECT_EQ(OverlayText(), "Loading...");
}

TEST_F(StandardWidgets, OverlayRefusesRemovalWhilePending) {
  ui->AddWidget(Widget_ID::LoadingOverlay, Loading{"Widget.Loading.LoadingTables", kConnection, "league"});
  auto* overlay = ui->GetWidget<LoadingWidget>();
  // The record for "league" is what holds the overlay open; once the removal below has taken it
  // out, CanRemove turns true.
  EXPECT_FALSE(overlay->CanRemove());
  ui->RemoveWidget(Widget_ID::LoadingOverlay, std::string("league"));
  EXPECT_TRUE(overlay->CanRemove());
}

// Fills an information request whose callback may be left out. The tag is derived from the title,
// so "Login Failed" gives "tag-Login Failed" and tells a test which request is on screen.
InformationWidget::Info Info(std::string title, std::string content, std::function<void()> ok = {}) {
  InformationWidget::Info info;
  info.title = std::move(title);
  info.content = std::move(content);
  info.onClickOk = std::move(ok);
  // Reads info.title because the parameter was moved from above and no longer has a dependable
  // value.
  info.activeInfo = "tag-" + info.title;
  return info;
}

TEST_F(StandardWidgets, AWidgetAskedForTwiceKeepsTheFirstRequest) {
  int firstOk = 0, secondOk = 0;
  ui->AddWidget(Widget_ID::Information, Info("Login Failed", "Wrong password", [&] { ++firstOk; }));
  // The pop-up is still open, so this whole request is dropped: its text, its tag and its
  // callback. The checks below cover all three, down to secondOk staying at 0.
  ui->AddWidget(Widget_ID::Information, Info("Request Error", "Server down", [&] { ++secondOk; }));
  EXPECT_EQ(driver.Read("InformationPopup"), "Login Failed\nWrong password\nOk");
  EXPECT_EQ(ui->GetWidget<InformationWidget>()->GetActiveInfo(), "tag-Login Failed");
  EXPECT_TRUE(driver.Press("Ok"));
  EXPECT_EQ(firstOk, 1);
  EXPECT_EQ(secondOk, 0);
  EXPECT_FALSE(driver.IsShown("InformationPopup"));
  // Closing clears the tag, so an empty string means that no information is being shown.
  EXPECT_EQ(ui->GetWidget<InformationWidget>()->GetActiveInfo(), "");
}

TEST_F(StandardWidgets, ConfirmationRunsTheChosenAnswerAndCloses) {
  for (const char* answer : {"Yes", "No"}) {
    std::string chosen;
    // The callbacks capture chosen by reference, and it lives for one pass of the loop. Each pass
    // therefore has to close its pop-up before it ends.
    ConfirmationWidget::ConfirmInfo info{"Logout", "Are you sure to logout?", [&] { chosen = "yes"; },
                                         [&] { chosen = "no"; }};
    ui->AddWidget(Widget_ID::Confirmation, info);
    EXPECT_TRUE(driver.IsShown("Are you sure to logout?"));
    // Yes and No look different, so a person cannot take one for the other.
    const auto colour = [&](const char* b) { return driver.Get(b).GetComponent<engine::ui::Image>()->color; };
    // Compares the red channel alone, so a restyling that sets the two buttons apart only in green
    // or blue would fail here.
    EXPECT_NE(colour("Yes").r, colour("No").r);
    EXPECT_TRUE(driver.Press(answer));
    // One side is made a std::string so that the text is compared; two plain pointers would
    // compare addresses.
    EXPECT_EQ(chosen, answer == std::string("Yes") ? "yes" : "no");
    EXPECT_FALSE(driver.IsShown("Are you sure to logout?"));
  }
}

TEST_F(StandardWidgets, PopUpsCoverThePageBelow) {
  // Both callbacks are empty, so the presses below test only whether the button can be reached.
  ui->AddWidget(Widget_ID::Confirmation, ConfirmationWidget::ConfirmInfo{"Logout", "Sure?", {}, {}});
  ui->AddWidget(Widget_ID::LoadingOverlay, {});
  // Press reports false for a button that something else covers, which makes its result a check of
  // the stacking order.
  EXPECT_FALSE(driver.Press("Yes")) << "the loading overlay lies over the pop-up";
  ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  EXPECT_TRUE(driver.Press("Yes"));
}

// Retries are counted per address. Three presses for the first address give 1, 2 and 3. The new
// address starts afresh: its first press makes 4, the loop's next two make 5 and 6, and the loop's
// third, the fourth for that address, goes to the main menu instead.
TEST_F(StandardWidgets, RetryThreeTimesThenBackToTheMainMenu) {
  int retries = 0;
  // Plays the part of a failed request: it opens the pop-up for the address, with a callback that
  // only counts.
  auto fail = [&](const char* address) {
    ui->AddWidget(Widget_ID::RetryWidget, RetryWidget::State{{address}, [&] { ++retries; }});
  };
  for (int press = 1; press <= 3; ++press) {
    fail("/getOneonOneCards");
    ASSERT_TRUE(driver.Press("Retry")) << press;
    EXPECT_EQ(retries, press);
    EXPECT_NE(loop.runtime.ActiveScene().Name(), "MainMenu") << "still where it was";
  }
  // A failure of another address starts counting again.
  fail("/leaderboard");
  driver.Press("Retry");
  EXPECT_EQ(retries, 4);
  // The counter reads 0 even after the first press on the new address, so it is not simply the
  // number of presses.
  EXPECT_EQ(ui->GetWidget<RetryWidget>()->Counter(), 0);
  for (int press = 1; press <= 3; ++press) {
    fail("/leaderboard");
    driver.Press("Retry");
  }
  EXPECT_EQ(retries, 6) << "the fourth press on one address does not retry";
  EXPECT_TRUE(OverlayShown());
  // The overlay covers the change of scene, which takes a few frames to finish.
  driver.Frames(3);
  EXPECT_EQ(loop.runtime.ActiveScene().Name(), "MainMenu");
}

TEST_F(StandardWidgets, WaitingOverlayShowsItsMessageAsGiven) {
  ui->AddWidget(Widget_ID::WaitingWidget, {});
  EXPECT_EQ(driver.Read("WaitingOverlay"), "Loading, Please Wait..");
  ui->RemoveWidget(Widget_ID::WaitingWidget, {});
  // The text is shown letter for letter even though it has the form of a key. Looking a key up is
  // left to LoadLanguageMessage, which also appends the given suffix.
  ui->AddWidget(Widget_ID::WaitingWidget, WaitingWidget::RefData{"Page.MatchMakingMenu.MatchFound", {}});
  EXPECT_EQ(driver.Read("WaitingOverlay"), "Page.MatchMakingMenu.MatchFound") << "not a key";
  ui->GetWidget<WaitingWidget>()->LoadLanguageMessage("Page.MatchMakingMenu.MatchFound", " (2)");
  EXPECT_EQ(driver.Read("WaitingOverlay"), "Match found! (2)");
}

}  // namespace

namespace {

// The exit pop-up reads its match through a session of callbacks that is static and so outlasts a
// test. It is emptied before each test for a known start, and after it because the callbacks
// capture the test's local variables by reference.
class MatchWidgets : public StandardWidgets {
 protected:
  void SetUp() override {
    StandardWidgets::SetUp();
    ConfirmExitWidget::session() = {};
  }
  void TearDown() override {
    ConfirmExitWidget::session() = {};
    StandardWidgets::TearDown();
  }
};

TEST_F(MatchWidgets, ExitingAMatchForfeitsForThePlayer) {
  int forfeits = 0;
  auto& s = ConfirmExitWidget::session();
  // These two answers, a tag of "player" and a running simulation, describe someone taking part,
  // so the question warns of losing and Exit forfeits.
  s.localPlayerTag = [] { return std::string("player"); };
  s.simulationRunning = [] { return true; };
  s.forfeitFirstLocalPlayer = [&] { ++forfeits; };
  ui->AddWidget(Widget_ID::ConfirmExitGame, {});
  EXPECT_TRUE(driver.IsShown("Are you sure you want to leave the match? You will lose it."));
  driver.Press("Cancel");
  EXPECT_EQ(forfeits, 0);
  // Cancel closed the pop-up, so it is asked for again before Exit; the count must then go from 0
  // to 1.
  ui->AddWidget(Widget_ID::ConfirmExitGame, {});
  driver.Press("Exit");
  EXPECT_EQ(forfeits, 1);
  EXPECT_FALSE(driver.IsShown("ConfirmExitPopup"));
}

TEST_F(MatchWidgets, ASpectatorLeavesTheRoomAndTheQuestionStays) {
  bool left = false;
  auto& s = ConfirmExitWidget::session();
  // A tag other than "player", together with spectating, gives the plain question without the
  // warning. No forfeit callback is set, so this path has to do without one.
  s.localPlayerTag = [] { return std::string("watcher"); };
  s.inRoom = [] { return true; };
  s.leaveRoomForGood = [&] { left = true; };
  s.spectating = [] { return true; };
  ui->AddWidget(Widget_ID::ConfirmExitGame, {});
  EXPECT_TRUE(driver.IsShown("Are you sure you want to quit?"));
  driver.Press("Exit");
  EXPECT_TRUE(left);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::SPECTATORLEAVE);
  // Leaving is carried on by the SPECTATORLEAVE state, and the pop-up does not close itself here
  // as it does after a forfeit.
  EXPECT_TRUE(driver.IsShown("ConfirmExitPopup"));
}

TEST_F(MatchWidgets, NoInternetOffersRetryOrOfflinePlay) {
  int retries = 0;
  // The event is static, so listeners from elsewhere could still be attached. They are cleared
  // first to keep the count exact, and again at the end because this listener refers to a local
  // variable.
  NoInternetPopUpWidget::OnRetryReconnectButtonClick().RemoveAllListeners();
  NoInternetPopUpWidget::OnRetryReconnectButtonClick().AddListener([&] { ++retries; });
  auto* popup = ui->GetWidget<NoInternetPopUpWidget>();
  ui->AddWidget(Widget_ID::LoadingOverlay, {});
  popup->Show();
  EXPECT_FALSE(OverlayShown()) << "the overlay gives way to the pop-up";
  // Set after Show, since a pop-up asked for while offline play is chosen stays hidden, as the end
  // of the test checks. It gives Retry a flag to clear.
  PlayerSettings::SetIsOffline(true);
  driver.Press("Retry");
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(PlayerSettings::IsOffline());
  // Retry leaves the pop-up open, so this button can still be pressed. It sets the flag that Retry
  // has just cleared.
  driver.Press("Play offline");
  EXPECT_TRUE(PlayerSettings::IsOffline());
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU_OFFLINE);
  EXPECT_FALSE(driver.IsShown("NoInternetPopup"));
  popup->Show();
  EXPECT_FALSE(driver.IsShown("NoInternetPopup")) << "not while offline play is chosen";
  NoInternetPopUpWidget::OnRetryReconnectButtonClick().RemoveAllListeners();
}

TEST_F(MatchWidgets, WarningAndBotMenuClose) {
  ui->AddWidget(Widget_ID::WarningPopup, {});
  EXPECT_TRUE(driver.Press("Close"));
  EXPECT_FALSE(driver.IsShown("WarningPopup"));
  ui->AddWidget(Widget_ID::VsAIMenu, {});
  EXPECT_TRUE(driver.IsShown("Play against the bot"));
  ASSERT_TRUE(driver.Press("Formation"));
  EXPECT_TRUE(driver.IsShown("FormationPopup")) << "the formation picker opens over the menu";
  EXPECT_FALSE(driver.IsShown("FormationBack")) << "opened without a mode it keeps its layout: Apply only";
  ASSERT_TRUE(driver.Press("Apply"));
  EXPECT_FALSE(driver.IsShown("FormationPopup"));
  // The formation picker has closed by now, so this press reaches the bot menu's own button.
  driver.Press("Back");
  EXPECT_FALSE(driver.IsShown("Play against the bot"));
}

// Steps count from the first option. With two modes, two steps come back to "Goals to win"; with
// three stadiums, two steps reach index 2 and three come back to 0. Adding an option to either
// selector changes these expected values.
TEST_F(MatchWidgets, TheBotMenusSelectorsChooseTheRulesAndTheStadiumOfTheNextMatch) {
  struct Case {
    int modeSteps, stadiumSteps;
    Gameplay mode;
    int stadium;
    const char* modeShown;
    const char* stadiumShown;
  };
  // Both selectors wrap round at their ends.
  for (const Case c : {Case{0, 0, Gameplay::GoalToWin, 0, "Goals to win", "Green Park"},
                       Case{1, 2, Gameplay::RegularTime, 2, "Against the clock", "Desert Dome"},
                       Case{2, 3, Gameplay::GoalToWin, 0, "Goals to win", "Green Park"}}) {
    // Each case starts from a fresh context, so the choice applied by the one before cannot make
    // it pass.
    ClientContext::Fresh();
    ui->AddWidget(Widget_ID::VsAIMenu, {});
    auto* menu = ui->GetWidget<VsAIMenuWidget>();
    ASSERT_NE(menu, nullptr);
    SelectorField* modes = menu->_gameModeSelector.Get();
    SelectorField* stadiums = menu->_stadiumSelector.Get();
    ASSERT_TRUE(modes && stadiums);
    // Both selectors are put on index 0 because the menu may open on another option.
    modes->SetCurrent(0);
    stadiums->SetCurrent(0);
    for (int i = 0; i < c.modeSteps; ++i) modes->Next();
    for (int i = 0; i < c.stadiumSteps; ++i) stadiums->Next();
    // The selector's text follows a frame after its index, so the names are read only after this.
    driver.Frames(1);
    EXPECT_TRUE(driver.IsShown(c.modeShown)) << driver.Screen();
    EXPECT_TRUE(driver.IsShown(c.stadiumShown)) << driver.Screen();
    // Hands the chosen indexes over to the next local match, which is where the last two checks
    // read them.
    menu->ApplySelection();
    EXPECT_EQ(LocalMatch::NextMode, c.mode) << c.modeShown;
    EXPECT_EQ(LocalMatch::NextStadium, c.stadium) << c.stadiumShown;
    driver.Press("Back");
  }
}

}  // namespace
