#pragma once
// The checks of the account forms: the e-mail address, the mobile number (whole and
// while it is typed) and the long registration form's field order. The registration
// page and the forgot-password page use them; the checks are pure so that the pages
// and their tests share one rule set.

#include <optional>
#include <string>
#include <string_view>

class TavrinRegisterdataManager {
 public:
  // A local part of dotted word groups, a single letter, or two or more word
  // characters; "@"; then four dotted numbers of 0..255, or labels of a letter and
  // word characters ending in a label of 2 to 4 letters. Checked by a scanner that
  // reads each character a bounded number of times, so no input can make it slow.
  static bool ValidateEmail(std::string_view email);

  // 12 to 16 characters, each "+" or a digit, once blanks at the ends are trimmed.
  static bool IsMobileNumberValid(std::string_view number);

  // What typing leaves in the field: a "+" put in front when missing, and a last
  // character that is neither "+" nor a digit taken off again.
  struct TypingFix {
    std::string text;
    bool valid = false;
  };
  static TypingFix IsMobileNumberValidWhileTyping(std::string_view number);

  // The long registration form's values, checked in the form's order.
  struct Form {
    std::string firstName, middleName, lastName, userName, gender, dateOfBirth;
    std::string password, confirmPassword, email, country, mobile;
  };
  // The game server refuses shorter passwords: the form asks for what it accepts.
  static constexpr std::size_t kMinPasswordLength = 6;
  // The message key of the first failing check, or nothing when all pass.
  static std::optional<std::string> TryRegister(const Form& form);
};
