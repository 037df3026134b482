#include "servers/game/settlement.h"

#include <vector>

#include "platform/log/log.h"
#include "servers/game/match_rows.h"
#include "servers/game/table_wallet.h"

namespace game {

namespace {

// The newest match of the room for these two players (slot 0 its player one) that waits.
std::optional<MatchRow> Waiting(Connection& c, const std::string& room, const std::array<std::int64_t, 2>& players) {
  Statement s = c.Prepare(std::string("SELECT ") + std::string(kMatchColumns) +
                          " FROM matches WHERE status = 'pending' AND room_name = ?1 AND player_one_id = ?2 AND player_two_id = ?3 "
                          "ORDER BY id DESC LIMIT 1");
  s.Bind(1, room).Bind(2, players[0]).Bind(3, players[1]);
  if (!s.Step()) return std::nullopt;
  return ReadMatch(s);
}

struct Entry {
  std::int64_t player = 0, price = 0;
  TableWallet wallet;  // what it was paid from
};

std::vector<Entry> Entries(Connection& c, std::int64_t matchId) {
  std::vector<Entry> out;
  Statement s = c.Prepare("SELECT player_id, price, brand_id FROM tickets WHERE match_id = ?1 ORDER BY id");
  s.Bind(1, matchId);
  while (s.Step()) out.push_back({s.Int(0), s.Int(1), TableWallet{s.Text(2)}});
  return out;
}

// Every entry of the match back to its buyer.
void ReturnEntries(Connection& c, const MatchRow& m, std::int64_t now) {
  for (const Entry& e : Entries(c, m.id))
    if (e.price > 0) MoveInWallet(c, e.wallet, e.player, e.price, "refund", std::to_string(m.id), now);
}

// The prize the table names for its winner, in cents (0 for none).
std::int64_t TablePrize(Connection& c, const std::string& card) {
  Statement s = c.Prepare("SELECT kind, prizes FROM cards WHERE id = ?1");
  s.Bind(1, card);
  if (!s.Step() || s.Text(0) != "oneonone") return 0;
  const Json prizes = Json::parse(s.Text(1), nullptr, false);
  if (!prizes.is_array() || prizes.empty() || !prizes[0].is_number_integer()) return 0;
  return std::max<std::int64_t>(0, prizes[0].get<std::int64_t>()) * 100;
}

// Money follows the settled result, from what the two entries pooled: the winner gets
// the table's prize (never more than the pool) in the wallet the entries were paid
// from, a draw gives each entry back.
void PayOut(Connection& c, const MatchRow& m, int winnerSlot, std::int64_t now) {
  if (m.card.empty()) return;
  const std::vector<Entry> entries = Entries(c, m.id);
  std::int64_t pool = 0;
  for (const Entry& e : entries) pool += e.price;
  if (pool <= 0) return;
  bool oneWallet = true;
  for (const Entry& e : entries) oneWallet = oneWallet && e.wallet.brand == entries.front().wallet.brand;
  // Coins and cash do not pool: entries paid from two wallets each go back.
  if (winnerSlot < 0 || !oneWallet) return ReturnEntries(c, m, now);
  const std::int64_t named = TablePrize(c, m.card);
  const std::int64_t prize = std::min(named, pool);
  if (named > pool) dflog::Warning("match " + std::to_string(m.id) + ": the table's prize is more than the entries pooled; the pool is paid");
  const std::int64_t winner = winnerSlot == 0 ? m.p1Id : m.p2Id;
  if (prize > 0) MoveInWallet(c, entries.front().wallet, winner, prize, "prize", std::to_string(m.id), now);
}

void VoidRow(Connection& c, const MatchRow& m, std::string_view why, std::int64_t now) {
  c.Prepare("UPDATE matches SET status = 'finished', is_valid = 0, reason = ?2, winner_name = '', finished_at = ?3 "
            "WHERE id = ?1 AND status = 'pending'")
      .Bind(1, m.id)
      .Bind(2, std::string("void: ") + std::string(why))
      .Bind(3, now)
      .Run();
  // Once: only the call that moved it from waiting returns the entries.
  if (c.Changes() != 1) return;
  ReturnEntries(c, m, now);
  dflog::Info("match " + std::to_string(m.id) + " of room " + m.room + " is void (" + std::string(why) + "); entries returned");
}

}  // namespace

void Ledger::Settle(const server::SettledMatch& s) {
  auto c = backend_->Db().Acquire();
  Transaction t(*c);
  const auto m = Waiting(*c, s.room, s.players);
  if (!m) return;  // a room without a match of the backend (a runner's), or settled before
  const std::string winner = s.winnerSlot == 0 ? m->p1 : s.winnerSlot == 1 ? m->p2 : "DRAW";
  c->Prepare(
       "UPDATE matches SET status = 'finished', winner_name = ?2, p1_goal = ?3, p2_goal = ?4, p1_duration = ?5, "
       "p2_duration = ?6, duration = ?7, reason = ?8, is_valid = 1, result_by = NULL, finished_at = ?9 "
       "WHERE id = ?1 AND status = 'pending'")
      .Bind(1, m->id)
      .Bind(2, winner)
      .Bind(3, s.goals[0])
      .Bind(4, s.goals[1])
      .Bind(5, std::to_string(s.turnSeconds[0]))
      .Bind(6, std::to_string(s.turnSeconds[1]))
      .Bind(7, std::to_string(s.turnSeconds[0] + s.turnSeconds[1]))
      .Bind(8, s.reason)
      .Bind(9, backend_->Now())
      .Run();
  if (c->Changes() != 1) return;
  PayOut(*c, *m, s.winnerSlot, backend_->Now());
  t.Commit();
  dflog::Info("match " + std::to_string(m->id) + " of room " + s.room + " settled: " + s.line);
}

void Ledger::Void(const server::VoidedMatch& v) {
  auto c = backend_->Db().Acquire();
  Transaction t(*c);
  const auto m = Waiting(*c, v.room, v.players);
  if (!m) return;
  VoidRow(*c, *m, v.why, backend_->Now());
  t.Commit();
}

void Ledger::VoidUnplayed(const std::string& room, const std::string& why) {
  auto c = backend_->Db().Acquire();
  Transaction t(*c);
  std::vector<MatchRow> waiting;
  {
    Statement s = c->Prepare(std::string("SELECT ") + std::string(kMatchColumns) + " FROM matches WHERE status = 'pending' AND room_name = ?1");
    s.Bind(1, room);
    while (s.Step()) waiting.push_back(ReadMatch(s));
  }
  for (const MatchRow& m : waiting) VoidRow(*c, m, why, backend_->Now());
  t.Commit();
}

void Ledger::VoidUnsettled(std::string_view why) {
  auto c = backend_->Db().Acquire();
  Transaction t(*c);
  std::vector<MatchRow> waiting;
  {
    Statement s = c->Prepare(std::string("SELECT ") + std::string(kMatchColumns) + " FROM matches WHERE status = 'pending'");
    while (s.Step()) waiting.push_back(ReadMatch(s));
  }
  for (const MatchRow& m : waiting) VoidRow(*c, m, why, backend_->Now());
  t.Commit();
}

}  // namespace game
