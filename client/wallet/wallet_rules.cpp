/*
 * Turns typed text, rates, balances and status words into checked integers and display text for
 * the wallet. The functions keep no state between calls; AllDigits underlies the number, phone and
 * card checks. Mind the polarity: the Check functions answer true when the text is wrong, while
 * the Valid ones answer true when it is right. A rate goes through ParseRate before CoinsForCash
 * or CashForCoins, and MinorText prints the hundredths these return.
 */
#include "client/wallet/wallet_rules.h"

#include <cctype>
#include <cmath>

namespace wallet {

namespace {
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}
}  // namespace

std::optional<std::int32_t> ParseWhole(std::string_view text) {
  const bool negative = !text.empty() && (text[0] == '-' || text[0] == '+');
  const std::string_view digits = negative ? text.substr(1) : text;
  // The digit limit, which counts leading zeros too, keeps the 64-bit sum below from overflowing.
  // An empty text or a lone sign ends here, so text[0] can be read afterwards.
  if (!AllDigits(digits) || digits.size() > 10) return std::nullopt;
  std::int64_t v = 0;
  for (char ch : digits) v = v * 10 + (ch - '0');
  if (text[0] == '-') v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

bool CheckAmount(std::string_view text, std::int64_t minimum) {
  const auto v = ParseWhole(text);
  return !v || *v < minimum;
}

// An empty text already fails AllDigits, so text[0] is read only when there is one.
bool CheckPhoneDigits(std::string_view text) { return !AllDigits(text) || text[0] == '0'; }

bool CheckConfirmation(std::string_view confirmation, std::string_view number) {
  return confirmation.empty() || confirmation != number;
}

std::optional<std::int64_t> ParseRate(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!AllDigits(whole) || whole.size() > 5) return std::nullopt;
  // A point needs digits on both sides: "5." and ".5" are both refused.
  if (point != std::string_view::npos && (!AllDigits(fraction) || fraction.size() > 4)) return std::nullopt;
  std::int64_t v = 0;
  for (char ch : whole) v = v * 10 + (ch - '0');
  std::int64_t f = 0;
  // Pads the fraction to four places, so "0.5" gives 5000 and "0.0001" gives 1.
  for (std::size_t i = 0; i < 4; ++i) f = f * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  const std::int64_t rate = v * kRateScale + f;
  if (rate <= 0) return std::nullopt;
  return rate;
}

// Multiplying first keeps the hundredths: 250 at rate 3 is 250,000,000 / 30,000 = 8333. The rate
// divides, so it must not be 0, which ParseRate ensures.
std::int64_t CoinsForCash(std::int64_t cash, std::int64_t rate) { return cash * 100 * kRateScale / rate; }
std::int64_t CashForCoins(std::int64_t coins, std::int64_t rate) { return coins * 100 * rate / kRateScale; }

std::string MinorText(std::int64_t minor) {
  const bool negative = minor < 0;
  const std::int64_t m = negative ? -minor : minor;
  std::string text = (negative ? "-" : "") + std::to_string(m / 100);
  const std::int64_t cents = m % 100;
  // 1205 leaves 5 cents and needs the padding zero, ".05"; 1250 leaves 50 and drops its last zero,
  // ".5".
  if (cents) text += cents % 10 ? "." + std::string(cents < 10 ? "0" : "") + std::to_string(cents) : "." + std::to_string(cents / 10);
  return text;
}

// Rounds because 0.29 * 100 falls just under 29 in a double, and truncation would give 28.
std::int64_t ToMinor(double value) { return std::llround(value * 100); }

// With the lengths adding up exactly, the matching start and end cannot overlap or leave a gap, so
// together they cover the whole registered number.
bool IsRegisteredMobile(std::string_view prefix, std::string_view typed, std::string_view registered) {
  return !registered.empty() && registered.size() == prefix.size() + typed.size() && registered.starts_with(prefix) &&
         registered.ends_with(typed);
}

std::string MobileExtension(const std::vector<CallingCode>& entries, std::string_view currency, std::string current) {
  for (const CallingCode& e : entries)
    if (e.currency == currency) return "+" + e.code;
  return current;
}

bool IsFinalStatus(std::string_view status) { return status == "successful" || status == "failed"; }

std::string ShownStatus(std::string_view status) {
  std::string shown;
  for (char ch : status) shown.push_back(ch == '_' ? ' ' : (ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch));
  return shown;
}

// Requests 0 to 39 wait 1 + 2 + 4 + 37 * 8 = 303 seconds in all.
std::optional<int> PollDelaySeconds(int n) {
  if (n < 0 || n >= kMaxPolls) return std::nullopt;
  return n >= 3 ? 8 : 1 << n;
}

bool LuhnValid(std::string_view digits) {
  if (!AllDigits(digits)) return false;
  int sum = 0;
  bool twice = false;
  for (std::size_t i = digits.size(); i-- > 0;) {
    int d = digits[i] - '0';
    // Subtracting 9 adds the two digits of a doubled value: 5 becomes 10, then 1.
    if (twice && (d *= 2) > 9) d -= 9;
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

bool CardNumberValid(const CardFields& card) {
  std::string digits;
  for (const std::string& g : card.group) {
    if (g.size() != 4 || !AllDigits(g)) return false;
    digits += g;
  }
  const bool valid = LuhnValid(digits);
  Wipe(digits);
  return valid;
}

bool MonthValid(std::string_view month) {
  if (month.size() != 2 || !AllDigits(month)) return false;
  const int m = (month[0] - '0') * 10 + (month[1] - '0');
  return m >= 1 && m <= 12;
}
bool YearValid(std::string_view year) { return year.size() == 2 && AllDigits(year); }
bool CvcValid(std::string_view cvc) { return cvc.size() == 3 && AllDigits(cvc); }

std::string CardNumberText(const CardFields& card) {
  return card.group[0] + " " + card.group[1] + " " + card.group[2] + " " + card.group[3];
}

void Wipe(std::string& text) {
  // Writes through a volatile pointer must be carried out; plain ones just before the text is
  // emptied could be optimized away.
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = '\0';
  text.clear();
  text.shrink_to_fit();
}

void Wipe(CardFields& card) {
  for (std::string& g : card.group) Wipe(g);
  Wipe(card.month);
  Wipe(card.year);
  Wipe(card.cvc);
}

}  // namespace wallet
