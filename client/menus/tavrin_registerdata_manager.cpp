/*
 * Turns the account forms' text into verdicts by cutting it into views and testing characters,
 * with no state kept between calls. ValidateEmail splits at the "@" and gives the left side to
 * LocalPartValid and the right side to HostValid, which both cut at dots with Split. TryRegister
 * runs these checks beside the mobile and password checks and reports the first failure in table
 * order. The views point into the caller's text, so that text must outlive them.
 */
#include "client/menus/tavrin_registerdata_manager.h"

#include <vector>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWord(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsWordOrDash(char c) { return IsWord(c) || c == '-'; }

// Keeps empty pieces: "a..b" gives "a", "" and "b", and an empty text gives one empty piece. The
// callers rely on this to refuse doubled, leading and trailing dots. The loop runs one step past
// the last character to push the final piece.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == sep) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

bool AllOf(std::string_view s, bool (*pred)(char)) {
  for (char c : s)
    if (!pred(c)) return false;
  return true;
}

bool LocalPartValid(std::string_view local) {
  const auto parts = Split(local, '.');
  for (auto p : parts)
    if (p.empty() || !AllOf(p, IsWordOrDash)) return false;
  if (parts.size() > 1) return true;
  // The loop above has already refused an empty local part, so reading local[0] is in range here.
  return local.size() >= 2 || IsLetter(local[0]);
}

// One number of a dotted address: one or two digits, three digits starting with 0
// or 1, or 200..255.
bool OctetValid(std::string_view part) {
  if (part.empty() || part.size() > 3 || !AllOf(part, IsDigit)) return false;
  if (part.size() < 3) return true;
  if (part[0] == '0' || part[0] == '1') return true;
  // Three digits starting with 2: "249" passes on its second digit, "255" on its third, and "256"
  // fails there.
  return part[0] == '2' && (part[1] < '5' || (part[1] == '5' && part[2] <= '5'));
}

bool HostValid(std::string_view host) {
  const auto parts = Split(host, '.');
  // Four pieces that are not an address may still be a name such as "aa.bb.cc.com", so a failed
  // address falls through to the label rules.
  if (parts.size() == 4) {
    bool address = true;
    for (auto p : parts) address = address && OctetValid(p);
    if (address) return true;
  }
  if (parts.size() < 2) return false;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto label = parts[i];
    // The length test comes first, so label[0] exists when it is read.
    if (label.size() < 2 || !IsLetter(label[0]) || !AllOf(label.substr(1), IsWordOrDash)) return false;
  }
  auto top = parts.back();
  return top.size() >= 2 && top.size() <= 4 && AllOf(top, IsLetter);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool TavrinRegisterdataManager::ValidateEmail(std::string_view email) {
  const auto at = email.find('@');
  // "ann@" gets past this line; HostValid then refuses it, as an empty host is a single piece.
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  return LocalPartValid(email.substr(0, at)) && HostValid(email.substr(at + 1));
}

bool TavrinRegisterdataManager::IsMobileNumberValid(std::string_view number) {
  number = Trim(number);
  if (number.size() < 12 || number.size() > 16) return false;
  for (char c : number)
    if (c != '+' && !IsDigit(c)) return false;
  return true;
}

TavrinRegisterdataManager::TypingFix TavrinRegisterdataManager::IsMobileNumberValidWhileTyping(
    std::string_view number) {
  if (number.empty()) return {"", false};
  std::string text(number);
  // The plus goes in before the last character is looked at: "x" becomes "+x", then "+" with valid
  // false.
  if (text.front() != '+') text.insert(text.begin(), '+');
  const char last = text.back();
  if (last == '+' || IsDigit(last)) return {text, true};
  text.pop_back();
  return {text, false};
}

std::optional<std::string> TavrinRegisterdataManager::TryRegister(const Form& f) {
  auto blank = [](const std::string& s) { return Trim(s).empty(); };
  const std::string_view password = Trim(f.password);
  const std::string_view confirm = Trim(f.confirmPassword);
  struct Check {
    bool failed;
    const char* key;
  };
  // The whole table is evaluated before the loop reads it, so ValidateEmail also runs on an empty
  // address and must cope with it. Row order decides the message: an empty confirmation also
  // differs from the password, but its own row comes first. The middle name has no row and may
  // stay empty.
  const Check checks[] = {
      {blank(f.firstName), "Widget.Message.EnterFirstName"},
      {blank(f.lastName), "Widget.Message.EnterLastName"},
      {blank(f.userName), "Widget.Message.EnterUserName"},
      {f.gender.empty(), "Widget.Message.SelectGender"},
      {blank(f.dateOfBirth), "Widget.Message.SelectDateofBirth"},
      {password.size() < kMinPasswordLength, "Widget.Message.EnterPassword"},
      {confirm.empty(), "Widget.Message.EnterConfirmPassword"},
      {password != confirm, "Widget.Message.ConfirmPasswordDoesNotMatch"},
      {f.email.empty(), "Widget.Message.EnterEmailId"},
      {!ValidateEmail(f.email), "Widget.Message.EnterAValidEmailId"},
      {f.country.empty(), "Widget.Message.SelectYourCountry"},
      {!IsMobileNumberValid(f.mobile), "Widget.Message.EnterAValidMobileNumber"},
  };
  for (const Check& c : checks)
    if (c.failed) return c.key;
  return std::nullopt;
}
