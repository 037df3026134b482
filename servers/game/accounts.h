#pragma once
// Accounts: registration, log-in, name checks, profile, recovery requests and
// verification uploads.

#include "servers/core/router.h"
#include "servers/game/backend.h"

namespace game {

void AddAccountRoutes(server::Router& routes, Backend& backend);

// The log-in answer's player record (no password, ever).
Json PlayerRecord(Connection& c, std::int64_t playerId, const std::string& token);

}  // namespace game
