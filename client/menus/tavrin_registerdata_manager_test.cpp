// The account forms' checks: e-mail addresses, mobile numbers whole and while typed,
// and the order of the long registration form's checks.

#include "client/menus/tavrin_registerdata_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using M = TavrinRegisterdataManager;

// Accepted and refused addresses stand close together, so a changed rule shows up as one named
// row: "a@" passes and "1@" fails, because a single character must be a letter.
TEST(ValidateEmail, AcceptsAndRefusesAsTheFormsExpect) {
  struct Case {
    const char* email;
    bool valid;
  };
  // The address rows reach the different branches of the octet check: 099 and 199 pass on their
  // first digit, 200 and 249 on their second, 255 on its third. "1.2.3" has three pieces, so it is
  // judged as a name and fails on the one-character label "1".
  const Case cases[] = {
      {"ann@example.com", true},
      {"ann.lee@mail.example.org", true},
      {"a@example.com", true},            // one letter
      {"ab@example.info", true},          // two word characters
      {"first.last-x@ex-ample.co", true},
      {"ann@192.168.0.1", true},           // a dotted address
      {"ann@255.255.255.255", true},
      {"ann@099.199.200.249", true},
      {"ann@256.1.1.1", false},            // above 255
      {"ann@1.2.3", false},
      {"1@example.com", false},            // one character that is not a letter
      {"ann@example", false},              // no dot in the host
      {"ann@e.com", false},                // a host label is two characters at least
      {"ann@example.toolong", false},      // the last label is 2 to 4 letters
      {"ann@example.c0m", false},
      {"ann..lee@example.com", false},
      {".ann@example.com", false},
      {"ann.@example.com", false},
      {"ann@@example.com", false},
      {"ann@exa@mple.com", false},
      {"@example.com", false},
      {"ann@", false},
      {"", false},
      {"ann lee@example.com", false},
  };
  // The address is printed on failure because the loop shares one source line among the rows.
  for (const Case& c : cases) EXPECT_EQ(M::ValidateEmail(c.email), c.valid) << c.email;
}

TEST(ValidateEmail, LongHostileTextIsAnsweredAtOnce) {
  // Nested repetition in a backtracking matcher blows up on these; a scanner does not.
  std::string local(20000, 'a');
  std::string host;
  // Five thousand valid labels put the deciding label at the very end: "x" is too short and fails
  // after the rest has been scanned, while "com" passes.
  for (int i = 0; i < 5000; ++i) host += "ab.";
  EXPECT_FALSE(M::ValidateEmail(local + "@" + host + "x"));
  EXPECT_TRUE(M::ValidateEmail(local + "@" + host + "com"));
}

TEST(MobileNumber, WholeNumberIsTwelveToSixteenPlusOrDigits) {
  struct Case {
    const char* number;
    bool valid;
  };
  // The length counts the plus, so twelve means "+" and eleven digits. The padded row would fail
  // without trimming, since a blank is neither a plus nor a digit.
  const Case cases[] = {
      {"+25471234567", true},       // "+" and eleven digits
      {"  +25471234567 ", true},    // trimmed
      {"+2547123456789012", false}, // seventeen
      {"+254712345678901", true},   // sixteen
      {"+2547123456", false},       // eleven
      {"+254 71234567", false},     // a blank inside
      {"+25471234a67", false},
      {"", false},
  };
  // The quotes make leading and trailing blanks visible in a failure message.
  for (const Case& c : cases) EXPECT_EQ(M::IsMobileNumberValid(c.number), c.valid) << '"' << c.number << '"';
}

TEST(MobileNumber, TypingPutsAPlusInFrontAndDropsALastNonDigit) {
  struct Case {
    const char* typed;
    const char* shown;
    bool valid;
  };
  // A lone "+" is valid because more digits may follow. Empty input stays empty instead of turning
  // into "+", so a cleared field remains clear.
  const Case cases[] = {
      {"2", "+2", true},
      {"+2547", "+2547", true},
      {"+2547x", "+2547", false},
      {"+", "+", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    const auto fix = M::IsMobileNumberValidWhileTyping(c.typed);
    EXPECT_EQ(fix.text, c.shown) << c.typed;
    EXPECT_EQ(fix.valid, c.valid) << c.typed;
  }
}

TEST(RegistrationForm, ReportsTheFirstFailingCheckInOrder) {
  // The baseline sits on the edges: an empty middle name is allowed, and "pass-1" has exactly the
  // six characters the minimum asks for.
  const M::Form good{"Ann", "", "Lee", "ann", "Female", "2000-01-01", "pass-1", "pass-1", "ann@example.com",
                     "Kenya", "+254712345678"};
  EXPECT_EQ(M::TryRegister(good), std::nullopt);
  struct Case {
    // Lambdas that capture nothing convert to this plain function pointer, which keeps the table
    // simple.
    void (*change)(M::Form&);
    const char* key;
  };
  // Several rows break two checks at once to pin the order. Clearing both last name and user name
  // must report the last name, and an empty e-mail must report the missing address before the
  // invalid one. "abcde" goes into both password fields, so its length is the sole failure.
  const Case cases[] = {
      {[](M::Form& f) { f.firstName = " "; }, "Widget.Message.EnterFirstName"},
      {[](M::Form& f) { f.lastName.clear(); f.userName.clear(); }, "Widget.Message.EnterLastName"},
      {[](M::Form& f) { f.userName.clear(); }, "Widget.Message.EnterUserName"},
      {[](M::Form& f) { f.gender.clear(); }, "Widget.Message.SelectGender"},
      {[](M::Form& f) { f.dateOfBirth.clear(); }, "Widget.Message.SelectDateofBirth"},
      {[](M::Form& f) { f.password = f.confirmPassword = "abcde"; }, "Widget.Message.EnterPassword"},
      {[](M::Form& f) { f.confirmPassword.clear(); }, "Widget.Message.EnterConfirmPassword"},
      {[](M::Form& f) { f.confirmPassword = "pass2"; }, "Widget.Message.ConfirmPasswordDoesNotMatch"},
      {[](M::Form& f) { f.email.clear(); }, "Widget.Message.EnterEmailId"},
      {[](M::Form& f) { f.email = "ann@host"; }, "Widget.Message.EnterAValidEmailId"},
      {[](M::Form& f) { f.country.clear(); }, "Widget.Message.SelectYourCountry"},
      {[](M::Form& f) { f.mobile = "0712"; }, "Widget.Message.EnterAValidMobileNumber"},
  };
  for (const Case& c : cases) {
    // A fresh copy per row keeps one row's damage out of the next.
    M::Form f = good;
    c.change(f);
    EXPECT_EQ(M::TryRegister(f), std::optional<std::string>(c.key)) << c.key;
  }
}

}  // namespace
