#include "servers/game/money_rules.h"

#include <chrono>
#include <cmath>

namespace game {

namespace {
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}
}  // namespace

std::optional<std::int64_t> WholeUnits(std::string_view text) {
  if (!AllDigits(text) || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::int64_t v = 0;
  for (char ch : text) v = v * 10 + (ch - '0');
  return v;
}

std::optional<std::int64_t> ParseRate(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!AllDigits(whole) || whole.size() > 5) return std::nullopt;  // keeps amount x rate inside 64 bits
  if (point != std::string_view::npos && (!AllDigits(fraction) || fraction.size() > 4)) return std::nullopt;
  std::int64_t v = 0;
  for (char ch : whole) v = v * 10 + (ch - '0');
  std::int64_t f = 0;
  for (std::size_t i = 0; i < 4; ++i) f = f * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  const std::int64_t rate = v * kRateScale + f;
  if (rate <= 0) return std::nullopt;
  return rate;
}

std::optional<std::int64_t> Hundredths(double value) {
  if (!std::isfinite(value) || value <= 0 || value > 1e7) return std::nullopt;
  const double scaled = value * 100;
  const double rounded = std::round(scaled);
  if (std::fabs(scaled - rounded) > 1e-6) return std::nullopt;
  return static_cast<std::int64_t>(rounded);
}

std::int64_t ChargeOf(std::int64_t amount, std::int64_t basisPoints) { return (amount * basisPoints + 9'999) / 10'000; }

std::int64_t ScaleDown(std::int64_t a, std::int64_t rate) { return a * rate / kRateScale; }
std::int64_t ScaleUp(std::int64_t a, std::int64_t rate) { return (a * rate + kRateScale - 1) / kRateScale; }

bool IsPhoneNumber(std::string_view text) {
  return text.size() >= 9 && text.size() <= 16 && text[0] == '+' && AllDigits(text.substr(1));
}

std::optional<std::string> CardDigits(std::string_view text) {
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ' && digits.size() % 4 == 0 && !digits.empty() && i + 1 < text.size() && text[i + 1] != ' ') continue;
    if (ch < '0' || ch > '9') return std::nullopt;
    digits.push_back(ch);
  }
  if (digits.size() != 16) return std::nullopt;
  return digits;
}

bool LuhnValid(std::string_view digits) {
  if (!AllDigits(digits)) return false;
  int sum = 0;
  bool twice = false;
  for (std::size_t i = digits.size(); i-- > 0;) {
    int d = digits[i] - '0';
    if (twice && (d *= 2) > 9) d -= 9;
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

bool ExpiryValid(std::string_view month, std::string_view year, std::int64_t nowUnix) {
  if (month.size() != 2 || year.size() != 2 || !AllDigits(month) || !AllDigits(year)) return false;
  const int m = (month[0] - '0') * 10 + (month[1] - '0');
  const int y = 2000 + (year[0] - '0') * 10 + (year[1] - '0');
  if (m < 1 || m > 12) return false;
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{nowUnix}})};
  const int ty = static_cast<int>(today.year());
  const int tm = static_cast<int>(static_cast<unsigned>(today.month()));
  return y > ty || (y == ty && m >= tm);
}

bool CvcValid(std::string_view cvc) { return (cvc.size() == 3 || cvc.size() == 4) && AllDigits(cvc); }

}  // namespace game
