#pragma once
// The narrow seam through which a module other than the game backend moves a
// player's money (a tournament's entry fee, its prizes, a refund): the backend
// keeps the wallet and its ledger; the caller names each movement by a key, and
// a key moves money once however often it is asked.

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

enum class PurseAnswer {
  Moved,         // done now
  AlreadyMoved,  // this key moved it before; nothing changed
  Insufficient,  // the balance would go below zero; nothing changed
  Failed,        // no such player, or the store failed; nothing changed
};

class Purse {
 public:
  virtual ~Purse() = default;
  // `amount` minor units into (+) or out of (-) the player's cash, once per `key`.
  // `kind` is what the player's transaction list shows. Thread-safe.
  virtual PurseAnswer Move(std::int64_t playerId, std::int64_t amount, std::string_view kind, std::string_view key) = 0;
  // The player's cash balance in minor units and the wallet's currency code.
  virtual std::int64_t Balance(std::int64_t playerId) = 0;
  virtual std::string Currency(std::int64_t playerId) = 0;
};

}  // namespace server
