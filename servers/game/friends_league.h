#pragma once
// Friends leagues (cards of bet type "pwfLeague"): the sign-up window and its seats, the
// verified account a league may ask for, the season and the daily window its games are
// played in, and how many games a pair and a player may play. Every sign-up and every
// league match is checked here, on the server's clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/core/utc_time.h"
#include "servers/game/backend.h"

namespace game {

struct FriendsLeague {
  std::int64_t perOpponent = 0, season = 0, seats = 0;  // 0: no limit
  std::optional<std::int64_t> signUpFrom, signUpTo, seasonFrom, seasonTo;  // unix seconds
  std::optional<int> dailyFrom, dailyTo;                                    // minutes of the UTC day
  bool verifiedOnly = false;
};

// The dates and daily times of a league's details.
using server::DayMinutes;
using server::UtcSeconds;

// The card as a friends league, or nothing when it is none.
std::optional<FriendsLeague> ReadFriendsLeague(Connection& c, const std::string& card);
// Why the league's games cannot be played at `now` (outside the season or the daily
// window, which may run across midnight); empty when they can.
std::string NotPlayable(const FriendsLeague& league, std::int64_t now);
// Why the player cannot sign up now; empty when the player can.
std::string SignUpRefusal(Connection& c, const FriendsLeague& league, const std::string& card, std::int64_t player,
                          std::int64_t now);
// Why the two players cannot play a match of the league now; empty when they can.
std::string MatchRefusal(Connection& c, const FriendsLeague& league, const std::string& card, std::int64_t one,
                         std::int64_t two, std::int64_t now);
// The players signed up for the league.
std::int64_t SignedUp(Connection& c, const std::string& card);
bool IsSignedUp(Connection& c, const std::string& card, std::int64_t player);

}  // namespace game
