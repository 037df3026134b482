// A new player's first steps against the real game backend (discfootball-server's
// modules in process, on a free loopback port, in a temporary data folder):
// registration in both steps with the server's refusals, then the log-in with the
// new account onto the main menu.

#include <gtest/gtest.h>

#include "client/menu_pages/registration_page.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/player_settings.h"
#include "tests/menus/real_backend.h"
#include "client/services/localized_text.h"

namespace {

class RealBackend : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    Open("Splash", 5);
    ASSERT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);
  }
  RegistrationPage* Page() { return UI_Manager::Instance()->GetPage<RegistrationPage>(); }
  // Step 1 typed; true once the server has said whether the name is free.
  void StepOne(const std::string& name, const std::string& password) {
    for (const auto& [field, text] : {std::pair{"RegUserName", name}, {"RegPassword", password}, {"RegConfirm", password}})
      driver.Type(field, text);
    driver.Frames(2);
    RunUntil([&] { return Page()->__nextButton->Interactable() || driver.IsShown(Localize(RegistrationPage::kUsernameTaken)); });
  }
  void StepTwo(const char* country, const char* number, const char* gender) {
    driver.Press("CountryList");
    driver.Press(country);
    driver.Type("Mobile", number);
    driver.Press(gender);
    driver.Press("SendRegistration");
  }
  void Register(const std::string& name, const std::string& password) {
    driver.Press("Register");
    StepOne(name, password);
    ASSERT_TRUE(driver.Press("Next"));
    ASSERT_EQ(Page()->CurrentPage(), 1) << driver.Screen();
    StepTwo("Kenya", "712345678", "Female");
  }
};

TEST_F(RealBackend, ANewPlayerRegistersThenLogsInOntoTheMainMenu) {
  Register("amina", "secret-77");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Registration Successfull"); })) << driver.Screen();
  driver.Press("Ok");
  ASSERT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::LoginMenu);

  PlayerSettings::SetLoginCount(3);  // not this phone's first log-in: no tutorial
  driver.Type("UserName", "amina");
  driver.Type("Password", "secret-77");
  driver.Press("Log in");
  ASSERT_TRUE(RunUntil([&] {
    return loop.runtime.ActiveScene().Name() == "MainMenu" && UI_Manager::Instance() &&
           UI_Manager::Instance()->OpenPage == Page_ID::MainMenu;
  })) << driver.Screen();
  EXPECT_EQ(driver.Read("UserName"), "amina");
  EXPECT_EQ(driver.Read("Country"), "Kenya");
}

TEST_F(RealBackend, TheFormAndTheServerAgreeOnTakenNamesAndShortPasswords) {
  Register("amina", "secret-77");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Registration Successfull"); })) << driver.Screen();
  driver.Press("Ok");

  driver.Press("Register");
  StepOne("amina", "secret-77");
  EXPECT_TRUE(driver.IsShown(Localize(RegistrationPage::kUsernameTaken))) << driver.Screen();
  driver.Press("Next");
  EXPECT_EQ(Page()->CurrentPage(), 0) << "a taken name keeps Next locked";

  // The form asks for the server's own minimum, with the server's words.
  driver.Press("RegBack");
  driver.Press("Register");
  StepOne("baraka", "abcde");
  driver.Press("Next");
  EXPECT_EQ(Page()->CurrentPage(), 0);
  EXPECT_EQ(SSTools::LastToastText(), "The password must have at least 6 characters");
  driver.Press("RegBack");
  Register("baraka", "abcdef");  // six: the least the server takes
  EXPECT_TRUE(RunUntil([&] { return driver.IsShown("Registration Successfull"); })) << driver.Screen();
}

}  // namespace
