#pragma once
// Where the server's settlement of a room's match lands: the match the backend made
// for that room and those two players gets the replay's result (stored once) and
// its money moves from the pooled entries, or it is void and every entry goes back.
// A match the server lost (it stopped before the settlement) is void at the next start.

#include <memory>

#include "servers/core/match_services.h"
#include "servers/game/backend.h"

namespace game {

class Ledger : public server::MatchLedger {
 public:
  explicit Ledger(std::shared_ptr<Backend> backend) : backend_(std::move(backend)) {}
  void Settle(const server::SettledMatch& match) override;
  void Void(const server::VoidedMatch& match) override;
  void VoidUnplayed(const std::string& room, const std::string& why) override;
  // Every match still waiting for its settlement: nothing will settle it now.
  void VoidUnsettled(std::string_view why);

 private:
  std::shared_ptr<Backend> backend_;  // the ledger may be called as long as anyone holds it
};

}  // namespace game
