// Account recovery with what registration takes: the user name and the mobile (WhatsApp)
// number. A reset code goes to the account's own number, kept here only as a salted
// digest; the user name goes to the number it was registered with. Every answer is the
// same whether or not an account matches, so nobody learns who plays here, and each
// road is limited per address and per account.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "servers/game/accounts.h"
#include "servers/game/input.h"
#include "servers/game/names.h"
#include "servers/game/routes.h"
#include "servers/game/secrets.h"

namespace game {

namespace {

constexpr std::int64_t kResetLifetime = 15 * 60;  // seconds a reset code holds
constexpr std::int64_t kResetInterval = 30;       // seconds before another code is sent
constexpr std::int64_t kResetAttempts = 5;        // wrong codes before a new one is needed
constexpr std::size_t kPasswordMin = 6;

constexpr std::string_view kCodeOnItsWay =
    "If an account has this user name and number, a code is on its way to that number";
constexpr std::string_view kNameOnItsWay = "If an account has this number, its user name is on its way to it";
constexpr std::string_view kWrongCode = "The code is wrong or has expired; ask for a new one";
constexpr std::string_view kTooMany = "Too many recovery requests; try again later";

// The number as typed or as stored: its digits only, so "+254 712-345678" is "+254712345678".
std::string Digits(std::string_view number) {
  std::string out;
  for (char c : number)
    if (c >= '0' && c <= '9') out.push_back(c);
  return out;
}

// Charged per address and per account (a name's key, or a number): an answer is a 429 to send.
std::optional<server::Response> Limited(Backend& backend, const server::Request& r, const std::string& account) {
  if (!backend.RecoveryAddresses().Allow(r.remoteAddress)) return TooMany(backend.RecoveryAddresses(), r.remoteAddress, kTooMany);
  if (!backend.RecoveryAccounts().Allow(account)) return TooMany(backend.RecoveryAccounts(), account, kTooMany);
  return std::nullopt;
}

// The account's registered number, when it has one and it is `number`.
std::optional<std::string> RegisteredNumber(Connection& c, std::int64_t id, const std::string& number) {
  Statement s = c.Prepare("SELECT COALESCE(NULLIF(mobile, ''), whatsapp) FROM players WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  const std::string registered = s.Text(0);
  if (Digits(registered).empty() || Digits(registered) != Digits(number)) return std::nullopt;
  return registered;
}

server::Response AskForResetCode(Backend& backend, const server::Request& r) {
  static constexpr std::array kFields{Field{"userName", Kind::Text, true, 32}, Field{"mobile", Kind::Text, true, 24}};
  const Input in = Input::Read(r, kFields);
  const std::string name = NormalizedName("userName", in.Text("userName"));
  if (Digits(in.Text("mobile")).size() < 6) return Plain({{"status", false}, {"message", "Enter the mobile number you registered with"}});
  if (auto refused = Limited(backend, r, NameKey(name))) return *refused;
  const std::int64_t now = backend.Now();
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  const auto id = PlayerByName(*c, name);
  const auto number = id ? RegisteredNumber(*c, *id, in.Text("mobile")) : std::nullopt;
  if (id && number) {
    Statement last = c->Prepare("SELECT expires_at FROM password_resets WHERE player_id = ?1");
    last.Bind(1, *id);
    const bool tooSoon = last.Step() && last.Int(0) - kResetLifetime + kResetInterval > now;
    if (!tooSoon) {
      std::string code = backend.Providers().newCode();
      const std::string salt = NewToken();
      c->Prepare(
           "INSERT INTO password_resets (player_id, salt, digest, expires_at, attempts) VALUES (?1, ?2, ?3, ?4, 0) "
           "ON CONFLICT(player_id) DO UPDATE SET salt = excluded.salt, digest = excluded.digest, "
           "expires_at = excluded.expires_at, attempts = 0")
          .Bind(1, *id)
          .Bind(2, salt)
          .Bind(3, TokenDigest(salt + code))
          .Bind(4, now + kResetLifetime)
          .Run();
      backend.Providers().codes->Send(*number, "Your Disc Football password reset code is " + code);
      std::fill(code.begin(), code.end(), '0');
      dflog::Info("game: a password reset code went to player " + std::to_string(*id));
    }
  }
  t.Commit();
  return Plain({{"status", true}, {"message", kCodeOnItsWay}});
}

void ResetPassword(Backend& backend, const server::Request& r, const server::Reply& reply) {
  static constexpr std::array kFields{Field{"userName", Kind::Text, true, 32}, Field{"code", Kind::Text, true, 12},
                                      Field{"password", Kind::Text, true, 128},
                                      Field{"confirmPassword", Kind::Text, true, 128}};
  const Input in = Input::Read(r, kFields);
  const std::string name = NormalizedName("userName", in.Text("userName"));
  const std::string password = in.Text("password");
  if (password.size() < kPasswordMin)
    return reply(Plain({{"status", false}, {"message", "The password must have at least 6 characters"}}));
  if (password != in.Text("confirmPassword")) return reply(Plain({{"status", false}, {"message", "Your Password does not match!"}}));
  if (auto refused = Limited(backend, r, NameKey(name))) return reply(*refused);
  std::int64_t id = 0;
  {
    auto c = backend.Db().Acquire();
    Transaction t(*c);
    const auto found = PlayerByName(*c, name);
    Statement s = c->Prepare("SELECT salt, digest, expires_at, attempts FROM password_resets WHERE player_id = ?1");
    s.Bind(1, found.value_or(0));
    if (!found || !s.Step() || s.Int(2) <= backend.Now() || s.Int(3) >= kResetAttempts) return reply(Refusal(kWrongCode));
    if (TokenDigest(s.Text(0) + in.Text("code")) != s.Text(1)) {
      c->Prepare("UPDATE password_resets SET attempts = attempts + 1 WHERE player_id = ?1").Bind(1, *found).Run();
      t.Commit();
      return reply(Refusal(kWrongCode));
    }
    // Spent as it is checked: the same code never changes the password twice.
    c->Prepare("DELETE FROM password_resets WHERE player_id = ?1").Bind(1, *found).Run();
    t.Commit();
    id = *found;
  }
  OnHashingPool(backend, Backend::kRegistrations, reply, [b = &backend, id, password] {
    return AfterHashing([b, id, hash = HashPassword(password, b->Cost())] {
      auto c = b->Db().Acquire();
      Transaction t(*c);
      c->Prepare("UPDATE players SET password_hash = ?2 WHERE id = ?1").Bind(1, id).Bind(2, hash).Run();
      // Whoever held a session with the old password holds it no more.
      c->Prepare("UPDATE sessions SET revoked = 1 WHERE player_id = ?1 AND revoked = 0").Bind(1, id).Run();
      t.Commit();
      dflog::Info("game: player " + std::to_string(id) + " set a new password with a reset code");
      return Plain({{"status", true}, {"message", "Your password is changed; log in with it"}});
    });
  });
}

server::Response SendUserName(Backend& backend, const server::Request& r) {
  static constexpr std::array kFields{Field{"mobile", Kind::Text, true, 24}};
  const std::string number = Input::Read(r, kFields).Text("mobile");
  const std::string digits = Digits(number);
  if (digits.size() < 6) return Plain({{"status", false}, {"message", "Enter the mobile number you registered with"}});
  if (auto refused = Limited(backend, r, "number:" + digits)) return *refused;
  std::vector<std::pair<std::string, std::string>> found;  // (number as registered, user name)
  {
    auto c = backend.Db().Acquire();
    Statement s = c->Prepare(
        "SELECT COALESCE(NULLIF(mobile, ''), whatsapp), user_name FROM players WHERE mobile IN (?1, ?2) OR whatsapp IN (?1, ?2)");
    s.Bind(1, "+" + digits).Bind(2, digits);
    while (s.Step()) found.emplace_back(s.Text(0), s.Text(1));
  }
  for (const auto& [registered, name] : found) backend.Providers().codes->Send(registered, "Your Disc Football user name is " + name);
  return Plain({{"status", true}, {"message", kNameOnItsWay}});
}

}  // namespace

void AddRecoveryRoutes(server::Router& routes, Backend& backend) {
  routes.Add("POST", "/api/auth/forgotpassword", Open([&backend](const server::Request& r) { return AskForResetCode(backend, r); }));
  // The new password is hashed off the request workers, as a registration's is.
  routes.AddDeferred("POST", "/api/auth/resetPassword", OpenDeferred([&backend](const server::Request& r, server::Reply reply) {
                       ResetPassword(backend, r, reply);
                     }));
  routes.Add("POST", "/api/auth/getUsername", Open([&backend](const server::Request& r) { return SendUserName(backend, r); }));
}

}  // namespace game
