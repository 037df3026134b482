#pragma once
// The arithmetic of the payment routes, in integers: whole amounts typed by a
// player, rates as decimal texts, charges in hundredths of a percent, and the
// card checks the server makes before a processor sees a number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr std::int64_t kRateScale = 10'000;  // a rate is kept as rate x 10^4

// A whole number of units in plain decimal ("25"; no sign, no leading zero, at most 9 digits).
std::optional<std::int64_t> WholeUnits(std::string_view text);
// A rate text with a point ("0.5", "100"; at most four decimals), scaled; nullopt when 0, negative or malformed.
std::optional<std::int64_t> ParseRate(std::string_view text);
// An amount in hundredths from a number above 0, at most 10^7, with at most two decimals.
std::optional<std::int64_t> Hundredths(double value);
// `amount` x `basisPoints` / 10000, rounded up (charges are never rounded in the player's favour by accident).
std::int64_t ChargeOf(std::int64_t amount, std::int64_t basisPoints);
// a x rate / scale, rounded down or up.
std::int64_t ScaleDown(std::int64_t a, std::int64_t rate);
std::int64_t ScaleUp(std::int64_t a, std::int64_t rate);

// "+" and 8 to 15 digits.
bool IsPhoneNumber(std::string_view text);

// The card number without the spaces between groups of four; nullopt unless 16 digits.
std::optional<std::string> CardDigits(std::string_view text);
bool LuhnValid(std::string_view digits);
// Month "01".."12", year two digits, and not before the month of `nowUnix`.
bool ExpiryValid(std::string_view month, std::string_view year, std::int64_t nowUnix);
bool CvcValid(std::string_view cvc);

}  // namespace game
