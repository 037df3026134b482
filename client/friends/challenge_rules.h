#pragma once
// What the accepting side checks of a challenge before it plays or pays: the offer
// is looked up on the game server by its game id, and the challenger's claimed fee
// and rules must be the table's own. The match is then played on the table's terms.

#include <optional>
#include <string>

#include "client/api/api_records.h"
#include "client/match/match_records.h"

namespace challenge_rules {

inline constexpr const char* kFailedTitle = "Lobby.CouldNotStartMatch";
inline constexpr const char* kOfferMismatch = "The offer does not match its table";

// A league game's clock: its time and its extra time, in seconds.
inline constexpr int kLeagueTimerSeconds = 20;
inline constexpr int kLeagueExtraSeconds = 10;

// The rules a table is played on: a play-with-friends table's goals with no clock, or
// a league's gameplay with the league clock.
GameplayConfig TableRules(const CardInfo& table);
// What one game on `table` costs as a challenge names it: the table's fee, or for a
// league game "0" in the challenger's currency (the season's ticket pays).
std::string TableAmount(const CardInfo& table, const std::string& currency);
// Why the challenge cannot be played on `table` (another kind of table, another fee
// or other rules than the challenger claimed), or nothing when it can.
std::optional<std::string> Refusal(const ChallengeContent& claimed, const CardInfo& table);
// The content the accepting side plays: the table's id, fee and rules.
ChallengeContent OnTable(const ChallengeContent& claimed, const CardInfo& table);

// After the availability answer: a ticket or a free entry plays; none buys.
enum class Step { Start, Buy };
Step AfterAvailability(const MatchInfo& answer);

}  // namespace challenge_rules
