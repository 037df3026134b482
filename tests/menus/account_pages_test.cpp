// Registration, log-in and account recovery as a new player meets them: typed into
// the pages through the UI driver, sent to the game server on loopback.

#include <gtest/gtest.h>

#include "client/menu_pages/registration_page.h"
#include "client/menus/back_state_button.h"
#include "client/services/localized_text.h"
#include "tests/menus/backend_fixture.h"
#include "tests/menus/page_shots.h"

namespace {

// Each test starts on the log-in page, with scripted answers for three names: ann is free, bob is
// taken and bob-b is refused. Names and passwords go in through StepOne. Next stays locked until
// the name check is answered, so a test that means to reach the second step waits on NameFree
// before pressing it. A test that needs another answer sets its own route over the one from SetUp.
class AccountPages : public BackendMenuTest {
 protected:
  // The base class goes first, then the routes, and only then is the scene opened, so every answer
  // is in place before a page can ask for it. The last assertion is fatal: if the log-in page is
  // not open, gtest does not run the test body.
  void SetUp() override {
    BackendMenuTest::SetUp();
    server.Route("GET", "/auth/checkUsernameAvailability/ann",
                 fakes::ScriptedReply::Json(R"({"status":true,"message":"available","data":{"status":true}})"));
    // The game server's own refusals: a name held by another player, and a name too long to keep.
    server.Route("GET", "/auth/checkUsernameAvailability/bob",
                 fakes::ScriptedReply::Json(R"({"status":false,"message":"User name is taken"})", 409));
    // Like bob's, this body carries status false; only the HTTP code and the message differ. The
    // tests expect the page's own "taken" text for bob's 409 and the server's message, word for
    // word, for this 400.
    server.Route("GET", "/auth/checkUsernameAvailability/bob-b",
                 fakes::ScriptedReply::Json(R"({"status":false,"message":"userName has a character that is not allowed"})", 400));
    server.Route("POST", "/auth/registerWithTavrim",
                 fakes::ScriptedReply::Json(R"({"status":true,"message":"Welcome ann"})"));
    Open("Splash", 5);
    ASSERT_EQ(OpenPage(), Page_ID::LoginMenu);
  }
  // Looked up again at each call rather than kept. The callers use the result without a null
  // check, so the UI manager must already hold the registration page.
  RegistrationPage* Page() { return UI_Manager::Instance()->GetPage<RegistrationPage>(); }
  // Only fills the three fields and presses nothing, so a test can look at the notices, wait for
  // the name check or try a locked Next in between.
  void StepOne(const char* user, const char* password, const char* confirm) {
    Retype("RegUserName", user);
    Retype("RegPassword", password);
    Retype("RegConfirm", confirm);
  }
  // The name check's answer has come back: Next is unlocked (under load it can take more than a few frames).
  bool NameFree() {
    // Page() is asked again on every try, and the button pointer is tested before Interactable()
    // is called on it. The result is false if the button never unlocks, so callers can assert on
    // it.
    return RunUntil([&] { return Page()->__nextButton && Page()->__nextButton->Interactable(); });
  }
  // Opens the list, then presses the option by its label. A failed ASSERT here returns from this
  // helper only: the test is marked failed, but its next steps still run.
  void Choose(const char* dropdown, const char* option) {
    ASSERT_TRUE(driver.Press(dropdown));
    ASSERT_TRUE(driver.Press(option)) << driver.Screen();
  }
};

TEST_F(AccountPages, ANewPlayerRegistersInTwoStepsAndIsSentBackToLogIn) {
  ASSERT_TRUE(driver.Press("Register"));
  ASSERT_EQ(OpenPage(), Page_ID::RegistrationMenu);
  EXPECT_TRUE(driver.IsShown("Create your account"));
  StepOne("ann", "pw-1234", "pw-1234");
  ASSERT_TRUE(NameFree());
  ASSERT_TRUE(driver.Press("Next"));
  ASSERT_EQ(Page()->CurrentPage(), 1) << driver.Screen();
  // The step changes within the same page, so the fields of the first step have to be hidden.
  EXPECT_FALSE(driver.IsShown("RegUserName"));

  Choose("CountryList", "Rwanda");
  // The test never touches the prefix list itself. Choosing Rwanda sets it to +250, and with the
  // number 781234567 the form must carry +250781234567, with no space or zero in between.
  EXPECT_TRUE(driver.Read("PrefixList").starts_with("+250")) << "the prefix follows the country";
  Retype("Mobile", "781234567");
  ASSERT_TRUE(driver.Press("Female"));
  ASSERT_TRUE(driver.Press("SendRegistration"));
  ASSERT_TRUE(Answered("/auth/registerWithTavrim"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Registration Successfull"); })) << driver.Screen();

  const auto sent = server.RequestsTo("/auth/registerWithTavrim");
  // One press of the button makes exactly one request.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].FormValue("userName"), "ann");
  EXPECT_EQ(sent[0].FormValue("whatsapp"), "+250781234567") << "the prefix directly before the number";
  EXPECT_EQ(sent[0].FormValue("countryOfRecidence"), "Rwanda");
  EXPECT_EQ(sent[0].FormValue("gender"), "Female");
  driver.Press("Ok");
  EXPECT_EQ(OpenPage(), Page_ID::LoginMenu);
}

TEST_F(AccountPages, TheFirstStepRefusesWhatCannotMakeAnAccount) {
  ASSERT_TRUE(driver.Press("Register"));
  struct Case {
    const char* user;
    const char* password;
    const char* confirm;
    const char* toast;
  };
  // Each row breaks a rule and names the toast expected for it. With both passwords empty, the
  // toast is about the password, so that field is checked before the confirmation. An empty
  // confirmation gets its own toast and not the mismatch one. The mismatch row must stay last,
  // because the checks after the loop use the pw-1234 and pw-9999 it leaves in the fields.
  const Case cases[] = {
      {"", "pw-1234", "pw-1234", "Widget.Message.Error.FillUserNameField"},
      {"ann", "", "", "Widget.Message.Error.FillThePasswordField"},
      {"ann", "abcde", "abcde", "Widget.Message.PasswordTooShort"},  // shorter than the server's six
      {"ann", "pw-1234", "", "Widget.Message.Error.FillTheConfirmPasswordField"},
      {"ann", "pw-1234", "pw-9999", "Widget.Message.Error.PasswordNotMatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    StepOne(c.user, c.password, c.confirm);
    // The row with no name would wait in vain, as it never asks about ann. The server keeps its
    // list of requests through the loop, so only the first ann row really has to wait.
    if (*c.user) RunUntil([&] { return !server.RequestsTo("/auth/checkUsernameAvailability/ann").empty(); });
    driver.Frames(3);
    Page()->HandleNextButton();  // the button itself stays locked until the name is free
    driver.Frames();
    EXPECT_EQ(Page()->CurrentPage(), 0);
    EXPECT_EQ(SSTools::LastToastText(), Localize(c.toast));
  }
  // Mismatched passwords switch live matching on: each keystroke updates the error.
  EXPECT_TRUE(Page()->LivePasswordMatching());
  EXPECT_TRUE(driver.IsShown("PasswordError"));
  // Only the confirmation is typed again. It now equals the pw-1234 still in the password field,
  // and the error goes without Next being pressed.
  Retype("RegConfirm", "pw-1234");
  EXPECT_FALSE(driver.IsShown("PasswordError"));
}

TEST_F(AccountPages, ATakenUserNameKeepsNextLocked) {
  ASSERT_TRUE(driver.Press("Register"));
  StepOne("bob", "pw-1234", "pw-1234");
  // Waiting for the notice makes sure the server's refusal has arrived, so Next is locked below
  // because of the answer and not because the check is still under way.
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown(Localize(RegistrationPage::kUsernameTaken)); })) << driver.Screen();
  driver.Press("Next");
  EXPECT_EQ(Page()->CurrentPage(), 0) << "a locked Next does nothing";
  Retype("RegUserName", "ann");
  ASSERT_TRUE(RunUntil([&] { return !driver.IsShown(Localize(RegistrationPage::kUsernameTaken)); }));
  // Next unlocks when the server has said the new name is free, not as the old mark goes.
  ASSERT_TRUE(NameFree());
  driver.Press("Next");
  EXPECT_EQ(Page()->CurrentPage(), 1);
}

// The name field says why a name cannot be had: too long as it is typed (the server
// keeps at most 32 bytes), taken only when the server says so, else the server's reason.
TEST_F(AccountPages, TheNameFieldSaysTheRealReason) {
  ASSERT_TRUE(driver.Press("Register"));
  struct Case {
    std::string name;
    std::string shown;
  };
  // 33 letters is one byte over the limit of 32, and 90 is far over it. SetUp has no answer for
  // either name, as the length notice does not depend on one.
  for (const Case& c : {Case{std::string(33, 'a'), Localize(RegistrationPage::kUsernameTooLong)},
                        Case{std::string(90, 'z'), Localize(RegistrationPage::kUsernameTooLong)},
                        Case{"bob", Localize(RegistrationPage::kUsernameTaken)},
                        Case{"bob-b", "userName has a character that is not allowed"}}) {
    SCOPED_TRACE(c.name);
    StepOne(c.name.c_str(), "pw-1234", "pw-1234");
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown(c.shown); })) << driver.Screen();
    // For bob-b neither fixed text is the expected one, so both must be absent. For the other
    // names only the one that does not apply is checked.
    for (const std::string& other : {std::string(Localize(RegistrationPage::kUsernameTooLong)), std::string(Localize(RegistrationPage::kUsernameTaken))})
      if (other != c.shown) {
        EXPECT_FALSE(driver.IsShown(other));
      }
    driver.Press("Next");
    EXPECT_EQ(Page()->CurrentPage(), 0) << "a locked Next does nothing";
  }
  // 32 bytes is a name the server keeps: the notice goes.
  StepOne(std::string(32, 'a').c_str(), "pw-1234", "pw-1234");
  EXPECT_FALSE(driver.IsShown(Localize(RegistrationPage::kUsernameTooLong)));
}

// With neither country nor number given, the pop-up asks for the country, so that check comes
// before the one on the number. Each refusal is closed with Ok before the next try.
TEST_F(AccountPages, TheSecondStepChecksCountryAndMobileBeforeSending) {
  ASSERT_TRUE(driver.Press("Register"));
  StepOne("ann", "pw-1234", "pw-1234");
  ASSERT_TRUE(NameFree());
  ASSERT_TRUE(driver.Press("Next"));
  driver.Press("Male");

  ASSERT_TRUE(driver.Press("SendRegistration"));
  EXPECT_TRUE(driver.IsShown("Please select a country"));
  driver.Press("Ok");

  Choose("CountryList", "Kenya");
  // The leading zero is refused because the prefix is joined directly to the number: it would give
  // +2540712345678. The error stands under the field before anything is sent, and sending repeats
  // it in a pop-up.
  Retype("Mobile", "0712345678");
  EXPECT_EQ(driver.Read("MobileError"), "number only, without 0 at the begining");
  driver.Press("SendRegistration");
  EXPECT_TRUE(driver.IsShown("number only, without 0 at the begining"));
  driver.Press("Ok");
  // Five digits are too few; the nine of 712345678 are accepted further down.
  Retype("Mobile", "71234");
  EXPECT_EQ(driver.Read("MobileError"), "please complete the phone number");
  driver.Press("SendRegistration");
  driver.Press("Ok");
  // A few frames give a request sent by mistake time to reach the server, so the empty list below
  // means something.
  driver.Frames(3);
  EXPECT_TRUE(server.RequestsTo("/auth/registerWithTavrim").empty()) << "nothing sent for a bad number";

  Retype("Mobile", "712345678");
  driver.Press("SendRegistration");
  ASSERT_TRUE(Answered("/auth/registerWithTavrim"));
  EXPECT_EQ(server.RequestsTo("/auth/registerWithTavrim")[0].FormValue("whatsapp"), "+254712345678");
}

TEST_F(AccountPages, ARefusedRegistrationSaysSoAndLeadsBackToLogIn) {
  // Takes the place of the accepting answer from SetUp. Neither answer names an HTTP code, so the
  // page can tell them apart only by the status in the body.
  server.Route("POST", "/auth/registerWithTavrim",
               fakes::ScriptedReply::Json(R"({"status":false,"message":"User already exists"})"));
  ASSERT_TRUE(driver.Press("Register"));
  StepOne("ann", "pw-1234", "pw-1234");
  ASSERT_TRUE(NameFree());
  driver.Press("Next");
  Choose("CountryList", "Ghana");
  driver.Press("Male");
  Retype("Mobile", "241234567");
  driver.Press("SendRegistration");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Registration Failed"); })) << driver.Screen();
  EXPECT_TRUE(driver.IsShown("User already exists"));
  EXPECT_FALSE(Loading());
  driver.Press("Ok");  // the same Ok as every other pop-up
  EXPECT_EQ(OpenPage(), Page_ID::LoginMenu);
}

// The same RegBack button first returns from the second step to the first, and only from there
// leaves the page.
TEST_F(AccountPages, BackLeavesStepByStepThenToLogIn) {
  ASSERT_TRUE(driver.Press("Register"));
  StepOne("ann", "pw-1234", "pw-1234");
  ASSERT_TRUE(NameFree());
  driver.Press("Next");
  ASSERT_EQ(Page()->CurrentPage(), 1);
  driver.Press("RegBack");
  EXPECT_EQ(Page()->CurrentPage(), 0);
  EXPECT_TRUE(driver.IsShown("RegUserName"));
  driver.Press("RegBack");
  EXPECT_EQ(OpenPage(), Page_ID::LoginMenu);
}

TEST_F(AccountPages, AForgottenPasswordIsChangedWithTheCodeSentToTheRegisteredNumber) {
  server.Route("POST", "/auth/forgotpassword", fakes::ScriptedReply::Json(R"({"status":true,"message":"A code is on its way"})"));
  server.Route("POST", "/auth/resetPassword",
               fakes::ScriptedReply::Json(R"({"status":false,"message":"The code is wrong or has expired; ask for a new one"})"));
  ASSERT_TRUE(driver.Press("Forgot password?"));
  ASSERT_EQ(OpenPage(), Page_ID::ForgotPasswordMenu);
  EXPECT_TRUE(driver.IsShown("ForgotUserName"));
  EXPECT_FALSE(driver.IsShown("ResetCode"));
  // Submitting empty fields is answered by the page itself, and no request goes out.
  driver.Press("ForgotSubmit");
  EXPECT_EQ(driver.Read("ForgotError"), "Enter your user name and mobile number");
  EXPECT_TRUE(server.RequestsTo("/auth/forgotpassword").empty());
  Retype("ForgotUserName", "ann");
  // Here the number is typed with its country prefix, as this page gets no country from the test.
  Retype("ForgotMobile", "+254712345678");
  driver.Press("ForgotSubmit");
  ASSERT_TRUE(Answered("/auth/forgotpassword"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("A code is on its way"); })) << driver.Screen();
  EXPECT_EQ(server.RequestsTo("/auth/forgotpassword")[0].FormValue("userName"), "ann");
  EXPECT_EQ(server.RequestsTo("/auth/forgotpassword")[0].FormValue("mobile"), "+254712345678");
  driver.Press("Ok");
  // The code step: the code and the new password twice, checked before they are sent.
  EXPECT_TRUE(driver.IsShown("ResetCode"));
  EXPECT_FALSE(driver.IsShown("ForgotUserName"));
  struct Case {
    const char* code;
    const char* password;
    const char* confirm;
    const char* error;
  } local[] = {{"", "fresh-pass", "fresh-pass", "Enter the code sent to your mobile number"},
               {"123456", "short", "short", "The password must have at least 6 characters"},
               {"123456", "fresh-pass", "other-pass", "Your Password does not match!"}};
  for (const Case& c : local) {
    SCOPED_TRACE(c.error);
    Retype("ResetCode", c.code);
    Retype("NewPassword", c.password);
    Retype("ConfirmNewPassword", c.confirm);
    driver.Press("ForgotSubmit");
    EXPECT_EQ(driver.Read("ForgotError"), c.error);
  }
  EXPECT_TRUE(server.RequestsTo("/auth/resetPassword").empty());
  Retype("ResetCode", "123456");
  Retype("NewPassword", "fresh-pass");
  Retype("ConfirmNewPassword", "fresh-pass");
  driver.Press("ForgotSubmit");
  ASSERT_TRUE(Answered("/auth/resetPassword"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("ForgotError"); })) << driver.Screen();
  EXPECT_EQ(driver.Read("ForgotError"), "The code is wrong or has expired; ask for a new one");
  EXPECT_TRUE(driver.IsShown("ResetCode")) << "a wrong code: the player types it again";
  // The user name comes from the first step, whose field is hidden by now, so the page has to keep
  // it until the code is sent.
  const auto sent = server.RequestsTo("/auth/resetPassword")[0];
  EXPECT_EQ(sent.FormValue("userName"), "ann");
  EXPECT_EQ(sent.FormValue("code"), "123456");
  EXPECT_EQ(sent.FormValue("password"), "fresh-pass");
  server.Route("POST", "/auth/resetPassword",
               fakes::ScriptedReply::Json(R"({"status":true,"message":"Your password is changed; log in with it"})"));
  // Only the code is typed again. The new password and its confirmation must still be in their
  // fields after the refusal, or the second try would stop at the page's own checks.
  Retype("ResetCode", "654321");
  driver.Press("ForgotSubmit");
  // The refused try is still in the server's list, so the wait is for the second request.
  ASSERT_TRUE(Answered("/auth/resetPassword", 2));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Your password is changed; log in with it"); })) << driver.Screen();
  // No Ok is pressed here: success alone leads back to the log-in page.
  EXPECT_EQ(OpenPage(), Page_ID::LoginMenu);
  EXPECT_FALSE(Loading());
}

TEST_F(AccountPages, BackFromTheCodeStepReturnsToTheNameAndNumber) {
  server.Route("POST", "/auth/forgotpassword", fakes::ScriptedReply::Json(R"({"status":true,"message":"A code is on its way"})"));
  driver.Press("Forgot password?");
  Retype("ForgotUserName", "ann");
  Retype("ForgotMobile", "+254712345678");
  driver.Press("ForgotSubmit");
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("A code is on its way"); })) << driver.Screen();
  driver.Press("Ok");
  ASSERT_TRUE(driver.IsShown("ResetCode"));
  // The back key does the same as a back button inside the page: from the code step it returns to
  // the name and number, and the page stays open. ForgotBack then leaves from that first step.
  BackStateButton::BackKey();
  EXPECT_TRUE(driver.IsShown("ForgotUserName"));
  EXPECT_EQ(OpenPage(), Page_ID::ForgotPasswordMenu);
  driver.Press("ForgotBack");
  EXPECT_EQ(OpenPage(), Page_ID::LoginMenu);
}

TEST_F(AccountPages, AForgottenUserNameIsAskedForByTheRegisteredNumber) {
  struct Case {
    int status;
    const char* body;
    const char* shown;  // the answer's message, or the refusal under the field
  } cases[] = {{200, R"({"status":true,"message":"If an account has this number, its user name is on its way to it"})",
                "If an account has this number, its user name is on its way to it"},
               {429, R"({"status":false,"message":"Too many recovery requests; try again later"})", "ForgotError"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    server.Route("POST", "/auth/getUsername", fakes::ScriptedReply::Json(c.body, c.status));
    driver.Press("Forgot user name?");
    ASSERT_EQ(OpenPage(), Page_ID::ForgotPasswordMenu);
    EXPECT_FALSE(driver.IsShown("ForgotUserName")) << "the number alone";
    // The list keeps the requests of earlier rows, so the wait is for one more than before: the
    // first in the first row, the second in the next. For the same reason the number is read from
    // back().
    const std::size_t before = server.RequestsTo("/auth/getUsername").size();
    Retype("ForgotMobile", "+254712345678");
    driver.Press("ForgotSubmit");
    ASSERT_TRUE(Answered("/auth/getUsername", before + 1));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown(c.shown); })) << driver.Screen();
    EXPECT_EQ(server.RequestsTo("/auth/getUsername").back().FormValue("mobile"), "+254712345678");
    EXPECT_FALSE(Loading());
    // Only an answer shown as a pop-up has an Ok to press; the refusal stands under the field.
    // Either way the page stays open, and ForgotBack is what leaves it.
    if (driver.IsShown("Ok")) driver.Press("Ok");
    driver.Press("ForgotBack");
    EXPECT_EQ(OpenPage(), Page_ID::LoginMenu);
  }
}

TEST_F(AccountPages, TheAccountPagesFitAPhoneScreen) {
  PageShots shots(loop.runtime);
  shots.Check("login", [&] { driver.Frames(); });
  driver.Press("Register");
  shots.Check("registration_step1", [&] { driver.Frames(); });
  StepOne("ann", "pw-1234", "pw-1234");
  ASSERT_TRUE(NameFree());
  driver.Press("Next");
  shots.Check("registration_step2", [&] { driver.Frames(); });
  // The first press returns to step one and the second to the log-in page, where the link to
  // password recovery is.
  driver.Press("RegBack");
  driver.Press("RegBack");
  driver.Press("Forgot password?");
  shots.Check("forgot_password", [&] { driver.Frames(); });
}

}  // namespace
