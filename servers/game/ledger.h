#pragma once
// The double-entry ledger: every movement of money is one posting whose legs sum
// to zero, in integer minor units. A player's cash account ("cash:<id>") is the
// wallet row and its transactions list; a coin account ("coin:<id>:<brand>") is
// the coin wallet row; every other account (a provider's, the house's) lives in
// ledger_accounts. Player accounts never go below zero. Inside a write transaction.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "servers/game/database.h"

namespace game {

struct Leg {
  std::string account;
  std::int64_t amount = 0;  // minor units; + credits the account
};

// What the player's list shows of a posting on one of their accounts.
struct Posting {
  std::string kind;       // deposit, payout, card, coinCredit, coinRedeem, entry, prize, welcome ...
  std::string reference;  // the request or match it belongs to
  std::string status = "completed";
};

std::string CashAccount(std::int64_t playerId);
std::string CoinAccount(std::int64_t playerId, std::string_view brandId);

// Posts the legs, or posts nothing and returns false when a player account would
// go below zero. Throws StorageError when the legs do not sum to zero.
bool Post(Connection& c, const Posting& posting, const std::vector<Leg>& legs, std::int64_t now);

// An account's balance (0 for one never used).
std::int64_t Balance(Connection& c, std::string_view account);

// The sum of every leg ever posted; 0 in a sound ledger.
std::int64_t LedgerSum(Connection& c);

}  // namespace game
