#pragma once
// The game backend's shared state: storage, clock, limits and sessions. The
// route files (accounts, matches, boards, ...) work on it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "servers/core/bounded_pool.h"
#include "servers/core/config.h"
#include "servers/core/http_message.h"
#include "servers/core/module.h"
#include "servers/core/rate_limiter.h"
#include "servers/game/database.h"
#include "servers/game/payment_providers.h"
#include "servers/game/secrets.h"

namespace game {

using Json = nlohmann::ordered_json;

struct GameOptions {
  std::chrono::seconds sessionLifetime{7 * 24 * 3600};
  // Unix seconds; tests move it to expire sessions.
  std::function<std::int64_t()> now;
  // Storage connections: at least one for each thread that may hold one at once (every
  // request worker and storing thread, and a few for the other services), so that no
  // reader waits for a connection while a writer syncs to the disk.
  int connections = 8;
  std::string contentDir;  // where server/seed.json is; empty: the game's content folder
  // The outside payment services (their code sender carries recovery messages too);
  // none: the sandboxes.
  std::shared_ptr<PaymentProviders> payments;
};

// The signed-in player a request acts for.
struct Player {
  std::int64_t id = 0;
  std::string userName;
};

class Backend : public server::IdentityProvider {
 public:
  // Storage durability and the password hashing settings come from the server's config.
  Backend(const std::string& dataFolder, const server::ServerConfig& config, GameOptions options);
  ~Backend() override;
  const std::string& DataFolder() const { return dataFolder_; }

  std::int64_t Now() const { return options_.now ? options_.now() : config_.WallSeconds(); }
  Database& Db() { return db_; }
  const GameOptions& Options() const { return options_; }

  // A new session for the player (earlier ones are revoked: one device at a time).
  std::string OpenSession(Connection& c, std::int64_t playerId);
  std::optional<server::Identity> Verify(std::string_view token) override;
  void Revoke(std::string_view token);

  // Stores the seed data (content/server/seed.json): countries, news and places into an
  // empty database; the cards every time (new ones added, known ones brought up to date).
  void SeedIfEmpty();
  // A file of the content folder the seed data comes from ("server/payments.json").
  std::string ContentPath(std::string_view relative) const;
  std::int64_t StartingBalance() const { return startingBalance_; }

  const server::ServerConfig& Config() const { return config_; }

  // Log-in attempts per (account, address): a guesser elsewhere cannot lock the owner out.
  server::RateLimiter& AccountLogins() { return accountLogins_; }
  // Log-in attempts per address, charged before hashing and given back when right.
  server::RateLimiter& AddressAttempts() { return addressAttempts_; }
  server::RateLimiter& Registrations() { return registrations_; }  // per address
  server::RateLimiter& ContactChecks() { return contactChecks_; }  // per account
  server::RateLimiter& Uploads() { return uploads_; }              // per account
  // Recovery requests and reset codes tried, per address and per account.
  server::RateLimiter& RecoveryAddresses() { return recoveryAddresses_; }
  server::RateLimiter& RecoveryAccounts() { return recoveryAccounts_; }
  // The outside services (the sandboxes unless the options gave others).
  PaymentProviders& Providers() { return *options_.payments; }

  // Password hashing, off the request workers: log-ins and registrations wait in
  // lanes of their own, served in turn.
  enum Lane { kLogIns = 0, kRegistrations = 1 };
  server::BoundedPool& Hashing() { return hashing_; }
  // What follows a hashing (storing the account or the session) runs here, at the
  // ordinary priority: a starved hashing thread must never hold the write lock.
  server::BoundedPool& Storing() { return storing_; }
  const PasswordCost& Cost() const { return cost_; }
  // A hash of no one's password at the current cost: an unknown name is
  // checked against it, so it costs as much as a wrong password.
  const std::string& DummyHash();
  void StopHashing() {
    hashing_.Stop();
    storing_.Stop();
  }

 private:
  GameOptions options_;
  server::ServerConfig config_;
  std::string dataFolder_;
  Database db_;
  std::int64_t startingBalance_ = 0;
  server::RateLimiter accountLogins_{10, 10};
  server::RateLimiter addressAttempts_;
  server::RateLimiter registrations_;
  server::RateLimiter contactChecks_{10, 10};
  server::RateLimiter uploads_{10, 10.0 / (24 * 60)};  // ten a day: a verification needs two
  server::RateLimiter recoveryAddresses_{30, 30.0 / 60};  // thirty an hour
  server::RateLimiter recoveryAccounts_{10, 10.0 / 60};   // ten an hour
  PasswordCost cost_;
  std::once_flag dummyOnce_;
  std::string dummyHash_;
  server::BoundedPool storing_;  // before the hashing pool, which hands it work
  server::BoundedPool hashing_;  // last: its threads stop before the rest goes
};

// Answers in the forms the client reads.
server::Response Envelope(const Json& data, std::string_view message = "success");
server::Response Refusal(std::string_view message, int status = 200);  // {"status":false,"message"}
server::Response Plain(const Json& body, int status = 200);

// The session's end as the client understands it: its "already logged in"
// answer takes the player back to the log-in page.
inline constexpr std::string_view kSessionEnded =
    "Your session has ended (it expired, or you already logged in on another device); please log in again";

// Money on the wire is in whole units with cents as a fraction; in storage it is cents.
inline double Major(std::int64_t minor) { return static_cast<double>(minor) / 100.0; }

// The idempotency key of a request: an "idempotentKey" field or an "Idempotency-Key" header.
std::string IdempotencyKey(const server::Request& request, const std::string& fromBody);

// The answer stored for (player, route, key), if any (outside a transaction).
std::optional<server::Response> StoredAnswer(Backend& backend, std::int64_t playerId, std::string_view route,
                                             const std::string& key, std::string_view digest);

// What tells one request from another under the same key (its method, path and body).
std::string RequestDigest(const server::Request& request);

// Inside a write transaction: the answer stored for (player, route, key), or the
// answer `work` gives, stored for the next time when it did something (a refusal is
// not kept: a retry is asked again). Without a key `work` just runs. With the
// request's digest, the key reused for another request is refused (422).
server::Response Once(Connection& c, std::int64_t playerId, std::string_view route, const std::string& key,
                      const std::function<server::Response()>& work, std::int64_t now, std::string_view digest = {});

// Moves money in or out of a wallet (a transaction row each); false when the
// balance would go below zero. Inside a write transaction.
bool MoveMoney(Connection& c, std::int64_t playerId, std::int64_t amount, std::string_view kind,
               std::string_view reference, std::int64_t now);

using PlayerHandler = std::function<server::Response(const server::Request&, const Player&)>;

// Route wrappers: bad input and storage faults become clear JSON errors; the
// player form answers 401 without a live token.
server::RouteHandler Open(std::function<server::Response(const server::Request&)> handler);
server::RouteHandler ForPlayer(Backend& backend, PlayerHandler handler);

// `work` as an answer, with the route wrappers' error answers.
server::Response Guarded(const std::function<server::Response()>& work);
// Runs `hash` on the hashing pool's lane, then what it gives back on the storing pool,
// and replies with that answer (errors as Guarded answers them); a full queue replies
// 503 at once.
using AfterHashing = std::function<server::Response()>;
void OnHashingPool(Backend& backend, Backend::Lane lane, server::Reply reply, std::function<AfterHashing()> hash);
// A 429 that says when `key` of `limiter` has an attempt again.
server::Response TooMany(server::RateLimiter& limiter, std::string_view key, std::string_view message);
// A deferred route with the same error answers for what it does before handing off.
server::DeferredHandler OpenDeferred(std::function<void(const server::Request&, server::Reply)> handler);

}  // namespace game
