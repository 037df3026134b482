// The entry purchases (the balance and the payments are in payments.cpp). Prices come from
// the cards table, never from the client's "amount", and are paid from the wallet the
// card names, never from another the client's "mode" asks for; a repeated idempotency
// key gets the first answer and charges nothing again.
#include <array>

#include "platform/log/log.h"
#include "servers/game/friends_league.h"
#include "servers/game/input.h"
#include "servers/game/routes.h"
#include "servers/game/table_access.h"
#include "servers/game/table_wallet.h"
#include "servers/game/tournament_games.h"

namespace game {

namespace {

const std::array kPurchaseFields{Field{"mode", Kind::Text, true, 16}, Field{"gameId", Kind::Text, false, 64},
                                 Field{"leagueId", Kind::Text, false, 64}, Field{"amount", Kind::Text, false, 32},
                                 Field{"idempotentKey", Kind::Text, false, 128}};

struct Price {
  std::int64_t fee = 0;
  std::int64_t prize = 0;  // first prize
  std::optional<std::string> closed;  // why the buyer may not enter the table
};

std::optional<Price> CardPrice(Connection& c, const std::string& id, std::string_view kind, std::int64_t buyer) {
  Statement s = c.Prepare("SELECT entry_fee, prizes, currency, details, wallet_type FROM cards WHERE id = ?1 AND kind = ?2 AND status = 'Active'");
  s.Bind(1, id).Bind(2, kind);
  if (!s.Step()) return std::nullopt;
  Price p{s.Int(0), 0, TableClosedTo(Json::parse(s.Text(3), nullptr, false), s.Text(2), s.Int(0), s.Text(4) == "coinWallet",
                              PlaceOf(c, buyer))};
  const Json prizes = Json::parse(s.Text(1), nullptr, false);
  if (prizes.is_array() && !prizes.empty() && prizes[0].is_number()) p.prize = prizes[0].get<std::int64_t>();
  return p;
}

// One purchase of an entry (ticket) for a card, charged at the card's price.
server::Response Purchase(Backend& backend, const server::Request& r, const Player& p, std::string_view kind) {
  const Input in = Input::Read(r, kPurchaseFields);
  const std::string idField = kind == "league" ? "leagueId" : "gameId";
  const std::string id = in.Text(idField);
  if (id.empty()) throw BadRequest(idField + " is missing");
  const std::string mode = in.Text("mode");
  if (mode != "wallet" && mode != "coinWallet") return Refusal("mode must be wallet or coinWallet");
  const std::string key = IdempotencyKey(r, in.Text("idempotentKey"));
  const std::int64_t now = backend.Now();

  auto c = backend.Db().Acquire();
  Transaction t(*c);
  server::Response answer = Once(*c, p.id, kind == "league" ? "purchaseLeague" : "purchaseBet", key, [&] {
    const auto price = CardPrice(*c, id, kind, p.id);
    if (!price) return Refusal("No such entry " + id, 404);
    if (price->closed) return Refusal(*price->closed, 403);
    const auto wallet = ReadTableWallet(*c, id);
    if (!wallet) return Refusal("This table names no coin to pay with", 403);
    if (mode != wallet->Mode())
      return Refusal(wallet->Coins() ? "This table is paid in its brand's coins" : "This table is paid from the wallet", 403);
    // A friends league's entry is a sign-up: in its window, to a free seat, once.
    if (const auto league = kind == "oneonone" ? ReadFriendsLeague(*c, id) : std::nullopt)
      if (const std::string refused = SignUpRefusal(*c, *league, id, p.id, now); !refused.empty()) return Refusal(refused, 403);
    if (price->fee > 0 && !MoveInWallet(*c, *wallet, p.id, -price->fee, "entry", id, now))
      return Refusal(wallet->Coins() ? "Insufficient coins" : "Insufficient balance");
    c->Prepare("INSERT INTO tickets (player_id, card_id, price, created_at, brand_id) VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(1, p.id)
        .Bind(2, id)
        .Bind(3, price->fee)
        .Bind(4, now)
        .Bind(5, wallet->brand)
        .Run();
    if (kind == "league") return Envelope(true, "Entry bought");
    return Envelope({{"win", std::to_string(price->prize)}, {"loss", std::to_string(price->fee / 100)}, {"amount", price->fee / 100}},
                    "Entry bought");
  }, now, RequestDigest(r));
  t.Commit();
  return answer;
}

}  // namespace

void AddWalletRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context) {
  routes.Add("POST", "/api/purchaseBet", ForPlayer(backend, [&backend, &context](const server::Request& r, const Player& p) {
               if (const auto tournament = TournamentOfGame(Input::Read(r, kPurchaseFields).Text("gameId")))
                 return TournamentPurchase(context, *tournament, p);
               return Purchase(backend, r, p, "oneonone");
             }));
  routes.Add("POST", "/api/purchaseLeague", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               return Purchase(backend, r, p, "league");
             }));
}

}  // namespace game
