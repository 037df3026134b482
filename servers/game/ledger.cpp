/*
 * Post works out each leg's new balance, then writes one posting row, an entry per leg and the
 * changed balances. The account's name decides where a balance is kept: one that parses as a
 * player's goes to wallets or coin_wallets and also gets a transactions row, any other goes to
 * ledger_accounts. Post opens no transaction of its own, so the caller's must hold all these
 * writes together; otherwise a failure midway could leave entries and stored balances apart.
 */
#include "servers/game/ledger.h"

#include <charconv>
#include <optional>

namespace game {

namespace {

struct PlayerAccount {
  std::int64_t playerId = 0;
  std::string brandId;  // empty: the cash wallet
};

std::optional<PlayerAccount> ParsePlayerAccount(std::string_view account) {
  const bool cash = account.starts_with("cash:");
  if (!cash && !account.starts_with("coin:")) return std::nullopt;
  // Both prefixes are five characters, so one cut serves both: "coin:7:acme" leaves "7:acme",
  // which splits at its first colon into player 7 and brand "acme", while "cash:7" leaves just the
  // id.
  std::string_view rest = account.substr(5);
  const std::size_t colon = rest.find(':');
  std::string_view id = cash ? rest : rest.substr(0, colon);
  if (!cash && colon == std::string_view::npos) return std::nullopt;
  PlayerAccount a;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), a.playerId);
  // The number must fill the whole id and be positive: "cash:7x" and "cash:0" are not player
  // accounts, and callers then treat them as names in ledger_accounts.
  if (error != std::errc() || end != id.data() + id.size() || a.playerId <= 0) return std::nullopt;
  if (!cash) a.brandId = std::string(rest.substr(colon + 1));
  return a;
}

// Nullopt means there is no row, which Post must tell apart from a balance of 0.
std::optional<std::int64_t> PlayerBalance(Connection& c, const PlayerAccount& a) {
  Statement s = a.brandId.empty() ? c.Prepare("SELECT balance FROM wallets WHERE player_id = ?1")
                                  : c.Prepare("SELECT balance FROM coin_wallets WHERE player_id = ?1 AND brand_id = ?2");
  s.Bind(1, a.playerId);
  if (!a.brandId.empty()) s.Bind(2, a.brandId);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

void SetPlayerBalance(Connection& c, const PlayerAccount& a, std::int64_t balance) {
  if (a.brandId.empty()) {
    // Only an update: a cash wallet is not created here, and Post has already refused a player
    // without one.
    c.Prepare("UPDATE wallets SET balance = ?2 WHERE player_id = ?1").Bind(1, a.playerId).Bind(2, balance).Run();
    return;
  }
  c.Prepare(
       "INSERT INTO coin_wallets (player_id, brand_id, balance) VALUES (?1, ?2, ?3) "
       "ON CONFLICT(player_id, brand_id) DO UPDATE SET balance = excluded.balance")
      .Bind(1, a.playerId)
      .Bind(2, a.brandId)
      .Bind(3, balance)
      .Run();
}

}  // namespace

std::string CashAccount(std::int64_t playerId) { return "cash:" + std::to_string(playerId); }
std::string CoinAccount(std::int64_t playerId, std::string_view brandId) {
  return "coin:" + std::to_string(playerId) + ":" + std::string(brandId);
}

std::int64_t Balance(Connection& c, std::string_view account) {
  if (const auto player = ParsePlayerAccount(account)) return PlayerBalance(c, *player).value_or(0);
  Statement s = c.Prepare("SELECT balance FROM ledger_accounts WHERE name = ?1");
  s.Bind(1, account);
  return s.Step() ? s.Int(0) : 0;
}

bool Post(Connection& c, const Posting& posting, const std::vector<Leg>& legs, std::int64_t now) {
  std::int64_t sum = 0;
  for (const Leg& leg : legs) sum += leg.amount;
  // The size check also stops an empty list, whose sum is 0 too.
  if (sum != 0 || legs.size() < 2) throw StorageError("a ledger posting must balance");
  // Every check before the first write: a refused posting leaves nothing behind.
  std::vector<std::int64_t> after;
  for (const Leg& leg : legs) {
    const auto player = ParsePlayerAccount(leg.account);
    if (!player) {
      // No floor here: an account that is not a player's may go negative, as the other side of a
      // player's credit.
      after.push_back(Balance(c, leg.account) + leg.amount);
      continue;
    }
    const auto balance = PlayerBalance(c, *player);
    if (!balance && player->brandId.empty()) return false;  // no wallet
    // A missing coin wallet counts as 0, so a credit can open it. With 300 held, a leg of -500
    // gives -200 and the posting is refused.
    const std::int64_t next = balance.value_or(0) + leg.amount;
    if (next < 0) return false;
    after.push_back(next);
  }
  c.Prepare("INSERT INTO ledger_postings (kind, reference, created_at) VALUES (?1, ?2, ?3)")
      .Bind(1, posting.kind)
      .Bind(2, posting.reference)
      .Bind(3, now)
      .Run();
  // Read before the entries go in, since their inserts would replace the last id.
  const std::int64_t postingId = c.LastInsertId();
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const Leg& leg = legs[i];
    c.Prepare("INSERT INTO ledger_entries (posting_id, account, amount) VALUES (?1, ?2, ?3)")
        .Bind(1, postingId)
        .Bind(2, leg.account)
        .Bind(3, leg.amount)
        .Run();
    const auto player = ParsePlayerAccount(leg.account);
    if (!player) {
      c.Prepare(
           "INSERT INTO ledger_accounts (name, balance) VALUES (?1, ?2) "
           "ON CONFLICT(name) DO UPDATE SET balance = excluded.balance")
          .Bind(1, leg.account)
          .Bind(2, after[i])
          .Run();
      continue;
    }
    SetPlayerBalance(c, *player, after[i]);
    c.Prepare(
         "INSERT INTO transactions (player_id, amount, balance_after, kind, reference, created_at, wallet_type, brand_id, "
         "status, posting_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .Bind(1, player->playerId)
        .Bind(2, leg.amount)
        .Bind(3, after[i])
        .Bind(4, posting.kind)
        .Bind(5, posting.reference)
        .Bind(6, now)
        .Bind(7, player->brandId.empty() ? "wallet" : "coinWallet")
        .Bind(8, player->brandId)
        .Bind(9, posting.status)
        .Bind(10, postingId)
        .Run();
  }
  return true;
}

// Adds up the entries, not the stored balances; COALESCE turns the NULL that SUM gives for an
// empty table into 0.
std::int64_t LedgerSum(Connection& c) {
  Statement s = c.Prepare("SELECT COALESCE(SUM(amount), 0) FROM ledger_entries");
  return s.Step() ? s.Int(0) : 0;
}

}  // namespace game
