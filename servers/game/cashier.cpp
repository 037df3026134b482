/*
 * Moves a player's cash for other modules in one database transaction. Once uses the key to decide
 * whether a movement runs or gets an earlier answer, and two flags set inside its callback tell
 * those outcomes apart.
 */
#include "servers/game/cashier.h"

#include "platform/log/log.h"
#include "servers/game/ledger.h"

namespace game {

namespace {

constexpr std::string_view kRoute = "purse";

bool PlayerExists(Connection& c, std::int64_t playerId) {
  Statement s = c.Prepare("SELECT 1 FROM players WHERE id = ?1");
  s.Bind(1, playerId);
  return s.Step();
}

}  // namespace

server::PurseAnswer Cashier::Move(std::int64_t playerId, std::int64_t amount, std::string_view kind, std::string_view key) {
  if (key.empty() || amount == 0) return server::PurseAnswer::Failed;
  try {
    auto c = backend_->Db().Acquire();
    Transaction t(*c);
    if (!PlayerExists(*c, playerId)) return server::PurseAnswer::Failed;
    bool ran = false, moved = false;
    const std::int64_t now = backend_->Now();
    // The key names one movement: the same key for another amount or kind is refused.
    const std::string digest = std::string(kind) + " " + std::to_string(amount);
    // The callback runs only for a key not yet answered, so ran stays false on a repeat. Repeating
    // a movement of 500 under its key gives AlreadyMoved, while 700 under that key changes the
    // digest and gives Failed.
    const server::Response answer = Once(*c, playerId, kRoute, std::string(key), [&] {
      ran = true;
      moved = MoveMoney(*c, playerId, amount, kind, key, now);
      return moved ? Envelope(Json::object(), "moved") : Refusal("Insufficient balance");
    }, now, digest);
    t.Commit();
    if (!ran) return answer.status == 200 ? server::PurseAnswer::AlreadyMoved : server::PurseAnswer::Failed;
    return moved ? server::PurseAnswer::Moved : server::PurseAnswer::Insufficient;
  } catch (const std::exception& e) {
    dflog::Error(std::string("purse: a movement of player ") + std::to_string(playerId) + " failed: " + e.what());
    return server::PurseAnswer::Failed;
  }
}

std::int64_t Cashier::Balance(std::int64_t playerId) {
  auto c = backend_->Db().Acquire();
  // The qualifier is needed: inside the class, plain Balance finds this one-argument member, which
  // hides the ledger's function.
  return game::Balance(*c, CashAccount(playerId));
}

std::string Cashier::Currency(std::int64_t playerId) {
  auto c = backend_->Db().Acquire();
  Statement s = c->Prepare("SELECT currency FROM players WHERE id = ?1");
  s.Bind(1, playerId);
  // An unknown player gives an empty currency.
  return s.Step() ? s.Text(0) : std::string();
}

}  // namespace game
