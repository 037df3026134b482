#pragma once
// The wallet as other modules move money through it: each movement a ledger
// posting against the house, kept under its key so that asking again moves
// nothing twice.

#include <memory>

#include "servers/core/purse.h"
#include "servers/game/backend.h"

namespace game {

class Cashier : public server::Purse {
 public:
  explicit Cashier(std::shared_ptr<Backend> backend) : backend_(std::move(backend)) {}
  server::PurseAnswer Move(std::int64_t playerId, std::int64_t amount, std::string_view kind, std::string_view key) override;
  std::int64_t Balance(std::int64_t playerId) override;
  std::string Currency(std::int64_t playerId) override;

 private:
  std::shared_ptr<Backend> backend_;
};

}  // namespace game
