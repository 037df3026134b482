#pragma once
// The texts a mode card and a leaderboard row show, as tables of the game's values:
// the currency sign, the entry fee, the status and its date label, prizes.

#include <optional>
#include <string>
#include <string_view>

namespace card_texts {

// "USD $" for the code USD, else the code and one blank: what the fee follows.
std::string Currency(std::string_view code);
// The fee as a number when it is one (the fee text of a record is a whole number).
std::optional<double> ParseFee(std::string_view fee);
// "<sign> <fee>" for a fee above 0, else "FREE".
std::string EntryFee(std::string_view sign, std::string_view fee);
// The rich-text sprite tag of an icon: <sprite name="coin">.
std::string SpriteTag(std::string_view name);

// How a card shows its game's status: which date it names and whether it plays.
struct StatusView {
  const char* dateLabel;  // "Ending On :", "Ended On:", "Starting On :"
  bool showsEndDate;      // the end date, else the start date
  bool available;
  bool showsLeaderboard;
};
StatusView ForStatus(std::string_view status);

// A prize view's text: the amount followed by the currency's sprite.
std::string Prize(std::string_view amount, std::string_view currency);
// A leaderboard row's prize: "USD" and the amount with grouped thousands and at most
// two decimals ("##,#.##"); nothing for 0.
std::string LeaderboardPrize(std::string_view currency, double prize);
// A number as the rows show it: whole numbers without decimals.
std::string Number(double value);

}  // namespace card_texts
