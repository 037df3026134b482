#pragma once
// Who a table is for: a table limited to some countries is for players of those
// countries, and a paid table takes its fee in its own currency, so only from a wallet
// in that currency. A coin table is paid in its brand's coins, which are the same
// whatever the cash wallet's currency, so it is open to a player abroad. The listings
// show a player only the tables open to them, and an entry is sold only for those.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/game/backend.h"

namespace game {

struct PlayerPlace {
  std::string country, currency;
};

PlayerPlace PlaceOf(Connection& c, std::int64_t playerId);

// Why the table (its details record, currency, fee in minor units and whether it is
// paid in coins) is not open to the player; nothing when it is.
std::optional<std::string> TableClosedTo(const Json& details, std::string_view currency, std::int64_t fee, bool paidInCoins,
                                         const PlayerPlace& player);

}  // namespace game
