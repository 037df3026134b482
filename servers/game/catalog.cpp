// Cards (one-on-one tables and leagues), their availability and prize pools,
// highlighted tables, news, countries and the listings the menus show.
#include <array>

#include "servers/game/input.h"
#include "servers/game/routes.h"

namespace game {

namespace {

constexpr std::string_view kCardColumns =
    "id, kind, game_name, bet_type, entry_fee, currency, goals_to_win, prizes, news, rules, wallet_type, "
    "max_challenge, max_matches, status";

Json CardRecord(const Statement& s, std::int64_t gamesPlayed) {
  Json prizes = Json::array();
  for (const Json& p : Json::parse(s.Text(7), nullptr, false)) {
    if (p.is_number()) prizes.push_back(p.get<double>());
  }
  Json r;
  r["_id"] = s.Text(0);
  r["prize"] = prizes;
  r["gameName"] = s.Text(2);
  r["numberOfGoalsToWin"] = s.Int(6);
  r["entryFee"] = s.Int(4) / 100;
  r["gameCurrency"] = s.Text(5);
  r["betType"] = s.Text(3);
  r["news"] = Json::parse(s.Text(8), nullptr, false);
  r["rules"] = Json::parse(s.Text(9), nullptr, false);
  r["walletType"] = s.Text(10);
  r["brandRefId"] = "";
  Json leaguePrizes = Json::array();
  if (s.Text(1) == "league") {
    int position = 1;
    for (const Json& p : prizes) leaguePrizes.push_back({{"position", position++}, {"prize", p}});
  }
  r["pwfLeaguePrizes"] = leaguePrizes;
  r["gamesPlayed"] = gamesPlayed;
  r["maxChallenge"] = s.Int(11);
  r["status"] = s.Text(13);
  return r;
}

std::int64_t GamesPlayed(Connection& c, std::int64_t playerId, const std::string& cardId) {
  Statement s = c.Prepare(
      "SELECT COUNT(*) FROM matches WHERE card_id = ?1 AND status = 'finished' AND (player_one_id = ?2 OR player_two_id = ?2)");
  s.Bind(1, cardId).Bind(2, playerId);
  return s.Step() ? s.Int(0) : 0;
}

Json Cards(Connection& c, const Player& p, std::string_view kind, const std::string& betType) {
  std::vector<std::pair<std::string, Json>> rows;
  {
    Statement s = c.Prepare(std::string("SELECT ") + std::string(kCardColumns) +
                            " FROM cards WHERE kind = ?1 AND status = 'Active' AND (?2 = '' OR bet_type = ?2) ORDER BY position");
    s.Bind(1, kind).Bind(2, betType);
    while (s.Step()) rows.emplace_back(s.Text(0), CardRecord(s, 0));
  }
  Json list = Json::array();
  for (auto& [id, record] : rows) {
    record["gamesPlayed"] = GamesPlayed(c, p.id, id);
    list.push_back(std::move(record));
  }
  return list;
}

struct CardRow {
  std::string kind;
  std::int64_t entryFee = 0, maxChallenge = 0, maxMatches = 0;
};

std::optional<CardRow> FindCard(Connection& c, const std::string& id) {
  Statement s = c.Prepare("SELECT kind, entry_fee, max_challenge, max_matches FROM cards WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return CardRow{s.Text(0), s.Int(1), s.Int(2), s.Int(3)};
}

std::int64_t Count(Connection& c, std::string_view sql, std::int64_t player, const std::string& card) {
  Statement s = c.Prepare(sql);
  s.Bind(1, player).Bind(2, card);
  return s.Step() ? s.Int(0) : 0;
}

constexpr std::string_view kUnusedTickets = "SELECT COUNT(*) FROM tickets WHERE player_id = ?1 AND card_id = ?2 AND match_id IS NULL";
constexpr std::string_view kAnyTicket = "SELECT COUNT(*) FROM tickets WHERE player_id = ?1 AND card_id = ?2";
constexpr std::string_view kPlayed =
    "SELECT COUNT(*) FROM matches WHERE card_id = ?2 AND status = 'finished' AND (player_one_id = ?1 OR player_two_id = ?1)";

const std::array kCardQuery{Field{"betType", Kind::Text, false, 32}, Field{"userName", Kind::Text, false, 32},
                            Field{"gameId", Kind::Text, false, 64}, Field{"leagueId", Kind::Text, false, 64}};

std::string CardIdFrom(const Input& in, std::string_view name) {
  std::string id = in.Text(name);
  if (id.empty()) throw BadRequest(std::string(name) + " is missing");
  return id;
}

}  // namespace

void AddCatalogRoutes(server::Router& routes, Backend& backend) {
  routes.Add("GET", "/api/league", ForPlayer(backend, [&backend](const server::Request&, const Player& p) {
               auto c = backend.Db().Acquire();
               return Envelope(Cards(*c, p, "league", ""));
             }));
  routes.Add("GET", "/api/getOneonOneCards", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kCardQuery, From::Query);
               auto c = backend.Db().Acquire();
               return Envelope(Cards(*c, p, "oneonone", in.Text("betType")));
             }));
  routes.Add("GET", "/api/getOneonOneCardForPWFMode", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "gameId");
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare(std::string("SELECT ") + std::string(kCardColumns) + " FROM cards WHERE id = ?1");
               s.Bind(1, id);
               if (!s.Step()) return Refusal("No such game " + id, 404);
               Json card = CardRecord(s, 0);
               card["gamesPlayed"] = GamesPlayed(*c, p.id, id);
               return Envelope(card);
             }));
  routes.Add("GET", "/api/getBetAvailability", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "gameId");
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card || card->kind != "oneonone") return Refusal("No such game " + id, 404);
               const std::int64_t unused = Count(*c, kUnusedTickets, p.id, id);
               const std::int64_t played = Count(*c, kPlayed, p.id, id);
               return Envelope({{"round", played + 1},
                                {"remaining", unused},
                                {"totalAllowed", card->maxChallenge},
                                {"userRank", 0},
                                {"totalRankCount", 0},
                                {"maxAllowedMatch", card->maxChallenge},
                                {"freeBets", card->entryFee == 0 ? 1 : 0}});
             }));
  routes.Add("GET", "/api/getLeagueAvailability", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "leagueId");
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card || card->kind != "league") return Refusal("No such league " + id, 404);
               const bool entered = card->entryFee == 0 || Count(*c, kAnyTicket, p.id, id) > 0;
               const std::int64_t played = Count(*c, kPlayed, p.id, id);
               return Envelope({{"round", played + 1},
                                {"remaining", entered ? std::max<std::int64_t>(0, card->maxMatches - played) : 0},
                                {"totalAllowed", card->maxMatches},
                                {"userRank", 0},
                                {"totalRankCount", 0},
                                {"maxAllowedMatch", card->maxMatches},
                                {"freeBets", 0}});
             }));
  routes.Add("GET", "/api/getprizepoolAmount", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "leagueId");
               auto c = backend.Db().Acquire();
               if (!FindCard(*c, id)) return Refusal("No such league " + id, 404);
               Statement s = c->Prepare("SELECT COALESCE(SUM(price), 0) FROM tickets WHERE card_id = ?1");
               s.Bind(1, id);
               return Envelope({{"prizepoolAmount", s.Step() ? s.Int(0) / 100 : 0}});
             }));
  routes.Add("GET", "/api/playableTable/{id}", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               const std::string id = r.Param("id").value_or("");
               CheckText("id", id, 64);
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card) return Plain({{"status", "false"}, {"message", "No such table " + id}}, 404);
               return Plain({{"status", "true"},
                             {"data", {{"status", "playable"}, {"currentTime", std::to_string(backend.Now())}}},
                             {"message", "The table is open"}});
             }));
  routes.Add("GET", "/api/highLightedTables", ForPlayer(backend, [&backend](const server::Request&, const Player&) {
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare("SELECT id, bet_type FROM cards WHERE highlighted = 1 AND status = 'Active' ORDER BY position");
               Json list = Json::array();
               while (s.Step()) list.push_back({{"_id", s.Text(0)}, {"betType", s.Text(1)}});
               return Envelope(list);
             }));
  static constexpr std::array kChallengeFields{Field{"Authorization", Kind::Text, false, 512},
                                               Field{"Content-Type", Kind::Text, false, 64},
                                               Field{"gameId", Kind::Text, true, 64},
                                               Field{"idempotentKey", Kind::Text, false, 128}};
  routes.Add("POST", "/api/CheckChallengeCounts", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               // The body's own "Authorization" is ignored: the header is the session.
               const std::string id = Input::Read(r, kChallengeFields).Text("gameId");
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card) return Refusal("No such game " + id, 404);
               const std::int64_t played = Count(*c, kPlayed, p.id, id);
               return Envelope({{"challengeCount", played},
                                {"maxChallenge", card->maxChallenge},
                                {"canChallenge", card->maxChallenge == 0 || played < card->maxChallenge}});
             }));
  static constexpr std::array kListing{Field{"limit", Kind::Int, false}, Field{"page", Kind::Text, false, 16},
                                       Field{"status", Kind::Text, false, 16}};
  for (const char* path : {"/api/chillzone/getChillzoneList", "/api/brand/getBrandList"}) {
    routes.Add("POST", path, ForPlayer(backend, [](const server::Request& r, const Player&) {
                 Input::Read(r, kListing);
                 return Envelope(Json::array());  // no partner zones or brands on the local server
               }));
  }
  routes.Add("GET", "/api/news", ForPlayer(backend, [&backend](const server::Request&, const Player&) {
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare("SELECT id, text, country FROM news ORDER BY id");
               Json list = Json::array();
               while (s.Step()) list.push_back({{"_id", std::to_string(s.Int(0))}, {"text", s.Text(1)}, {"country", s.Text(2)}});
               return Envelope(list);
             }));
  routes.Add("GET", "/api/countries", Open([&backend](const server::Request&) {
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare("SELECT name, code, currency, dial_code FROM countries ORDER BY position");
               Json list = Json::array();
               while (s.Step()) {
                 list.push_back({{"country", s.Text(0)}, {"code", s.Text(1)}, {"currency", s.Text(2)}, {"dialCode", s.Text(3)}});
               }
               return Envelope(list);
             }));
}

}  // namespace game
