#pragma once
// Accounts: registration, log-in, name checks, profile, recovery requests and
// verification uploads.

#include <cstdint>
#include <optional>
#include <string_view>

#include "servers/core/router.h"
#include "servers/game/backend.h"

namespace game {

void AddAccountRoutes(server::Router& routes, Backend& backend);

// The account a name is, its case and compatibility forms aside (see NameKey).
std::optional<std::int64_t> PlayerByName(Connection& c, std::string_view name);
// Gives the accounts made before names had keys theirs (at the server's start).
void FillNameKeys(Connection& c);

// The log-in answer's player record (no password, ever).
Json PlayerRecord(Connection& c, std::int64_t playerId, const std::string& token);

}  // namespace game
