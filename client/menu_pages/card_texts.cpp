/*
 * Builds the display texts of cards and leaderboard rows from plain values, with no state between
 * calls. EntryFee relies on ParseFee to tell a payable fee from a free game, and Prize wraps its
 * currency with SpriteTag; the remaining functions stand alone. Bad or empty input leads to a
 * neutral text, not an error.
 */
#include "client/menu_pages/card_texts.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace card_texts {

std::string Currency(std::string_view code) {
  return std::string(code) + (code == "USD" ? " $" : " ");
}

std::optional<double> ParseFee(std::string_view fee) {
  double value = 0;
  const auto [end, error] = std::from_chars(fee.data(), fee.data() + fee.size(), value);
  // The number must use up the whole text: "50" passes, while "50x", "abc" and an empty text give
  // nullopt.
  if (error != std::errc() || end != fee.data() + fee.size() || fee.empty()) return std::nullopt;
  return value;
}

std::string EntryFee(std::string_view sign, std::string_view fee) {
  const auto value = ParseFee(fee);
  if (!value || *value <= 0) return "FREE";
  std::string text(sign);
  // "USD $" lacks a closing blank and gets one, "KES " already has it. The fee is shown as it was
  // written, not as the parsed number.
  if (!text.empty() && text.back() != ' ') text += ' ';
  return text + std::string(fee);
}

std::string SpriteTag(std::string_view name) { return "<sprite name=\"" + std::string(name) + "\">"; }

StatusView ForStatus(std::string_view status) {
  if (status == "active") return {"Ending On :", true, true, true};
  if (status == "closed" || status == "ended") return {"Ended On:", true, false, true};
  return {"Starting On :", false, false, false};  // "upcoming" and anything unknown
}

std::string Prize(std::string_view amount, std::string_view currency) {
  return std::string(amount) + " " + SpriteTag(currency);
}

std::string Number(double value) {
  // A whole value goes through an integer, because std::to_string(3.0) would give "3.000000".
  if (value == static_cast<double>(static_cast<std::int64_t>(value))) return std::to_string(static_cast<std::int64_t>(value));
  std::string text = std::to_string(value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Left over when all decimals were zeros: 0.0000001 prints as "0.000000", shrinks to "0." and
  // ends as "0".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string LeaderboardPrize(std::string_view currency, double prize) {
  // Cents as an integer, rounded half away from zero, so the grouping is exact.
  const auto cents = static_cast<std::int64_t>(prize * 100 + (prize < 0 ? -0.5 : 0.5));
  // Also catches amounts below half a cent, which round to 0.
  if (cents == 0) return std::string(currency);
  const std::int64_t whole = (cents < 0 ? -cents : cents) / 100;
  const std::int64_t fraction = (cents < 0 ? -cents : cents) % 100;
  std::string digits = std::to_string(whole), grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: in "1234" at i = 1, giving
    // "1,234".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (whole == 0) grouped.clear();  // "##,#" shows no leading zero
  if (fraction) {
    grouped += '.';
    grouped += static_cast<char>('0' + fraction / 10);
    // 50 cents end as ".5", while 5 cents keep their zero and end as ".05".
    if (fraction % 10) grouped += static_cast<char>('0' + fraction % 10);
  }
  // The sign stands between currency and digits: -12 gives "USD-12".
  return std::string(currency) + (cents < 0 ? "-" : "") + grouped;
}

}  // namespace card_texts
