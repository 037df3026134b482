// The account's e-mail address, proven by a code: the player asks for a code to an
// address (it goes there, kept here only as a salted digest), and the address becomes
// the account's, verified, only when that code comes back from the same account. The
// same road answers whether the address is verified. Codes are limited per account
// and per address, spent as they are checked, and die after a few wrong tries.
#include <algorithm>
#include <array>
#include <string>

#include "platform/log/log.h"
#include "servers/game/email_activation.h"
#include "servers/game/input.h"
#include "servers/game/secrets.h"

namespace game {

namespace {

constexpr std::int64_t kCodeLifetime = 30 * 60;  // seconds a code holds
constexpr std::int64_t kCodeInterval = 30;       // seconds before another code is sent
constexpr std::int64_t kCodeAttempts = 5;        // wrong codes before a new one is needed
constexpr std::string_view kWrongCode = "The code is wrong or has expired; ask for a new one";
constexpr std::string_view kInUse = "This e-mail address belongs to another account";
constexpr std::string_view kTooMany = "Too many e-mail codes asked for; try again later";

// One "@" with a name before it and a dotted domain after it; no spaces or controls.
bool LooksLikeAnEmail(std::string_view email) {
  if (email.size() < 6 || email.size() > 128) return false;
  if (std::any_of(email.begin(), email.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return false;
  const auto at = email.find('@');
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = email.substr(at + 1);
  const auto dot = domain.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

// An address is one account's: the one that holds it already keeps it.
bool HeldByAnother(Connection& c, const std::string& email, std::int64_t player) {
  Statement s = c.Prepare("SELECT 1 FROM players WHERE email = ?1 AND id <> ?2");
  s.Bind(1, email).Bind(2, player);
  return s.Step();
}

server::Response SendCode(Backend& backend, const server::Request& r, const Player& p) {
  static constexpr std::array kFields{Field{"email", Kind::Text, true, 128}};
  const std::string email = Input::Read(r, kFields).Text("email");
  if (!LooksLikeAnEmail(email)) return Refusal("Enter a valid e-mail address");
  if (!backend.RecoveryAddresses().Allow(r.remoteAddress)) return TooMany(backend.RecoveryAddresses(), r.remoteAddress, kTooMany);
  const std::string account = "email:" + std::to_string(p.id);
  if (!backend.RecoveryAccounts().Allow(account)) return TooMany(backend.RecoveryAccounts(), account, kTooMany);
  const std::int64_t now = backend.Now();
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  if (HeldByAnother(*c, email, p.id)) return Refusal(kInUse);
  Statement last = c->Prepare("SELECT expires_at FROM email_codes WHERE player_id = ?1");
  last.Bind(1, p.id);
  if (last.Step() && last.Int(0) - kCodeLifetime + kCodeInterval > now)
    return Refusal("A code was sent a moment ago; wait half a minute before asking again");
  std::string code = backend.Providers().newCode();
  const std::string salt = NewToken();
  c->Prepare(
       "INSERT INTO email_codes (player_id, email, salt, digest, expires_at, attempts) VALUES (?1, ?2, ?3, ?4, ?5, 0) "
       "ON CONFLICT(player_id) DO UPDATE SET email = excluded.email, salt = excluded.salt, digest = excluded.digest, "
       "expires_at = excluded.expires_at, attempts = 0")
      .Bind(1, p.id)
      .Bind(2, email)
      .Bind(3, salt)
      .Bind(4, TokenDigest(salt + code))
      .Bind(5, now + kCodeLifetime)
      .Run();
  t.Commit();
  backend.Providers().codes->Send(email, "Your Disc Football e-mail code is " + code);
  std::fill(code.begin(), code.end(), '0');
  dflog::Info("game: an e-mail code went to player " + std::to_string(p.id) + "'s new address");
  return Plain({{"status", true}, {"message", "A code is on its way to " + email}});
}

// A GET answers the account's e-mail state; a POST with the code proves the address first
// (a code in a form body, never in an address that logs keep).
server::Response Activate(Backend& backend, const server::Request& r, const Player& p) {
  static constexpr std::array kFields{Field{"code", Kind::Text, true, 12}};
  const std::string code = r.method == "POST" ? Input::Read(r, kFields).Text("code") : std::string();
  if (r.method == "POST" && code.empty()) return Refusal(kWrongCode);
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  if (!code.empty()) {
    Statement s = c->Prepare("SELECT email, salt, digest, expires_at, attempts FROM email_codes WHERE player_id = ?1");
    s.Bind(1, p.id);
    if (!s.Step() || s.Int(3) <= backend.Now() || s.Int(4) >= kCodeAttempts) return Refusal(kWrongCode);
    if (TokenDigest(s.Text(1) + code) != s.Text(2)) {
      c->Prepare("UPDATE email_codes SET attempts = attempts + 1 WHERE player_id = ?1").Bind(1, p.id).Run();
      t.Commit();
      return Refusal(kWrongCode);
    }
    const std::string email = s.Text(0);
    // Another account took the address while this code was on its way.
    if (HeldByAnother(*c, email, p.id)) {
      c->Prepare("DELETE FROM email_codes WHERE player_id = ?1").Bind(1, p.id).Run();
      t.Commit();
      return Refusal(kInUse);
    }
    c->Prepare("DELETE FROM email_codes WHERE player_id = ?1").Bind(1, p.id).Run();
    c->Prepare("UPDATE players SET email = ?2, email_verified = 1 WHERE id = ?1").Bind(1, p.id).Bind(2, email).Run();
    t.Commit();
    dflog::Info("game: player " + std::to_string(p.id) + " verified an e-mail address");
  }
  Statement s = c->Prepare("SELECT email, email_verified FROM players WHERE id = ?1");
  s.Bind(1, p.id);
  const bool found = s.Step();
  const std::string email = found ? s.Text(0) : std::string();
  const bool verified = found && s.Int(1) != 0 && !email.empty();
  return Plain({{"status", true},
                {"message", verified ? "Your e-mail address " + email + " is verified" : std::string("Your e-mail address is not verified")},
                {"email", verified ? email : std::string()},
                {"emailVerified", verified}});
}

}  // namespace

void AddEmailRoutes(server::Router& routes, Backend& backend) {
  routes.Add("POST", "/api/auth/resendVerificationEmail",
             ForPlayer(backend, [&backend](const server::Request& r, const Player& p) { return SendCode(backend, r, p); }));
  for (const char* method : {"GET", "POST"})
    routes.Add(method, "/api/auth/activateAccount",
               ForPlayer(backend, [&backend](const server::Request& r, const Player& p) { return Activate(backend, r, p); }));
}

}  // namespace game
