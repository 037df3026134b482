#pragma once
// A tournament's games on the game backend: the tournament's game id, and the ticket for
// a match of it. The ticket is the entry whose fee the tournament service took once at
// the sign-up: the player holds one while he has a match of the tournament to play and
// none otherwise, and buying one moves no money (nor makes one for someone out of it).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/core/module.h"
#include "servers/core/router.h"
#include "servers/game/backend.h"

namespace game {

// "tournament-12" for tournament 12.
std::string TournamentGameId(std::int64_t tournamentId);
// The tournament a game id names; nothing when it names none ("tournament-x", a card's id).
std::optional<std::int64_t> TournamentOfGame(std::string_view gameId);

// The availability answer for a tournament's game; 404 for no such tournament.
server::Response TournamentAvailability(const server::ModuleContext& context, std::int64_t tournamentId, const Player& p);
// A purchase of a tournament game's ticket: held already (nothing charged, nothing made),
// or refused for a player with no match of it to play.
server::Response TournamentPurchase(const server::ModuleContext& context, std::int64_t tournamentId, const Player& p);

// GET /api/tournament/sdk/gameId/{id}: the game id of a tournament the service has.
void AddTournamentGameRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context);

}  // namespace game
