// Cards (one-on-one tables and leagues), their availability and prize pools,
// highlighted tables, news, countries and the listings the menus show.
#include <algorithm>
#include <array>
#include <charconv>

#include "servers/game/friends_league.h"
#include "servers/game/input.h"
#include "servers/game/routes.h"
#include "servers/game/table_access.h"
#include "servers/game/tournament_games.h"

namespace game {

namespace {

// The order is a contract. CardRecord and Cards read these columns by index, from 0 for id to 14
// for details, so a column added anywhere but at the end shifts the indexes after it.
constexpr std::string_view kCardColumns =
    "id, kind, game_name, bet_type, entry_fee, currency, goals_to_win, prizes, news, rules, wallet_type, "
    "max_challenge, max_matches, status, details";

// Builds the client's record from the row the statement stands on, which must have been selected
// with kCardColumns. Callers here pass 0 for gamesPlayed because AddStanding, run next on the same
// record, writes the real number.
Json CardRecord(const Statement& s, std::int64_t gamesPlayed) {
  Json prizes = Json::array();
  // Entries that are not numbers are dropped and the places close up: [5, "x", 3] pays 5 at
  // position 1 and 3 at position 2. Text that does not parse gives no prizes instead of an
  // exception.
  for (const Json& p : Json::parse(s.Text(7), nullptr, false)) {
    if (p.is_number()) prizes.push_back(p.get<double>());
  }
  // The display details first: the card's own columns (price, prizes, id) always win.
  Json r = Json::parse(s.Text(14), nullptr, false);
  // Setting a key on an array, a string or a failed parse would throw, so details of another shape
  // are replaced by an empty object and the card is still listed.
  if (!r.is_object()) r = Json::object();
  r["_id"] = s.Text(0);
  r["prize"] = prizes;
  r["gameName"] = s.Text(2);
  r["numberOfGoalsToWin"] = s.Int(6);
  // The fee is stored in hundredths and sent in whole units by integer division: 5000 goes out as
  // 50, and 250 as 2.
  r["entryFee"] = s.Int(4) / 100;
  r["gameCurrency"] = s.Text(5);
  r["betType"] = s.Text(3);
  r["news"] = Json::parse(s.Text(8), nullptr, false);
  r["rules"] = Json::parse(s.Text(9), nullptr, false);
  r["walletType"] = s.Text(10);
  // The one field here that the details may decide: the empty text is only a default, so the key
  // is present either way.
  if (!r.contains("brandRefId")) r["brandRefId"] = "";
  Json positions = Json::array();
  int position = 1;
  for (const Json& p : prizes) positions.push_back({{"position", position++}, {"prize", p}});
  r["pwfLeaguePrizes"] = positions;
  r["gamesPlayed"] = gamesPlayed;
  r["maxChallenge"] = s.Int(11);
  r["maxAllowedMatch"] = s.Int(11);
  // Only the stored "Active" is respelled for the client; another status goes out as written.
  r["status"] = s.Text(13) == "Active" ? "active" : s.Text(13);
  return r;
}

// The few columns the availability routes calculate with. The fee stays in hundredths here, unlike
// the entryFee of a CardRecord. With max_challenge 2 and max_matches 6, GamesAllowed gives 6 for a
// pwfLeague card and 2 for another.
struct CardRow {
  std::string kind;
  std::int64_t entryFee = 0, maxChallenge = 0, maxMatches = 0;
  std::string betType;
  // The games a player may play in it: a friends league counts its season's games,
  // any other table its free legs.
  std::int64_t GamesAllowed() const { return betType == "pwfLeague" ? maxMatches : maxChallenge; }
};

// Finds a card by id whatever its kind or status, so a caller that serves one kind has to check
// it. The braces fill CardRow in the order of its fields, which the SELECT must follow.
std::optional<CardRow> FindCard(Connection& c, const std::string& id) {
  Statement s = c.Prepare("SELECT kind, entry_fee, max_challenge, max_matches, bet_type FROM cards WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return CardRow{s.Text(0), s.Int(1), s.Int(2), s.Int(3), s.Text(4)};
}

// The query must take the player as ?1 and the card as ?2 and give its number in the first column,
// as the three constants below do.
std::int64_t Count(Connection& c, std::string_view sql, std::int64_t player, const std::string& card) {
  Statement s = c.Prepare(sql);
  s.Bind(1, player).Bind(2, card);
  return s.Step() ? s.Int(0) : 0;
}

// A ticket is unused while no match is written on it. Filling match_id takes it out of this count
// but leaves it in kAnyTicket, which therefore tells what was ever bought.
constexpr std::string_view kUnusedTickets = "SELECT COUNT(*) FROM tickets WHERE player_id = ?1 AND card_id = ?2 AND match_id IS NULL";
constexpr std::string_view kAnyTicket = "SELECT COUNT(*) FROM tickets WHERE player_id = ?1 AND card_id = ?2";
// Counted from each seat's (player, card, status, valid) index alone: as one condition with
// OR, SQLite reads every finished match of the card instead (tens of milliseconds on a busy
// table). A match never seats one player twice, so the two counts do not overlap. A void
// match gave its entries back and is no game played.
constexpr std::string_view kPlayed =
    "SELECT (SELECT COUNT(*) FROM matches WHERE player_one_id = ?1 AND card_id = ?2 AND status = 'finished' AND is_valid = 1) + "
    "(SELECT COUNT(*) FROM matches WHERE player_two_id = ?1 AND card_id = ?2 AND status = 'finished' AND is_valid = 1)";

// The player's own standing in a card: games played, unused tickets, free games left.
void AddStanding(Connection& c, const Player& p, const std::string& cardId, Json& record) {
  // The limit and the fee come from the record, not from the database, so CardRecord must have
  // filled it first; on an empty record both would read as 0, a free table without a limit.
  const std::int64_t played = Count(c, kPlayed, p.id, cardId);
  const std::int64_t unused = Count(c, kUnusedTickets, p.id, cardId);
  const std::int64_t maxChallenge = record.value("maxChallenge", std::int64_t{0});
  const bool free = record.value("entryFee", std::int64_t{0}) == 0;
  record["gamesPlayed"] = played;
  record["isBetAlreadyPurchased"] = unused > 0;
  record["isBetAlreadyActiveForUser"] = unused > 0;
  record["remainingBet"] = unused;
  // A flag, not a count, and a max_challenge of 0 means no limit here. On a free table with a
  // limit of 5, 3 games played give freeBets 1 and remainingChallenges 2, and 5 played give 0 and
  // 0. With no limit, freeBets stays 1 while remainingChallenges is 0.
  record["freeBets"] = free && (maxChallenge == 0 || played < maxChallenge) ? 1 : 0;
  record["remainingChallenges"] = maxChallenge > 0 ? std::max<std::int64_t>(0, maxChallenge - played) : 0;
  // A friends league's entry is a sign-up for its season; its seats are the players signed up.
  if (record.value("betType", std::string()) == "pwfLeague") {
    // This replaces the flag set above from unused tickets, which would turn false once the
    // player's ticket was tied to a match. It has to come after that line to win.
    record["isBetAlreadyPurchased"] = IsSignedUp(c, cardId, p.id);
    record["TotalRegisteredPlayers"] = SignedUp(c, cardId);
  }
}

// The active cards of a kind (of one bet type and organizer when given), with the player's standing.
Json Cards(Connection& c, const Player& p, std::string_view kind, const std::string& betType,
           const std::string& organizer = "") {
  // Rows are gathered first and completed later. The inner block ends the card statement before
  // AddStanding puts its own queries on the same connection.
  std::vector<std::pair<std::string, Json>> rows;
  {
    const PlayerPlace place = PlaceOf(c, p.id);
    // An empty ?2 switches the bet type condition off, so one statement serves both the filtered
    // list and the whole one.
    Statement s = c.Prepare(std::string("SELECT ") + std::string(kCardColumns) +
                            " FROM cards WHERE kind = ?1 AND status = 'Active' AND (?2 = '' OR bet_type = ?2) ORDER BY position");
    s.Bind(1, kind).Bind(2, betType);
    while (s.Step()) {
      // Only the tables this player may enter: of the player's country, paid in the wallet's
      // currency or in coins.
      if (TableClosedTo(Json::parse(s.Text(14), nullptr, false), s.Text(5), s.Int(4), s.Text(10) == "coinWallet", place))
        continue;
      rows.emplace_back(s.Text(0), CardRecord(s, 0));
    }
  }
  Json list = Json::array();
  for (auto& [id, record] : rows) {
    // The organizer's name lies inside the card's details, so it is compared here and not in the
    // SQL. A card without an organizer reads as an empty name and is left out when one is asked
    // for. Filtering before AddStanding spares the queries for cards that are dropped.
    if (!organizer.empty() && record.value("organizer", Json::object()).value("userName", std::string()) != organizer)
      continue;
    AddStanding(c, p, id, record);
    list.push_back(std::move(record));
  }
  return list;
}

// Several GET routes share this list, each using its own part of it. No field can be required here
// for that reason; a route that needs an id gets it through CardIdFrom.
const std::array kCardQuery{Field{"betType", Kind::Text, false, 32}, Field{"userName", Kind::Text, false, 32},
                            Field{"gameId", Kind::Text, false, 64}, Field{"leagueId", Kind::Text, false, 64}};

// An absent id and an empty one are treated alike. The exception leaves the handler before it
// acquires a connection, since callers read the id first.
std::string CardIdFrom(const Input& in, std::string_view name) {
  std::string id = in.Text(name);
  if (id.empty()) throw BadRequest(std::string(name) + " is missing");
  return id;
}

}  // namespace

// The handlers keep references to backend and, in one case, context, so both must outlive the
// router that holds them. Each handler acquires its own connection and keeps none between
// requests.
void AddCatalogRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context) {
  routes.Add("GET", "/api/league", ForPlayer(backend, [&backend](const server::Request&, const Player& p) {
               auto c = backend.Db().Acquire();
               return Envelope(Cards(*c, p, "league", ""));
             }));
  routes.Add("GET", "/api/getOneonOneCards", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kCardQuery, From::Query);
               auto c = backend.Db().Acquire();
               return Envelope(Cards(*c, p, "oneonone", in.Text("betType"), in.Text("userName")));
             }));
  routes.Add("GET", "/api/getOneonOneCardForPWFMode", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "gameId");
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare(std::string("SELECT ") + std::string(kCardColumns) + " FROM cards WHERE id = ?1");
               s.Bind(1, id);
               if (!s.Step()) return Refusal("No such game " + id, 404);
               Json card = CardRecord(s, 0);
               AddStanding(*c, p, id, card);
               return Envelope(card);
             }));
  routes.Add("GET", "/api/getBetAvailability", ForPlayer(backend, [&backend, &context](const server::Request& r, const Player& p) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "gameId");
               // A tournament's game is recognised by its id and answered elsewhere. This must
               // come before the card lookup, which would refuse an id that has no row in cards.
               if (const auto tournament = TournamentOfGame(id)) return TournamentAvailability(context, *tournament, p);
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card || card->kind != "oneonone") return Refusal("No such game " + id, 404);
               // A ticket is one leg: the legs of the player's tickets, those left, and the
               // free legs of a free table.
               const std::int64_t unused = Count(*c, kUnusedTickets, p.id, id);
               // Spent tickets count here too. On a paid table, a player with three tickets, one
               // of them used, gets totalAllowed 3 and remaining 2.
               const std::int64_t bought = Count(*c, kAnyTicket, p.id, id);
               const std::int64_t played = Count(*c, kPlayed, p.id, id);
               // A friends league's games are for its members only.
               const bool member = card->betType != "pwfLeague" || IsSignedUp(*c, id, p.id);
               const bool free = card->entryFee == 0;
               const std::int64_t allowed = card->GamesAllowed();
               // In a free friends league of 6 games, a member who has played 2 has 4 left. A
               // player who has not signed up gets 0, though totalAllowed still says 6. The lower
               // bound keeps the number from going negative when more games were played than
               // allowed.
               const std::int64_t freeLeft = free && member ? std::max<std::int64_t>(0, allowed - played) : 0;
               const auto [rank, ranked] = BoardStanding(*c, id, p.userName);
               return Envelope({{"round", 1},
                                {"remaining", free ? freeLeft : unused},
                                {"totalAllowed", free ? allowed : bought},
                                {"userRank", rank},
                                {"totalRankCount", ranked},
                                {"maxAllowedMatch", allowed},
                                {"freeBets", freeLeft > 0 ? 1 : 0}});
             }));
  routes.Add("GET", "/api/getLeagueAvailability", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::string id = CardIdFrom(Input::Read(r, kCardQuery, From::Query), "leagueId");
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card || card->kind != "league") return Refusal("No such league " + id, 404);
               // A used ticket still counts as entry, because one entry covers the league's
               // matches: after 3 of 10 games, remaining is 7 and round is 4. Without entry
               // remaining is 0, while the other numbers stay the same.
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
               // SUM over no rows is NULL, and COALESCE makes that 0 for a league nobody has
               // entered. Dividing after the sum keeps the fractions of single tickets: two of 150
               // make 3, not 2.
               Statement s = c->Prepare("SELECT COALESCE(SUM(price), 0) FROM tickets WHERE card_id = ?1");
               s.Bind(1, id);
               return Envelope({{"prizepoolAmount", s.Step() ? s.Int(0) / 100 : 0}});
             }));
  routes.Add("GET", "/api/playableTable/{id}", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               const std::string id = r.Param("id").value_or("");
               // The id comes from the path and not through Input, so the limit of 64 that the
               // field lists set for ids is applied by hand.
               CheckText("id", id, 64);
               auto c = backend.Db().Acquire();
               const auto card = FindCard(*c, id);
               if (!card) return Plain({{"status", "false"}, {"message", "No such table " + id}}, 404);
               // The server's clock decides: a friends league is playable in its season and daily window.
               const auto league = ReadFriendsLeague(*c, id);
               // An empty text means open. A card that is not a friends league has no season to
               // check and is therefore PLAYABLE; otherwise the reason returned becomes the
               // message.
               const std::string closed = league ? NotPlayable(*league, backend.Now()) : std::string();
               return Plain({{"status", "true"},
                             {"data", {{"status", closed.empty() ? "PLAYABLE" : "NOTPLAYABLE"}, {"currentTime", std::to_string(backend.Now())}}},
                             {"message", closed.empty() ? "The table is open" : closed}});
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
               // The session's own games only, one entry per opponent met: never another player's.
               Statement s = c->Prepare(
                   "SELECT CASE WHEN player_one_id = ?1 THEN player_two ELSE player_one END AS opponent, COUNT(*) FROM matches "
                   "WHERE card_id = ?2 AND status = 'finished' AND is_valid = 1 AND (player_one_id = ?1 OR player_two_id = ?1) "
                   "GROUP BY opponent ORDER BY opponent");
               // Binding ?1 once serves each place it appears in the query. The CASE names whoever
               // sat in the other seat, so two games against bob, one from each seat, make a
               // single entry with count 2.
               s.Bind(1, p.id).Bind(2, id);
               Json counts = Json::array();
               while (s.Step()) counts.push_back({{"_id", s.Text(0)}, {"count", s.Int(1)}});
               return Envelope(counts);
             }));
  static constexpr std::array kListing{Field{"limit", Kind::Int, false}, Field{"page", Kind::Text, false, 16},
                                       Field{"status", Kind::Text, false, 16}};
  routes.Add("POST", "/api/chillzone/getChillzoneList", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               const Input in = Input::Read(r, kListing);
               // A limit outside the range is pulled in, not refused: 0 becomes 1 and 200 becomes
               // 50. A page outside its range is refused below.
               const std::int64_t limit = std::clamp<std::int64_t>(in.Int("limit", 10), 1, 50);
               std::int64_t page = 1;
               const std::string pageText = in.Text("page", "1");
               // from_chars stops at the first character it cannot use, so the end is checked as
               // well as the error: "2x" would otherwise pass as 2. Empty text and a number too
               // large for the type come back as errors.
               const auto [end, ec] = std::from_chars(pageText.data(), pageText.data() + pageText.size(), page);
               if (ec != std::errc() || end != pageText.data() + pageText.size() || page < 1 || page > 1000)
                 throw BadRequest("page must be a page number");
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare(
                   "SELECT id, name, status, brand, category FROM chillzones WHERE status = 'active' "
                   "ORDER BY position LIMIT ?1 OFFSET ?2");
               s.Bind(1, limit).Bind(2, PageOffset(page, limit, 1));
               Json list = Json::array();
               while (s.Step()) {
                 // Both columns hold JSON text. Whatever does not parse to an object is sent as an
                 // empty object, so the client can read fields from either one without checking
                 // its type.
                 Json brand = Json::parse(s.Text(3), nullptr, false);
                 Json category = Json::parse(s.Text(4), nullptr, false);
                 list.push_back({{"_id", s.Text(0)},
                                 {"status", s.Text(2)},
                                 {"chillzoneName", s.Text(1)},
                                 {"tournamentId", Json::array()},
                                 {"oneononeTournamentId", Json::array()},
                                 {"brand", brand.is_object() ? brand : Json::object()},
                                 {"category", category.is_object() ? category : Json::object()}});
               }
               return Envelope(list);
             }));
  routes.Add("POST", "/api/brand/getBrandList", ForPlayer(backend, [](const server::Request& r, const Player&) {
               // The result is dropped: the call is there only for the checks Read makes on the
               // request.
               Input::Read(r, kListing);
               return Envelope(Json::array());  // the brands come with the client's layout
             }));
  routes.Add("GET", "/api/news", ForPlayer(backend, [&backend](const server::Request&, const Player&) {
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare("SELECT id, text, country FROM news ORDER BY id");
               Json list = Json::array();
               while (s.Step()) list.push_back({{"_id", std::to_string(s.Int(0))}, {"text", s.Text(1)}, {"country", s.Text(2)}});
               return Envelope(list);
             }));
  // Open and not ForPlayer: the list needs no player, so it can be read before there is an
  // account, when registration asks for a country.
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
