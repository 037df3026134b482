// The start-up road as a player meets it, against the loopback game server: from
// the splash to the log-in page when nothing is stored, to the main menu with a
// stored session, back to the log-in page on a refused log-in, and never onto a
// main menu without a player.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/api/api_manager.h"
#include "client/api/auth_manager.h"
#include "client/api/global_settings.h"
#include "client/menus/client_services.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/ui/event_system.h"
#include "platform/http/curl_http_client.h"
#include "tests/menus/backend_fixture.h"

namespace {

class StartupRoad : public BackendMenuTest {
 protected:
  void AnswerLogIn(const std::string& body) {
    server.Route("POST", "/auth/loginwithTavrin", fakes::ScriptedReply::Json(body));
  }
  bool OnMainMenuPage() {
    return loop.runtime.ActiveScene().Name() == "MainMenu" && UI_Manager::Instance() &&
           UI_Manager::Instance()->OpenPage == Page_ID::MainMenu;
  }
};

constexpr const char* kAccepted =
    R"({"status":true,"message":"ok","data":{"userName":"ann","token":"tok-1","countryOfRecidence":"Kenya",)"
    R"("registrationStatus":"verified"}})";

TEST_F(StartupRoad, WithNothingStoredTheSplashLeadsToTheLogInPage) {
  Open("Splash", 5);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::TAVRINLOGIN);
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);
  EXPECT_TRUE(driver.IsShown("Log in"));
  EXPECT_TRUE(driver.IsShown("Disc Football"));
  EXPECT_TRUE(driver.IsShown("User name"));
  EXPECT_TRUE(driver.IsShown("Password"));
  EXPECT_TRUE(server.Requests().empty()) << "nothing to log in with";
}

TEST_F(StartupRoad, AStoredSessionLogsInAndOpensTheMainMenu) {
  AnswerLogIn(kAccepted);
  PlayerSettings::Login("ann", "pw-123");
  PlayerSettings::SetIsLoggedIn(false);  // a new run of the client
  Open("Splash", 2);
  EXPECT_TRUE(driver.IsShown("Logging In ...")) << driver.Screen();
  ASSERT_TRUE(RunUntil([&] { return OnMainMenuPage(); })) << driver.Screen();

  auto logins = server.RequestsTo("/auth/loginwithTavrin");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_NE(logins[0].body.find("\"userName\":\"ann\""), std::string::npos);
  EXPECT_EQ(APIManager::token, "b tok-1");
  EXPECT_EQ(PlayerSettings::LoginCount(), 2);
  EXPECT_EQ(driver.Read("UserName"), "ann");
  EXPECT_EQ(driver.Read("Country"), "Kenya");
  EXPECT_TRUE(driver.IsShown("One on one"));
  EXPECT_FALSE(driver.IsShown("Logging In ..."));
}

// A start sends one log-in. Once it is accepted the log-in page stays covered until
// the main menu opens, so a press of "Log in" in those frames sends nothing more.
TEST_F(StartupRoad, AStartSendsOneLogInEvenWhenLogInIsPressedOnTheWayToTheMainMenu) {
  struct Case {
    const char* name;
    bool stored;  // a session kept by an earlier run, else typed on the log-in page
  };
  AnswerLogIn(kAccepted);
  PlayerSettings::SetLoginCount(3);  // not the phone's first log-in
  // In this order: the typed log-in of the first run leaves the session the second run finds.
  for (const Case c : {Case{"typed", false}, Case{"stored session", true}}) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    APIManager::ResetToken();
    PlayerSettings::SetIsLoggedIn(false);  // a new run of the client
    ASSERT_EQ(!PlayerSettings::LocalPlayerID().empty(), c.stored);
    Open("Splash", c.stored ? 1 : 5);
    if (!c.stored) {
      driver.Type("UserName", "ann");
      driver.Type("Password", "pw-123");
      ASSERT_TRUE(driver.Press("Log in"));
    }
    ASSERT_TRUE(RunUntil([&] { return APIManager::token == "b tok-1"; })) << driver.Screen();
    ASSERT_EQ(loop.runtime.ActiveScene().Name(), "Splash") << "the main menu is still on its way";
    ASSERT_EQ(OpenPage(), Page_ID::LoginMenu);
    // A player fills the stored session's empty page where it can be reached, and presses.
    if (c.stored && driver.CanPress("UserName")) {
      driver.Type("UserName", "ann");
      driver.Type("Password", "pw-123");
    }
    driver.Press("Log in");
    ASSERT_TRUE(RunUntil([&] { return OnMainMenuPage() && !Loading(); })) << driver.Screen();
    driver.Frames(10);
    EXPECT_EQ(server.RequestsTo("/auth/loginwithTavrin").size(), 1u);
    EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
    EXPECT_EQ(driver.Read("UserName"), "ann");
  }
}

TEST_F(StartupRoad, TheFirstLogInOfAPhoneAlsoReachesTheMainMenu) {
  AnswerLogIn(kAccepted);
  Open("Splash", 5);
  driver.Type("UserName", "ann");
  driver.Type("Password", "pw-123");
  driver.Press("Log in");
  ASSERT_TRUE(RunUntil([&] { return OnMainMenuPage(); })) << driver.Screen();
  EXPECT_EQ(PlayerSettings::LoginCount(), 1);
  EXPECT_FALSE(driver.IsShown("Logging In ..."));
}

// The log-in page with the keyboard only: Tab and Shift-Tab move between the fields,
// Return in the password (the last field) logs in.
TEST_F(StartupRoad, TheLogInPageWorksFromTheKeyboard) {
  AnswerLogIn(kAccepted);
  Open("Splash", 5);
  auto& events = engine::ui::EventSystem::Get();
  auto focused = [&] { return events.Selected() ? events.Selected()->Name() : std::string("none"); };
  driver.Type("UserName", "ann", engine::ui::UiDriver::EndEdit::KeepFocus);
  events.KeyDown(engine::ui::Key::Tab);
  EXPECT_EQ(focused(), "Password");
  events.KeyDown(engine::ui::Key::BackTab);
  EXPECT_EQ(focused(), "UserName");
  events.KeyDown(engine::ui::Key::BackTab);
  EXPECT_EQ(focused(), "Password") << "Shift-Tab wraps to the last field";
  driver.Type("Password", "pw-123", engine::ui::UiDriver::EndEdit::Enter);
  ASSERT_TRUE(RunUntil([&] { return OnMainMenuPage(); })) << driver.Screen();
  EXPECT_EQ(server.RequestsTo("/auth/loginwithTavrin").size(), 1u);
}

TEST_F(StartupRoad, ARefusedLogInShowsTheReasonOnTheLogInPage) {
  AnswerLogIn(R"({"status":false,"message":"Wrong password"})");
  PlayerSettings::Login("ann", "old");
  PlayerSettings::SetIsLoggedIn(false);
  Open("Splash", 1);
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Login Failed"); })) << driver.Screen();
  EXPECT_TRUE(driver.IsShown("Wrong password"));
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);
  EXPECT_FALSE(driver.IsShown("Logging In ..."));
  driver.Press("Ok");
  EXPECT_TRUE(driver.IsShown("Log in"));
}

TEST_F(StartupRoad, TypedLogInFromTheLogInPage) {
  AnswerLogIn(kAccepted);
  PlayerSettings::SetLoginCount(3);  // not the phone's first log-in
  Open("Splash", 5);
  driver.Type("UserName", "ann");
  driver.Type("Password", "pw-123");
  EXPECT_EQ(driver.Read("Password"), "******");
  ASSERT_TRUE(driver.Press("Log in"));
  ASSERT_TRUE(RunUntil([&] { return OnMainMenuPage(); })) << driver.Screen();
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "ann");
  EXPECT_EQ(PlayerSettings::Password(), "pw-123");
  EXPECT_FALSE(PlayerSettings::Store().HasKey("Password"));
}

// Each way a typed log-in can end takes the "Logging In ..." overlay down, so the
// pop-up it ends with can be dismissed.
TEST_F(StartupRoad, EveryFailedTypedLogInLeavesAPopUpThatCanBeDismissed) {
  struct Case {
    const char* name;
    std::function<void(fakes::FakeGameServer&)> route;
    const char* user;
    const char* title;
  };
  const Case cases[] = {
      {"empty fields", [](fakes::FakeGameServer&) {}, "", "Login Failed"},
      {"refused", [](fakes::FakeGameServer& s) {
         s.Route("POST", "/auth/loginwithTavrin", fakes::ScriptedReply::Json(R"({"status":false,"message":"No"})"));
       }, "ann", "Login Failed"},
      {"network failure", [](fakes::FakeGameServer& s) {
         s.Route("POST", "/auth/loginwithTavrin", fakes::ScriptedReply::Dropped());
       }, "ann", "Request Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.route(server);
    Open("Splash", 5);
    if (*c.user) {
      driver.Type("UserName", c.user);
      driver.Type("Password", "pw-123");
    }
    ASSERT_TRUE(driver.Press("Log in"));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown(c.title); })) << driver.Screen();
    EXPECT_FALSE(driver.IsShown("Logging In ...")) << driver.Screen();
    ASSERT_TRUE(driver.Press("Ok")) << driver.Screen();
    EXPECT_FALSE(driver.IsShown(c.title));
    EXPECT_TRUE(driver.IsShown("Log in"));
  }
  EXPECT_TRUE(server.RequestsTo("/auth/loginwithTavrin").size() >= 2u);
}

TEST_F(StartupRoad, AMainMenuWithoutAStoredPlayerGoesToTheLogInPage) {
  Open("MainMenu", 1);
  ASSERT_TRUE(RunUntil([&] { return loop.runtime.ActiveScene().Name() == "Splash" && driver.IsShown("Log in"); }))
      << driver.Screen();
  EXPECT_NE(GameStates::currentState, GAME_STATE::MAIN_MENU);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
