#pragma once
// Which wallet a table is paid from: the one its card names, read from the cards table
// and never from the request. A cash table takes the player's cash; a coin table the
// player's coins of its brand. An entry's refund and the table's prize go back into
// the same wallet, so coins never turn into cash on the way (or cash into coins).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/game/database.h"

namespace game {

struct TableWallet {
  std::string brand;  // the coin's brand; empty: cash
  bool Coins() const { return !brand.empty(); }
  // The wallet's name as the client sends it as a purchase's "mode".
  std::string_view Mode() const { return Coins() ? "coinWallet" : "wallet"; }
};

// The wallet of the card; nothing for a coin card that names no brand (it cannot be paid).
std::optional<TableWallet> ReadTableWallet(Connection& c, const std::string& cardId);

// The player's account in that wallet, and the house's side of a movement of `kind`.
std::string PlayerAccount(const TableWallet& wallet, std::int64_t playerId);
std::string HouseAccount(const TableWallet& wallet, std::string_view kind);

// Moves `amount` (minor units; + credits the player) between the player's account in the
// wallet and the house; false when the player's balance would go below zero.
bool MoveInWallet(Connection& c, const TableWallet& wallet, std::int64_t playerId, std::int64_t amount,
                  std::string_view kind, std::string_view reference, std::int64_t now);

}  // namespace game
