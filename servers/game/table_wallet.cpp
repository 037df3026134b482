/*
 * Turns a card's row into a wallet choice, and that choice into the pair of accounts a payment
 * moves between. An empty brand means cash throughout, so the reader must never return one for a
 * coin card.
 */
#include "servers/game/table_wallet.h"

#include "servers/game/backend.h"
#include "servers/game/ledger.h"

namespace game {

std::optional<TableWallet> ReadTableWallet(Connection& c, const std::string& cardId) {
  Statement s = c.Prepare("SELECT wallet_type, details FROM cards WHERE id = ?1");
  s.Bind(1, cardId);
  // An unknown card also reads as cash, so callers check that the card exists.
  if (!s.Step() || s.Text(0) != "coinWallet") return TableWallet{};
  const Json details = Json::parse(s.Text(1), nullptr, false);
  const Json* brand = details.is_object() && details.contains("brandRefId") ? &details["brandRefId"] : nullptr;
  if (!brand || !brand->is_string() || brand->get<std::string>().empty()) return std::nullopt;
  return TableWallet{brand->get<std::string>()};
}

std::string PlayerAccount(const TableWallet& wallet, std::int64_t playerId) {
  return wallet.Coins() ? CoinAccount(playerId, wallet.brand) : CashAccount(playerId);
}

std::string HouseAccount(const TableWallet& wallet, std::string_view kind) {
  // An entry gives "house:entry" for cash and "house:entry:tusker" for Tusker coins.
  std::string account = "house:" + std::string(kind);
  if (wallet.Coins()) account += ":" + wallet.brand;
  return account;
}

bool MoveInWallet(Connection& c, const TableWallet& wallet, std::int64_t playerId, std::int64_t amount,
                  std::string_view kind, std::string_view reference, std::int64_t now) {
  if (!wallet.Coins()) return MoveMoney(c, playerId, amount, kind, reference, now);
  // The two legs cancel out: a fee of 300 is passed as -300, taking 300 from the player and giving
  // the house 300.
  return Post(c, Posting{std::string(kind), std::string(reference)},
              {{PlayerAccount(wallet, playerId), amount}, {HouseAccount(wallet, kind), -amount}}, now);
}

}  // namespace game
