// The start-up road against the real game backend (in process, on a free port,
// in a temporary data folder): a new player registers through the pages, logs
// in, reaches the main menu, logs out, and logs in again.
#include <gtest/gtest.h>

#include "client/menu_pages/registration_page.h"
#include "client/services/player_settings.h"
#include "platform/engine/paced_frames.h"
#include "servers/game/game_module.h"
#include "tests/menu_support/menu_test_support.h"
#include "tests/menus/backend_fixture.h"
#include "tests/server_harness/test_server.h"

namespace {

// Drives the client's own pages through the UI driver while a server running the game module
// answers over HTTP. SetUp points the client at that server and starts the services; the test then
// types, presses and waits, each step relying on the page the last one left open. Replies arrive
// while frames run, so waits go through RunUntil instead of a fixed frame count. The session token
// is static and outlives a fixture, so it is reset both before and after the test.
class RealServerRoad : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    APIManager::ResetToken();
    // Both addresses are set before the services start, so whichever one is used leads to the
    // test's server.
    settings.DEV_SERVER_BASEURL = settings.PROD_SERVER_BASEURL = server.BaseUrl() + "/api";
    services = ClientServices::Start(loop.runtime, client, settings);
    driver.Frames();
  }
  void TearDown() override {
    // The services' owner lives in the runtime, so it goes before the base fixture's teardown; the
    // services pointer dangles from here on.
    loop.runtime.DestroyImmediate(&services->Owner());
    APIManager::ResetToken();
    MenuTest::TearDown();
  }
  bool RunUntil(const std::function<bool()>& done) {
    return engine::FramesUntil(done, [this] { driver.Frames(); }, 1.0 / 30);
  }
  // Replaces a field's text instead of adding to it. The length is read once, then each End and
  // Backspace pair removes the last character: "zoe" takes three pairs.
  void Retype(std::string_view field, std::string_view text) {
    driver.Press(field);
    if (auto* input = driver.Get(field).GetComponent<engine::ui::InputField>()) {
      for (std::size_t i = input->GetText().size(); i > 0; --i) {
        engine::ui::EventSystem::Get().KeyDown(engine::ui::Key::End);
        engine::ui::EventSystem::Get().KeyDown(engine::ui::Key::Backspace);
      }
    }
    driver.Type(field, text);
  }
  Page_ID OpenPage() const { return UI_Manager::Instance() ? UI_Manager::Instance()->OpenPage : Page_ID::None; }
  bool OnMainMenu() { return loop.runtime.ActiveScene().Name() == "MainMenu" && OpenPage() == Page_ID::MainMenu; }
  // A failed ASSERT here returns from this helper only; the calling test carries on to its next
  // wait.
  void LogInTyped(const char* user, const char* password) {
    Retype("UserName", user);
    Retype("Password", password);
    ASSERT_TRUE(driver.Press("Log in"));
  }

  // Declared before the client and settings, so it is built before them and destroyed after them.
  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }};
  http::CurlHttpClient client;
  GlobalSettings settings;
  ClientServices* services = nullptr;
};

TEST_F(RealServerRoad, ANewPlayerRegistersLogsInLogsOutAndLogsInAgain) {
  Open("Splash", 5);
  ASSERT_EQ(OpenPage(), Page_ID::LoginMenu);

  ASSERT_TRUE(driver.Press("Register"));
  Retype("RegUserName", "zoe");
  Retype("RegPassword", "pw-1234");
  Retype("RegConfirm", "pw-1234");
  driver.Frames(30);  // the name check goes to the server
  auto onSecondStep = [&] { return UI_Manager::Instance()->GetPage<RegistrationPage>()->CurrentPage() == 1; };
  // Next is tried again on each check, since a press may not advance the page while the name check
  // is pending.
  ASSERT_TRUE(RunUntil([&] {
    if (!onSecondStep() && driver.IsShown("Next")) driver.Press("Next");
    return onSecondStep();
  })) << driver.Screen();
  ASSERT_TRUE(driver.Press("CountryList"));
  ASSERT_TRUE(driver.Press("Kenya")) << driver.Screen();
  Retype("Mobile", "712345678");
  ASSERT_TRUE(driver.Press("Female"));
  ASSERT_TRUE(driver.Press("SendRegistration"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Registration Successfull"); })) << driver.Screen();
  driver.Press("Ok");
  ASSERT_EQ(OpenPage(), Page_ID::LoginMenu);

  LogInTyped("zoe", "pw-1234");
  ASSERT_TRUE(RunUntil([&] { return OnMainMenu(); })) << driver.Screen();
  EXPECT_EQ(driver.Read("UserName"), "zoe");
  EXPECT_EQ(driver.Read("Country"), "Kenya");

  // Log out: back to the log-in page, and the server no longer takes the old session.
  const std::string oldToken = APIManager::token;
  GameStates::SetCurrent_State_TO(GAME_STATE::TAVRINLOGIN);
  ASSERT_TRUE(RunUntil([&] { return OpenPage() == Page_ID::LoginMenu && driver.IsShown("Log in"); })) << driver.Screen();

  LogInTyped("zoe", "pw-1234");
  ASSERT_TRUE(RunUntil([&] { return OnMainMenu(); })) << driver.Screen();
  EXPECT_NE(APIManager::token, oldToken) << "a fresh session";
  EXPECT_EQ(driver.Read("UserName"), "zoe");
}

}  // namespace
