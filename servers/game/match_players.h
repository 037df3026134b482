#pragma once
// Who plays a match of this backend, as its create-match recorded them.

#include <memory>

#include "servers/core/match_services.h"
#include "servers/game/backend.h"

namespace game {

class MatchPlayers : public server::BackendMatches {
 public:
  explicit MatchPlayers(std::shared_ptr<Backend> backend) : backend_(std::move(backend)) {}
  std::optional<std::array<std::int64_t, 2>> Players(std::int64_t matchId) override;

 private:
  std::shared_ptr<Backend> backend_;
};

}  // namespace game
