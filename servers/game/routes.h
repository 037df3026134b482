#pragma once
// The game backend's route groups, one file each.

#include "servers/core/module.h"
#include "servers/core/router.h"
#include "servers/game/backend.h"

namespace game {

// Cards, leagues, tables, news, countries; a tournament's game's tickets from `context`'s tournament service.
void AddCatalogRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context);
void AddWalletRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context);  // entry purchases
// Balance, transactions, mobile money, cards, coins, one-time codes.
void AddPaymentRoutes(server::Router& routes, Backend& backend);
// creation, state, results, history; a match is made for the players the room service seats (`context`'s, asked at request time)
void AddMatchRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context);
void AddBoardRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context);  // leaderboards, profile and tournament match stats
void AddFriendRoutes(server::Router& routes, Backend& backend);   // friends and player search
void AddServiceRoutes(server::Router& routes, Backend& backend);  // ip, world time, geolocation, uploads
void AddRecoveryRoutes(server::Router& routes, Backend& backend);  // a forgotten password or user name

// The player's place on a card's board (0 when not on it) and the number of players on it.
std::pair<std::int64_t, std::int64_t> BoardStanding(Connection& c, const std::string& cardId, const std::string& userName);

}  // namespace game
