#pragma once
// The wallet's rules on typed text and money, in integers: amounts in minor
// units (hundredths), rates as decimal texts read with a point whatever the
// device's number format, the phone and card field checks, and the top-up
// status words with the pace at which they are asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wallet {

// A whole number in the usual decimal form within 32 bits ("-5" is one, "abc" and "2147483648" are not).
std::optional<std::int32_t> ParseWhole(std::string_view text);
// The amount rule: true when the text is wrong (not a whole number, or below the minimum).
bool CheckAmount(std::string_view text, std::int64_t minimum);
// The phone rule: digits only and not beginning with 0; true when wrong.
bool CheckPhoneDigits(std::string_view text);
// The confirmation rule: true when empty or different from the number.
bool CheckConfirmation(std::string_view confirmation, std::string_view number);

// A rate text ("100", "0.5"; at most four decimals) as rate x 10^4; nullopt when 0, negative or malformed.
std::optional<std::int64_t> ParseRate(std::string_view text);
inline constexpr std::int64_t kRateScale = 10'000;
// Coins (in hundredths) bought by `cash` whole units at `rate` cash per coin, rounded down:
// what the preview shows and what is sent are this one number.
std::int64_t CoinsForCash(std::int64_t cash, std::int64_t rate);
// Cash (in hundredths) paid for `coins` whole coins at `rate`, rounded down.
std::int64_t CashForCoins(std::int64_t coins, std::int64_t rate);

// Minor units as text: "12.5", "2.5", "-3", "0.05".
std::string MinorText(std::int64_t minor);
// A balance the server sent as a float, in minor units.
std::int64_t ToMinor(double value);

// "+" and the calling code of the first entry with the currency; `current` when none has it.
struct CallingCode {
  std::string currency, code;
};
std::string MobileExtension(const std::vector<CallingCode>& entries, std::string_view currency, std::string current);
// A payout goes only to the registered mobile: the prefix and the typed digits are exactly it.
bool IsRegisteredMobile(std::string_view prefix, std::string_view typed, std::string_view registered);

// The collection's status words: only these two end the following of a top-up.
bool IsFinalStatus(std::string_view status);
// "in_progress" is shown as "IN PROGRESS".
std::string ShownStatus(std::string_view status);
// Seconds before status request `n` (0 first): 1, 2, 4, then 8 each; nullopt past the limit.
std::optional<int> PollDelaySeconds(int n);
inline constexpr int kMaxPolls = 40;

// The card fields, checked before anything is sent: four groups of four digits
// passing the Luhn sum, month 01-12, year two digits, CVC three digits.
struct CardFields {
  std::string group[4], month, year, cvc;
};
bool CardNumberValid(const CardFields& card);
bool MonthValid(std::string_view month);
bool YearValid(std::string_view year);
bool CvcValid(std::string_view cvc);
bool LuhnValid(std::string_view digits);
// "dddd dddd dddd dddd".
std::string CardNumberText(const CardFields& card);
// Overwrites and empties every field.
void Wipe(CardFields& card);
void Wipe(std::string& text);

}  // namespace wallet
