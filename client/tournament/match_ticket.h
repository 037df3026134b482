#pragma once
// The ticket before a tournament match's game: the game backend's game id of the
// tournament, then the player's ticket for it (the entry he paid for at the sign-up).
// With a ticket the game is played. With a definite "none left" the player is asked
// whether to buy one from his wallet, and it is bought only when he agrees; a ticket
// request that fails buys nothing: the game does not start and the player is told.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/match/match_records.h"

namespace tournament_rules {

enum class TicketStep { Play, AskToBuy, Cancel };
// What follows the ticket answer (none: the request failed).
TicketStep AfterTicket(const std::optional<MatchInfo>& answer);

}  // namespace tournament_rules

class TournamentTicket {
 public:
  // Text keys of the pop-ups' titles.
  static constexpr const char* kCancelledTitle = "Tournament.MatchCancelled";
  static constexpr const char* kPurchaseTitle = "Tournament.PurchaseTicket";

  // `play(game id)` once the player holds the tournament's ticket; nothing when he does not.
  static void Prepare(std::int64_t tournamentId, std::function<void(const std::string& gameId)> play);
};
