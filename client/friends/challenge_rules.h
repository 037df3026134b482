#pragma once
// What the accepting side checks of a challenge before it plays or pays: the offer
// is looked up on the game server by its game id, and the challenger's claimed fee
// and rules must be the table's own. The match is then played on the table's terms.

#include <optional>
#include <string>

#include "client/api/api_records.h"
#include "client/match/match_records.h"

namespace challenge_rules {

inline constexpr const char* kFailedTitle = "Could not start the match";
inline constexpr const char* kOfferMismatch = "The offer does not match its table";

// The rules a play-with-friends table is played on: its goals, no clock.
GameplayConfig TableRules(const CardInfo& table);
// Why the challenge cannot be played on `table` (another kind of table, another fee
// or other rules than the challenger claimed), or nothing when it can.
std::optional<std::string> Refusal(const ChallengeContent& claimed, const CardInfo& table);
// The content the accepting side plays: the table's id, fee and rules.
ChallengeContent OnTable(const ChallengeContent& claimed, const CardInfo& table);

// After the availability answer: a ticket or a free entry plays; none buys.
enum class Step { Start, Buy };
Step AfterAvailability(const MatchInfo& answer);

}  // namespace challenge_rules
