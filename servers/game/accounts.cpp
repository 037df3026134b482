/*
 * Registers players, logs them in and out, and answers whether a name is free. Registration and
 * log-in check the input and the rate limits first, then pass the password work to OnHashingPool;
 * the closure which that work returns does the writing to the database afterwards. What they need
 * from the request is therefore copied into the closures. Names are looked up through
 * PlayerByName, which compares the folded keys that StoreNewPlayer and FillNameKeys write, so all
 * three must fold a name by the same NameKey. An account with its wallet and welcome credit, like
 * a session with its log-in count, is written in one transaction.
 */
#include "servers/game/accounts.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "servers/game/input.h"
#include "servers/game/names.h"
#include "servers/game/secrets.h"

namespace game {

namespace {

constexpr std::size_t kNameMin = 3;
constexpr std::size_t kNameMax = 32;
constexpr std::size_t kPasswordMin = 6;
constexpr std::size_t kPasswordMax = 128;

// The length is tested before the ends of the name, so front() and back() never meet an empty
// string.
void CheckUserName(const std::string& name) {
  CheckText("userName", name, kNameMax);
  if (name.size() < kNameMin) throw BadRequest("userName must have at least 3 characters");
  if (name.front() == ' ' || name.back() == ' ') throw BadRequest("userName must not start or end with a space");
}

// Uses the lookup that log-in uses, so a name that would already find an account counts as taken,
// whatever its case.
bool NameTaken(Connection& c, const std::string& name) { return PlayerByName(c, name).has_value(); }

server::Response StoreNewPlayer(Backend& backend, const Input& in, const std::string& name, const std::string& hash);
AfterHashing VerifyThenOpenSession(Backend& backend, std::int64_t id, const std::string& hash, const std::string& password,
                                   const std::string& address);

void Register(Backend& backend, const server::Request& request, const server::Reply& reply) {
  static constexpr std::array kFields{
      Field{"userName", Kind::Text, true, kNameMax},       Field{"password", Kind::Text, true, kPasswordMax},
      Field{"confirmPassword", Kind::Text, true, kPasswordMax}, Field{"countryOfRecidence", Kind::Text, true, 64},
      Field{"gender", Kind::Text, false, 16},              Field{"whatsapp", Kind::Text, false, 24},
      Field{"uid", Kind::Text, false, 128},                Field{"email", Kind::Text, false, 128},
      Field{"dateOfBirth", Kind::Text, false, 16},         Field{"fullName", Kind::Text, false, 128},
  };
  const Input in = Input::Read(request, kFields);
  // The name is normalized before it is checked, so the length, space and look-alike rules apply
  // to the very text that is stored.
  const std::string name = NormalizedName("userName", in.Text("userName"));
  CheckUserName(name);
  CheckLookAlike("userName", name);
  const std::string password = in.Text("password");
  // Password faults are answered through Plain with "status": false in the body, while a bad name
  // throws BadRequest and becomes an error status in Guarded.
  if (password.size() < kPasswordMin) {
    return reply(Plain({{"status", false}, {"message", "The password must have at least 6 characters"}}));
  }
  if (password != in.Text("confirmPassword")) return reply(Plain({{"status", false}, {"message", "Your Password does not match!"}}));
  // Each account costs a hash and gets its welcome credit: an address makes only so many.
  const std::string address = "address:" + request.remoteAddress;
  // Asked after the form checks, so a mistyped confirmation uses up none of the address's
  // registrations. A name that turns out to be taken has used one, as that is found only after the
  // hashing.
  if (!backend.Registrations().Allow(address)) {
    return reply(TooMany(backend.Registrations(), address, "Too many new accounts from your address; try again later"));
  }
  // The work runs after this function has returned, so the input is captured by value and only the
  // backend by pointer. The second closure receives the hash and not the password, which goes no
  // further than the hashing stage.
  OnHashingPool(backend, Backend::kRegistrations, reply, [b = &backend, in, name, password] {
    std::string hash = HashPassword(password, b->Cost());
    return AfterHashing([b, in, name, hash = std::move(hash)] { return StoreNewPlayer(*b, in, name, hash); });
  });
}

// Runs as the storing stage after the hashing. The player, the wallet and the welcome credit
// become visible together at the commit, so no account is left with only some of them.
server::Response StoreNewPlayer(Backend& backend, const Input& in, const std::string& name, const std::string& hash) {
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  // The name is checked here and not in Register, because another registration may take it while
  // this one is being hashed. Nothing has been written yet when this returns.
  if (NameTaken(*c, name)) return Plain({{"status", false}, {"message", "User name already exists"}});
  // Both forms of the name are stored: user_name keeps the spelling to be shown, and name_key
  // holds the folded form used for lookups.
  c->Prepare(
       "INSERT INTO players (user_name, password_hash, country, gender, whatsapp, email, date_of_birth, full_name, "
       "created_at, name_key) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
      .Bind(10, NameKey(name))
      .Bind(1, name)
      .Bind(2, hash)
      .Bind(3, in.Text("countryOfRecidence"))
      .Bind(4, in.Text("gender"))
      .Bind(5, in.Text("whatsapp"))
      .Bind(6, in.Text("email"))
      .Bind(7, in.Text("dateOfBirth"))
      .Bind(8, in.Text("fullName"))
      .Bind(9, backend.Now())
      .Run();
  // Read straight after the player's insert, since a later insert on this connection, such as the
  // wallet's, can change the value.
  const std::int64_t id = c->LastInsertId();
  // The currency comes from the player's country; a country that is not in the table leaves it at
  // KES. The block ends the reading statement before the writes that follow.
  std::string currency = "KES";
  {
    Statement k = c->Prepare("SELECT currency FROM countries WHERE name = ?1");
    k.Bind(1, in.Text("countryOfRecidence"));
    if (k.Step()) currency = k.Text(0);
  }
  c->Prepare("UPDATE players SET currency = ?2 WHERE id = ?1").Bind(1, id).Bind(2, currency).Run();
  c->Prepare("INSERT INTO wallets (player_id, balance, currency) VALUES (?1, 0, ?2)").Bind(1, id).Bind(2, currency).Run();
  // The wallet opens at zero and the credit goes through MoveMoney, so it has a counter-entry: a
  // starting balance of 4321 posts +4321 to the player and -4321 to house:welcome. A starting
  // balance of zero posts nothing.
  if (backend.StartingBalance() > 0) MoveMoney(*c, id, backend.StartingBalance(), "welcome", "", backend.Now());
  t.Commit();
  // Logged after the commit, so the line stands only for an account that was really stored.
  dflog::Info("game: player " + std::to_string(id) + " registered");
  return Plain({{"status", true}, {"message", "Registration successful, you can log in now"}});
}

void LogIn(Backend& backend, const server::Request& request, const server::Reply& reply) {
  static constexpr std::array kFields{
      Field{"userName", Kind::Text, true, kNameMax}, Field{"password", Kind::Text, true, kPasswordMax},
      Field{"fcmToken", Kind::Text, false, 512},     Field{"uid", Kind::Text, false, 128},
      Field{"loginType", Kind::Text, false, 16},     Field{"idempotentKey", Kind::Text, false, 128},
  };
  const Input in = Input::Read(request, kFields);
  const std::string name = NormalizedName("userName", in.Text("userName"));
  // Both limits are charged before the hashing, so a flood of guesses is refused
  // before it costs anything; the account's own is per address, so that guesses
  // from elsewhere never lock its owner out.
  const std::string address = "address:" + request.remoteAddress;
  // NameKey folds the case, so guesses at "ann" and "ANN" from one address draw on the same
  // allowance.
  const std::string account = "account:" + NameKey(name) + "@" + address;
  constexpr std::string_view kTooMany = "Too many log-in attempts; wait a minute and try again";
  // The account's limit is asked first: an attempt refused by it returns before the address is
  // charged.
  if (!backend.AccountLogins().Allow(account)) return reply(TooMany(backend.AccountLogins(), account, kTooMany));
  if (!backend.AddressAttempts().Allow(address)) return reply(TooMany(backend.AddressAttempts(), address, kTooMany));

  // An id of 0 with an empty hash stands for an unknown name. It is carried on to the verification
  // instead of being answered here, so that both kinds of failure take the same way and give the
  // same message.
  std::int64_t id = 0;
  std::string hash;
  {
    // The block returns the connection to the pool before the hashing is queued, so a waiting
    // log-in holds none.
    auto c = backend.Db().Acquire();
    if (const auto found = PlayerByName(*c, name)) {
      Statement s = c->Prepare("SELECT password_hash FROM players WHERE id = ?1");
      s.Bind(1, *found);
      if (s.Step()) {
        id = *found;
        hash = s.Text(0);
      }
    }
  }
  OnHashingPool(backend, Backend::kLogIns, reply, [b = &backend, id, hash, password = in.Text("password"), address] {
    return VerifyThenOpenSession(*b, id, hash, password, address);
  });
}

// Runs on a hashing thread and does no database work itself; opening the session is left to the
// closure it returns. A refusal is returned as a closure too, so both outcomes pass through the
// storing stage.
AfterHashing VerifyThenOpenSession(Backend& backend, std::int64_t id, const std::string& hash, const std::string& password,
                                   const std::string& address) {
  // An unknown name costs the same hashing as a wrong password.
  const bool ok = VerifyPassword(hash.empty() ? backend.DummyHash() : hash, password) && id != 0;
  if (!ok) return [] { return Refusal("Wrong user name or password"); };
  backend.AddressAttempts().Refund(address);  // a right password costs its address nothing
  // The session, the log-in count and the record share one transaction. The record is read before
  // the commit, so if PlayerRecord throws, the new session is not committed and the token is not
  // sent.
  return [b = &backend, id] {
    auto c = b->Db().Acquire();
    Transaction t(*c);
    const std::string token = b->OpenSession(*c, id);
    c->Prepare("UPDATE players SET login_count = login_count + 1 WHERE id = ?1").Bind(1, id).Run();
    Json record = PlayerRecord(*c, id, token);
    t.Commit();
    return Envelope(record, "Login successful");
  };
}

server::Response CheckName(Backend& backend, const server::Request& request) {
  const std::string asked = request.Param("name").value_or("");
  CheckText("userName", asked, kNameMax);
  const std::string name = NormalizedName("userName", asked);
  // The answer holds only for this moment: nothing reserves the name, and StoreNewPlayer asks
  // again inside its own transaction.
  auto c = backend.Db().Acquire();
  const bool taken = NameTaken(*c, name);
  // The client's registration page reads a refusal as "taken" and an answer as "free".
  if (taken) return Refusal("User name is taken");
  return Envelope({{"status", true}, {"message", "User name is available"}, {"isAvailable", true}}, "User name is available");
}

}  // namespace

// The key is worked out from the name as asked, so spellings that differ only in what NameKey
// folds lead to one account. The result is nullopt when neither query finds a row.
std::optional<std::int64_t> PlayerByName(Connection& c, std::string_view name) {
  Statement s = c.Prepare("SELECT id FROM players WHERE name_key = ?1");
  s.Bind(1, NameKey(name));
  if (s.Step()) return s.Int(0);
  // An account made before the keys, whose name folds to an older account's, keeps its own spelling.
  Statement kept = c.Prepare("SELECT id FROM players WHERE name_key IS NULL AND user_name = ?1");
  kept.Bind(1, name);
  if (kept.Step()) return kept.Int(0);
  return std::nullopt;
}

void FillNameKeys(Connection& c) {
  Transaction t(c);
  // The rows are collected before any update, because the updates change name_key, the very column
  // the running query would be filtering on.
  std::vector<std::pair<std::int64_t, std::string>> missing;
  {
    // The order decides who gets a shared key: with player 3 "Ann" and player 8 "ann", player 3
    // receives it. Player 8 keeps a NULL key, so it is selected and warned about again on each
    // call.
    Statement s = c.Prepare("SELECT id, user_name FROM players WHERE name_key IS NULL ORDER BY id");
    while (s.Step()) missing.emplace_back(s.Int(0), s.Text(1));
  }
  for (const auto& [id, name] : missing) {
    const std::string key = NameKey(name);
    // Asked anew for each player, so it also sees the keys given out earlier in this loop.
    Statement taken = c.Prepare("SELECT id FROM players WHERE name_key = ?1");
    taken.Bind(1, key);
    if (taken.Step()) {
      dflog::Warning("game: players " + std::to_string(taken.Int(0)) + " and " + std::to_string(id) +
                     " have one name but for case; player " + std::to_string(id) + " logs in by its exact name");
      continue;
    }
    c.Prepare("UPDATE players SET name_key = ?2 WHERE id = ?1").Bind(1, id).Bind(2, key).Run();
  }
  t.Commit();
}

Json PlayerRecord(Connection& c, std::int64_t playerId, const std::string& token) {
  // The numbers passed to s.Text and s.Int below follow this column order, not the order of the
  // JSON fields, so a column added in the middle shifts them. NULLIF turns an empty mobile into
  // NULL, which lets COALESCE fall back to the whatsapp number.
  Statement s = c.Prepare(
      "SELECT user_name, country, gender, email, COALESCE(NULLIF(mobile, ''), whatsapp), full_name, currency, verification_status, created_at, "
      "privileges FROM players WHERE id = ?1");
  s.Bind(1, playerId);
  // Guarded turns this into a 503 and logs the player id.
  if (!s.Step()) throw StorageError("player " + std::to_string(playerId) + " is gone");
  Json r;
  // These three fields are constants of the answer and are not read from the player's row.
  r["registrationStatus"] = "completed";
  r["isUserBanned"] = false;
  r["isLoggedIn"] = 1;
  r["_id"] = std::to_string(playerId);
  r["userName"] = s.Text(0);
  r["fullName"] = s.Text(5);
  r["email"] = s.Text(3);
  r["mobile"] = s.Text(4);
  r["countryOfRecidence"] = s.Text(1);
  r["gender"] = s.Text(2);
  r["accountType"] = "player";
  r["userCurrency"] = s.Text(6);
  r["createdAt"] = std::to_string(s.Int(8));
  r["token"] = token;
  r["verificationId"] = {{"status", s.Text(7)}};
  r["privileges"] = s.Text(9);
  return r;
}

// The handlers keep a reference to the backend, so it must outlive the router.
void AddAccountRoutes(server::Router& routes, Backend& backend) {
  // Both hash a password: they answer from the hashing pool, never holding a request worker.
  routes.AddDeferred("POST", "/api/auth/registerWithTavrim", OpenDeferred([&backend](const server::Request& r, server::Reply reply) {
                       Register(backend, r, reply);
                     }));
  routes.AddDeferred("POST", "/api/auth/loginwithTavrin", OpenDeferred([&backend](const server::Request& r, server::Reply reply) {
                       LogIn(backend, r, reply);
                     }));
  // The handler has nothing left to check: ForPlayer has answered 401 already if the token does
  // not verify.
  routes.Add("GET", "/api/auth/checkAuthentication", ForPlayer(backend, [](const server::Request&, const Player& p) {
               return Envelope({{"userName", p.userName}, {"_id", std::to_string(p.id)}}, "authenticated");
             }));
  // Logging out ends the session on the server: the token is refused from then on, by every route and the room service.
  routes.Add("POST", "/api/auth/logout", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               // Reached only with a live session, so logging out twice with one token gets a 401
               // the second time.
               backend.Revoke(r.BearerToken());
               return Envelope(Json::object(), "logged out");
             }));
  // Open asks for no session, since the name is checked before the player has an account.
  routes.Add("GET", "/api/auth/checkUsernameAvailability/{name}",
             Open([&backend](const server::Request& r) { return CheckName(backend, r); }));
}

}  // namespace game
