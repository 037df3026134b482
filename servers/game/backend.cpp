/*
 * Holds the game's database, rate limiters and thread pools, and the helpers its routes are built
 * from. Open, ForPlayer and OpenDeferred wrap a route's handler and use Guarded to turn known
 * exceptions into answers. Password work passes through OnHashingPool in two stages, hashing on
 * one pool and storing on another, with the reply sent from whichever stage ends it. Sessions are
 * kept by the digest of their token, and Verify looks them up for each request of a player. Once
 * pairs a piece of work with its stored answer, so a repeated request gets that answer and the
 * work is not done again.
 */
#include "servers/game/backend.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "servers/game/accounts.h"
#include "servers/game/input.h"
#include "servers/game/ledger.h"
#include "servers/game/schema.h"
#include "servers/game/secrets.h"

namespace game {

namespace {
// A positive setting wins. Otherwise a quarter of the cores is used, but at least two threads: 16
// cores give 4, 4 cores give 1 raised to 2, and an unknown core count, reported as 0, also gives
// 2.
int HashingThreads(const server::ServerConfig& config) {
  if (config.hashingThreads > 0) return config.hashingThreads;
  return std::max(2, static_cast<int>(std::thread::hardware_concurrency() / 4));
}
}  // namespace

namespace {
// Used for the size of the storing pool and for the number of connections, so that the two grow
// together.
constexpr int kStoringThreads = 2;

// The module's own options win; otherwise the server's --content folder and the sandboxes.
// The storage connections are at least the threads that may hold one at once.
GameOptions WithContent(GameOptions options, const server::ServerConfig& config) {
  // With 8 workers this asks for at least 8 + 2 + 4 = 14 connections; a larger number in the
  // options is kept.
  options.connections = std::max(options.connections, config.Workers() + kStoringThreads + 4);
  if (options.contentDir.empty()) options.contentDir = config.contentDir;
  if (!options.payments) options.payments = std::make_shared<PaymentProviders>(PaymentProviders::Sandboxes());
  return options;
}
}  // namespace

// The database takes its connection count from options_, which must therefore be initialised
// first; members are initialised in the order of their declaration. The storing queue is twice as
// long as the hashing queue. The hourly registration limit is divided by 60 for the limiter's
// second argument, so 30 an hour is passed as 0.5.
Backend::Backend(const std::string& dataFolder, const server::ServerConfig& config, GameOptions options)
    : options_(WithContent(std::move(options), config)),
      config_(config),
      dataFolder_(dataFolder),
      db_((std::filesystem::path(dataFolder) / "game.sqlite").string(), config.durableSync, Migrations(),
          options_.connections),
      addressAttempts_(config.loginAttemptsPerMinute, config.loginAttemptsPerMinute),
      registrations_(config.registrationsPerHour, config.registrationsPerHour / 60.0),
      cost_{config.passwordPasses, config.passwordMemoryKiB},
      storing_("storing after hashing", kStoringThreads, 2 * config.hashingQueue),
      hashing_("password hashing", HashingThreads(config), config.hashingQueue, /*niceness=*/5, /*lanes=*/2) {
  // Done before the constructor returns, so no request can look up a name while older accounts are
  // still waiting for their keys.
  auto c = db_.Acquire();
  FillNameKeys(*c);
}

// The pools' jobs hold a pointer to this object and use its database and its other pool. The
// destructor's body runs while all the members still exist.
Backend::~Backend() { StopHashing(); }

const std::string& Backend::DummyHash() {
  // Built at the first need and only once, even if several threads ask together; afterwards the
  // string is not changed, so the returned reference stays valid. It uses the same cost as real
  // passwords, so checking against it takes as much work.
  std::call_once(dummyOnce_, [this] { dummyHash_ = HashPassword("not a password of anyone", cost_); });
  return dummyHash_;
}

// Leaves the player with one live session: the earlier ones are revoked, then the new one is
// added. The caller should hold a transaction around both, or a failure between them would end the
// old session without giving a new one. Only the digest is stored, so the token returned here
// cannot be read back from the database.
std::string Backend::OpenSession(Connection& c, std::int64_t playerId) {
  const std::string token = NewToken();
  const std::int64_t now = Now();
  c.Prepare("UPDATE sessions SET revoked = 1 WHERE player_id = ?1 AND revoked = 0").Bind(1, playerId).Run();
  c.Prepare("INSERT INTO sessions (token_digest, player_id, created_at, expires_at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, TokenDigest(token))
      .Bind(2, playerId)
      .Bind(3, now)
      .Bind(4, now + options_.sessionLifetime.count())
      .Run();
  return token;
}

std::optional<server::Identity> Backend::Verify(std::string_view token) {
  // An empty or overlong token is turned away before it costs a digest or a connection.
  if (token.empty() || token.size() > 128) return std::nullopt;
  auto c = db_.Acquire();
  // The comparison with expires_at is strict: a session opened at 1000 with a lifetime of 3600 is
  // valid at 4599 and ended at 4600. The name and privileges come from the player's row at each
  // call, so a change there counts from the next request.
  Statement s = c->Prepare(
      "SELECT p.id, p.user_name, p.privileges FROM sessions s JOIN players p ON p.id = s.player_id "
      "WHERE s.token_digest = ?1 AND s.revoked = 0 AND s.expires_at > ?2");
  s.Bind(1, TokenDigest(token)).Bind(2, Now());
  if (!s.Step()) return std::nullopt;
  return server::Identity{s.Int(0), s.Text(1), s.Text(2)};
}

void Backend::Revoke(std::string_view token) {
  auto c = db_.Acquire();
  // A token that matches no session changes no row, so revoking an unknown or already revoked
  // token does nothing.
  c->Prepare("UPDATE sessions SET revoked = 1 WHERE token_digest = ?1").Bind(1, TokenDigest(token)).Run();
}

namespace {

// The first source that applies wins: the configured folder, the environment variable if it is not
// empty, a content folder below the working directory that holds a seed, and last the source tree.
// The first two are not checked for existence, so a wrong path shows up as missing seed data in
// SeedIfEmpty.
std::string ContentDir(const std::string& configured) {
  namespace fs = std::filesystem;
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("DF_CONTENT_DIR"); env && *env) return env;
  if (fs::exists("content/server/seed.json")) return "content";
  return DF_SOURCE_CONTENT;
}

}  // namespace

std::string Backend::ContentPath(std::string_view relative) const {
  return ContentDir(options_.contentDir) + "/" + std::string(relative);
}

// Loads the seed file in one transaction. Countries, geolocation and news go in only when the
// cards table is empty; chillzones and cards are inserted or updated on every call. The starting
// balance is also read here, so it must run before registrations are to receive their welcome
// credit.
void Backend::SeedIfEmpty() {
  const std::string path = ContentDir(options_.contentDir) + "/server/seed.json";
  std::ifstream file(path);
  if (!file) throw StorageError("no seed data at " + path);
  std::stringstream text;
  text << file.rdbuf();
  // Parsed without exceptions, so that a broken file is reported with its path.
  const Json seed = Json::parse(text.str(), nullptr, false);
  if (seed.is_discarded() || !seed.is_object()) throw StorageError("the seed data at " + path + " is not JSON");
  startingBalance_ = seed.value("startingBalance", std::int64_t{0});

  auto c = db_.Acquire();
  // The cards alone decide whether the folder is new, so this is asked before any are inserted
  // below. As all the lists are committed together, stored cards mean that the other lists were
  // stored too.
  bool empty = true;
  {
    Statement any = c->Prepare("SELECT COUNT(*) FROM cards");
    empty = !any.Step() || any.Int(0) == 0;
  }
  Transaction t(*c);
  int position = 0;
  // These inserts have no conflict clause, so running them again on a filled folder would repeat
  // the rows or fail.
  if (empty) {
    for (const Json& k : seed.value("countries", Json::array())) {
      // Here and below, at() throws if a field is missing, which leaves the whole load
      // uncommitted, while value() puts a default in its place.
      c->Prepare("INSERT INTO countries (name, code, currency, dial_code, position) VALUES (?1, ?2, ?3, ?4, ?5)")
          .Bind(1, k.at("name").get<std::string>())
          .Bind(2, k.at("code").get<std::string>())
          .Bind(3, k.at("currency").get<std::string>())
          .Bind(4, k.at("dialCode").get<std::string>())
          .Bind(5, position++)
          .Run();
    }
    for (const Json& g : seed.value("geolocation", Json::array())) {
      c->Prepare("INSERT INTO geolocation (address, country_code, country) VALUES (?1, ?2, ?3)")
          .Bind(1, g.at("address").get<std::string>())
          .Bind(2, g.at("countryCode").get<std::string>())
          .Bind(3, g.at("country").get<std::string>())
          .Run();
    }
    for (const Json& n : seed.value("news", Json::array())) {
      c->Prepare("INSERT INTO news (text, country) VALUES (?1, ?2)")
          .Bind(1, n.at("text").get<std::string>())
          .Bind(2, n.value("country", std::string()))
          .Run();
    }
  }
  // Counting starts again for each list, so position is an entry's place in the file; reordering
  // the file reorders the stored rows at the next load.
  position = 0;
  for (const Json& zone : seed.value("chillzones", Json::array())) {
    c->Prepare(
         "INSERT INTO chillzones (id, name, status, brand, category, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
         "ON CONFLICT(id) DO UPDATE SET name = excluded.name, status = excluded.status, brand = excluded.brand, "
         "category = excluded.category, position = excluded.position")
        .Bind(1, zone.at("id").get<std::string>())
        .Bind(2, zone.at("chillzoneName").get<std::string>())
        .Bind(3, zone.value("status", std::string("active")))
        .Bind(4, zone.value("brand", Json::object()).dump())
        .Bind(5, zone.value("category", Json::object()).dump())
        .Bind(6, position++)
        .Run();
  }
  // The seed's cards are the offer: an older data folder gets new cards and the
  // current terms of the ones it has (tickets and matches keep their card ids).
  position = 0;
  // An entry dropped from the seed keeps its row, as nothing here deletes. Taking a card off the
  // offer therefore needs more than removing it from the file.
  for (const Json& card : seed.value("cards", Json::array())) {
    // In the update part, "excluded" is the row that the insert tried to add. A new column has to
    // be added in four places: the column list, the values, the update list and the bindings.
    c->Prepare(
         "INSERT INTO cards (id, kind, game_name, bet_type, entry_fee, currency, goals_to_win, prizes, news, rules, "
         "max_challenge, max_matches, highlighted, position, wallet_type, details) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16) "
         "ON CONFLICT(id) DO UPDATE SET kind = excluded.kind, game_name = excluded.game_name, "
         "bet_type = excluded.bet_type, entry_fee = excluded.entry_fee, currency = excluded.currency, "
         "goals_to_win = excluded.goals_to_win, prizes = excluded.prizes, news = excluded.news, rules = excluded.rules, "
         "max_challenge = excluded.max_challenge, max_matches = excluded.max_matches, highlighted = excluded.highlighted, "
         "position = excluded.position, wallet_type = excluded.wallet_type, details = excluded.details")
        .Bind(1, card.at("id").get<std::string>())
        .Bind(2, card.at("kind").get<std::string>())
        .Bind(3, card.at("gameName").get<std::string>())
        .Bind(4, card.value("betType", std::string()))
        .Bind(5, card.at("entryFee").get<std::int64_t>())
        .Bind(6, card.at("currency").get<std::string>())
        .Bind(7, card.value("goalsToWin", 3))
        .Bind(8, card.value("prizes", Json::array()).dump())
        .Bind(9, card.value("news", Json::array()).dump())
        .Bind(10, card.value("rules", Json::array()).dump())
        .Bind(11, card.value("maxChallenge", 0))
        .Bind(12, card.value("maxMatches", 0))
        .Bind(13, card.value("highlighted", false) ? 1 : 0)
        .Bind(14, position++)
        .Bind(15, card.value("walletType", std::string("wallet")))
        .Bind(16, card.value("details", Json::object()).dump())
        .Run();
  }
  t.Commit();
}

// The key in the body goes before the header. An empty result means that the client sent none, and
// Once then runs the work without keeping an answer.
std::string IdempotencyKey(const server::Request& request, const std::string& fromBody) {
  if (!fromBody.empty()) return fromBody;
  return request.Header("Idempotency-Key").value_or("");
}

// Covers the method, path and body, so the same key sent with another amount gives another digest
// and is refused in Kept.
std::string RequestDigest(const server::Request& request) {
  return TokenDigest(request.method + " " + request.path + "\n" + request.body);
}

namespace {

// The answer kept under a key: the first answer again, or a 422 when the key now
// comes with another request (a client fault that must not pass as a repeat).
std::optional<server::Response> Kept(Connection& c, std::int64_t playerId, std::string_view route, const std::string& key,
                                     std::string_view digest) {
  Statement seen =
      c.Prepare("SELECT answer, request_digest FROM idempotent_answers WHERE player_id = ?1 AND route = ?2 AND key = ?3");
  seen.Bind(1, playerId).Bind(2, route).Bind(3, key);
  if (!seen.Step()) return std::nullopt;
  // Digests are compared only when both sides have one; an answer stored without a digest is still
  // returned for its key.
  if (!digest.empty() && !seen.Text(1).empty() && seen.Text(1) != digest) {
    return Refusal("This idempotency key was used for another request", 422);
  }
  return server::Response::Json(200, seen.Text(0));
}

// Only what was done is final: a refusal ("Insufficient balance") changed nothing,
// so a retry under the same key is asked again rather than refused for ever.
bool IsFinal(const server::Response& answer) {
  // A refusal can come with a 200, so the body is read as well: {"status":false} is not final. A
  // body that is not a JSON object counts as final if the HTTP status is a success.
  if (answer.status < 200 || answer.status >= 300) return false;
  const Json body = Json::parse(answer.body, nullptr, false);
  return !(body.is_object() && body.contains("status") && body["status"] == false);
}

}  // namespace

// Only looks for an earlier answer and reserves nothing. Work that follows still has to go through
// Once, since another request with the same key may finish in between.
std::optional<server::Response> StoredAnswer(Backend& backend, std::int64_t playerId, std::string_view route,
                                             const std::string& key, std::string_view digest) {
  if (key.empty()) return std::nullopt;
  auto c = backend.Db().Acquire();
  return Kept(*c, playerId, route, key, digest);
}

// The work's writes and the stored answer belong in one transaction on c, and none is opened here,
// so the caller must hold it. If the work were kept without its answer, a retry under the same key
// would do it a second time.
server::Response Once(Connection& c, std::int64_t playerId, std::string_view route, const std::string& key,
                      const std::function<server::Response()>& work, std::int64_t now, std::string_view digest) {
  if (key.empty()) return work();
  if (auto kept = Kept(c, playerId, route, key, digest)) return *kept;
  // If the work throws, no answer is stored and the key stays free for a retry.
  server::Response answer = work();
  if (IsFinal(answer)) {
    c.Prepare(
         "INSERT INTO idempotent_answers (player_id, route, key, answer, created_at, request_digest) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, playerId)
        .Bind(2, route)
        .Bind(3, key)
        .Bind(4, answer.body)
        .Bind(5, now)
        .Bind(6, digest)
        .Run();
  }
  return answer;
}

// Posts two entries that add up to zero: 500 of kind "welcome" gives the player's cash account
// +500 and house:welcome -500. A negative amount takes money from the player. The result is that
// of Post.
bool MoveMoney(Connection& c, std::int64_t playerId, std::int64_t amount, std::string_view kind,
               std::string_view reference, std::int64_t now) {
  // The other side of a welcome credit, an entry fee or a prize is the house.
  return Post(c, Posting{std::string(kind), std::string(reference)},
              {{CashAccount(playerId), amount}, {"house:" + std::string(kind), -amount}}, now);
}

server::Response Envelope(const Json& data, std::string_view message) {
  // Written around the data's own text: a long list (a board) is never copied as a tree.
  std::string body = R"({"status":true,"message":)";
  // The message passes through the JSON writer so that quotes and control characters in it are
  // escaped. The data's dump is JSON already and is added unchanged.
  body += Json(std::string(message)).dump();
  body += R"(,"data":)";
  body += data.dump();
  body += '}';
  return server::Response::Json(200, std::move(body));
}

server::Response Refusal(std::string_view message, int status) {
  return server::Response::Error(status, message);
}

// Sends the body as it stands, without Envelope's frame, so the caller has to put in "status"
// itself.
server::Response Plain(const Json& body, int status) { return server::Response::Json(status, body.dump()); }

// Handles three kinds of exception and lets all others through to the caller. The text of a
// BadRequest goes to the client, while a storage error's detail goes only to the log and the
// client gets a general sentence.
server::Response Guarded(const std::function<server::Response()>& work) {
  try {
    return work();
  } catch (const BadRequest& e) {
    return Refusal(e.what(), e.Status());
  } catch (const StorageError& e) {
    dflog::Error(std::string("game storage: ") + e.what());
    return Refusal("the server could not store this; try again", 503);
  } catch (const nlohmann::json::exception& e) {
    return Refusal("malformed data", 400);
  }
}

server::RouteHandler Open(std::function<server::Response(const server::Request&)> handler) {
  return [handler = std::move(handler)](const server::Request& request) {
    return Guarded([&] { return handler(request); });
  };
}

// Must be given the limiter and key whose Allow was refused, or the wait it announces belongs to
// another limit.
server::Response TooMany(server::RateLimiter& limiter, std::string_view key, std::string_view message) {
  return server::Response::TryLater(429, message, limiter.RetryAfterSeconds(key));
}

namespace {
constexpr std::string_view kBusy = "The server is busy; try again in a moment";

// Used on a pool thread, where no route handler stands above to catch anything: what Guarded lets
// through becomes a 500, so the client still gets an answer.
void ReplyGuarded(const server::Reply& reply, const std::function<server::Response()>& work) {
  try {
    reply(Guarded(work));
  } catch (const std::exception& e) {
    dflog::Error(std::string("game: ") + e.what());
    reply(server::Response::Error(500, "internal error"));
  }
}
}  // namespace

// The job runs the hash closure on the hashing pool, then submits the closure it returned to the
// storing pool, which sends the reply. A full queue at either stage gives a 503 with a wait of one
// second. The closures run after the caller has returned, so they must own what they use.
void OnHashingPool(Backend& backend, Backend::Lane lane, server::Reply reply, std::function<AfterHashing()> hash) {
  const bool queued = backend.Hashing().TrySubmit([b = &backend, reply, hash = std::move(hash)] {
    AfterHashing store;
    // Guarded returns a Response on success as well as on failure, so this flag tells them apart.
    // It is cleared only after hash() has returned, and the blank Response of a success is thrown
    // away.
    bool failed = true;
    const server::Response error = Guarded([&] {
      store = hash();
      failed = false;
      return server::Response{};
    });
    // An empty closure leaves nothing to run for the reply, so it is answered as an internal
    // error.
    if (failed || !store) return reply(failed ? error : server::Response::Error(500, "internal error"));
    // The reply is copied into the job, not moved, because it is still needed here if the storing
    // queue refuses the job. Nothing has been stored in that case.
    if (!b->Storing().TrySubmit([reply, store = std::move(store)] { ReplyGuarded(reply, store); }))
      reply(server::Response::TryLater(503, kBusy, 1));
  }, lane);
  if (!queued) reply(server::Response::TryLater(503, kBusy, 1));
}

server::DeferredHandler OpenDeferred(std::function<void(const server::Request&, server::Reply)> handler) {
  return [handler = std::move(handler)](const server::Request& request, server::Reply reply) {
    // Only an exception is answered here; a handler that returns normally has replied or has
    // passed the reply on. A handler must therefore not throw after replying, or a second reply
    // would follow the first.
    bool failed = true;
    server::Response error = Guarded([&] {
      handler(request, reply);
      failed = false;
      return server::Response{};
    });
    if (failed) reply(std::move(error));
  };
}

server::RouteHandler ForPlayer(Backend& backend, PlayerHandler handler) {
  return Open([&backend, handler = std::move(handler)](const server::Request& request) {
    const std::string token = request.BearerToken();
    // Asked for each request, so a revoked or expired session is refused from the next request on.
    // A missing, expired or revoked token gets the same answer, and the handler does not run.
    const auto who = backend.Verify(token);
    if (!who) return Refusal(kSessionEnded, 401);
    return handler(request, Player{who->playerId, who->userName});
  });
}

}  // namespace game
