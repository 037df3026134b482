// Leaderboards and profile statistics, read from the tallies the results keep.
#include <algorithm>
#include <array>
#include <map>

#include "servers/game/input.h"
#include "servers/game/routes.h"

namespace game {

namespace {

// One row of the tallies table; the zero defaults also stand for a player who has no row yet.
struct Tally {
  std::string name, country;
  std::int64_t played = 0, win = 0, loss = 0, draw = 0, goalFor = 0, goalAgainst = 0, cleanSheet = 0;
  std::int64_t streak = 0, bestStreak = 0;
  double minutes = 0;
  // Three for a win and one for a draw: 4 wins and 2 draws give 14. The boards are sorted by the
  // table's own points column, so a change of weights here alone would alter the points shown but
  // not the ranks.
  std::int64_t Points() const { return win * 3 + draw; }
};

// The tallies table keeps each player's statistics as results are stored (see the
// schema's trigger); these read its rows, a card's board in rank order.
constexpr std::string_view kTallyColumns =
    "user_name, country, played, win, loss, draw, goal_for, goal_against, clean_sheet, streak, best_streak, seconds";

// Reads by position, so the indexes must follow the order of kTallyColumns; a column added or
// moved there has to change here too.
Tally ReadTally(const Statement& s) {
  Tally t;
  t.name = s.Text(0);
  t.country = s.Text(1);
  t.played = s.Int(2);
  t.win = s.Int(3);
  t.loss = s.Int(4);
  t.draw = s.Int(5);
  t.goalFor = s.Int(6);
  t.goalAgainst = s.Int(7);
  t.cleanSheet = s.Int(8);
  t.streak = s.Int(9);
  t.bestStreak = s.Int(10);
  t.minutes = s.Real(11) / 60.0;
  return t;
}

// The order of a board by the statistic asked for (points when none or unknown), then
// goal difference, then name: one fixed text per statistic, never the client's words.
std::string_view OrderBy(const std::string& by) {
  // A sort column cannot be a bound parameter, so the text goes into the SQL itself and has to
  // come from this table. The keys match exactly, case included: "Win" is unknown and falls back
  // to points. In the per-minute order, 60.0 keeps the division out of integers, and a player with
  // no seconds ranks as 0.
  static const std::map<std::string, std::string_view, std::less<>> kOrders = {
      {"win", "win DESC"},
      {"goalFor", "goal_for DESC"},
      {"goalAgainst", "goal_against DESC"},
      {"highestWinStreak", "best_streak DESC"},
      {"cleanSheet", "clean_sheet DESC"},
      {"avgPointsPerMinute", "CASE WHEN seconds > 0 THEN points * 60.0 / seconds ELSE 0 END DESC"},
      {"matchesPlayed", "played DESC"},
  };
  auto it = kOrders.find(by);
  return it == kOrders.end() ? std::string_view("points DESC") : it->second;
}

// The first `limit` rows of a board (a card's, or all matches' for ''), of players from
// the listed countries when any.
std::vector<Tally> Board(Connection& c, const std::string& cardId, const std::vector<std::string>& countries,
                         const std::string& by, std::int64_t limit) {
  // The countries travel as one JSON array in a single parameter, so the SQL stays the same for
  // any number of them. An empty list dumps as "[]", which the query takes as no filter.
  Json countryList = Json::array();
  for (const std::string& country : countries) countryList.push_back(country);
  // An empty match_type picks the rows that cover every kind of match. Without that condition a
  // player could appear once more for each kind played.
  Statement s = c.Prepare("SELECT " + std::string(kTallyColumns) +
                          " FROM tallies WHERE card_id = ?1 AND match_type = '' "
                          "AND (?2 = '[]' OR country IN (SELECT value FROM json_each(?2))) ORDER BY " +
                          std::string(OrderBy(by)) + ", goal_diff DESC, user_name LIMIT ?3");
  s.Bind(1, cardId).Bind(2, countryList.dump()).Bind(3, limit);
  std::vector<Tally> rows;
  while (s.Step()) rows.push_back(ReadTally(s));
  return rows;
}

Json BoardRow(const Tally& t, const std::string& cardId, const std::string& gameType) {
  Json r;
  r["goalFor"] = t.goalFor;
  r["goalAgainst"] = t.goalAgainst;
  r["goalDiff"] = t.goalFor - t.goalAgainst;
  r["winPoints"] = t.win * 3;
  r["lossPoints"] = 0;
  r["cSpoints"] = t.cleanSheet;
  r["GFpts"] = t.goalFor;
  r["GApts"] = t.goalAgainst;
  r["GPpts"] = t.played;
  r["GDpts"] = t.goalFor - t.goalAgainst;
  r["points"] = t.Points();
  r["draw"] = t.draw;
  r["currentWinStreak"] = t.streak;
  r["highestWinStreak"] = t.bestStreak;
  r["prize"] = Json::array();
  r["prizeStatus"] = "";
  // Without the guard a player with no time recorded would divide by zero; 14 points in 90 minutes
  // give about 0.156.
  r["pointsPerMinute"] = t.minutes > 0 ? static_cast<double>(t.Points()) / t.minutes : 0.0;
  r["avgPointsPerMinute"] = r["pointsPerMinute"];
  r["_id"] = t.name;
  r["gameId"] = cardId;
  r["gameType"] = gameType;
  r["playerName"] = t.name;
  r["win"] = t.win;
  r["loss"] = t.loss;
  r["cleanSheet"] = t.cleanSheet;
  r["matchesPlayed"] = t.played;
  r["bettingCompanyId"] = "";
  r["__v"] = 0;
  r["leagueRound"] = 0;
  r["leagueLeg"] = 0;
  r["matchData"] = Json::array();
  return r;
}

// "Kenya,Ghana" -> {"Kenya", "Ghana"}; empty parts are dropped.
std::vector<std::string> CountryList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // For "Kenya,,Ghana" the commas are found at 5 and 6: the first pass takes "Kenya", the second
  // finds an empty part and skips it, and the third finds no comma, so min() ends the part at the
  // size, 12. The next start, 13, ends the loop. Spaces are kept as part of a name.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

const std::array kBoardQuery{Field{"sortBy", Kind::Text, false, 32},     Field{"gameId", Kind::Text, false, 64},
                             Field{"country", Kind::Text, false, 256},    Field{"gameType", Kind::Text, false, 32},
                             Field{"betType", Kind::Text, false, 32},    Field{"tournamentId", Kind::Int, false},
                             Field{"phaseId", Kind::Int, false},         Field{"groupId", Kind::Int, false}};

// One tournament match as the tournament screens read it (numbers of the match as text).
Json MatchRecordOf(std::int64_t tournamentId, const server::TournamentMatchFigures& m) {
  Json stats = Json::array();
  // The seconds become minutes in the rate: 3 points in 600 seconds give 0.3. These figures stay
  // numbers, unlike those of the match itself.
  for (const server::PlayerMatchFigures& p : m.players)
    stats.push_back({{"playerName", p.name},
                     {"goalFor", p.goalsFor},
                     {"goalAgainst", p.goalsAgainst},
                     {"pointsPerMinute", p.seconds > 0 ? static_cast<double>(p.points) * 60.0 / static_cast<double>(p.seconds) : 0.0}});
  // Each inner list is a pair that begins with a string, which is what makes the JSON library
  // build an object here and not an array. Note the ids: "tournMatchId" is the match's own id,
  // while "matchId" carries the id of its last game.
  return Json{{"matchStatus", m.finished ? "finished" : "inProgress"},
              {"playerOneGoal", std::to_string(m.goals[0])},
              {"playerTwoGoal", std::to_string(m.goals[1])},
              {"playerOneUserName", m.names[0]},
              {"playerTwoUserName", m.names[1]},
              {"reason", m.reason},
              {"tournamentId", std::to_string(tournamentId)},
              {"tournMatchId", std::to_string(m.matchId)},
              {"matchId", std::to_string(m.lastGameId)},
              {"leaderboard", stats}};
}

}  // namespace

// Gives the player's rank, counted from 1, and the number of rows on the board; the rank is 0 when
// the player has no row. The comparison must mirror the default order of Board (points, then goal
// difference, then name), or the rank would disagree with the list. With 14 points and a
// difference of 4, rows with 15 points, with 14 and a difference of 5, or level on both with an
// earlier name count as ahead; three such rows make the rank 4.
std::pair<std::int64_t, std::int64_t> BoardStanding(Connection& c, const std::string& cardId, const std::string& userName) {
  // The rows ranked before the player's, counted along the rank index.
  std::int64_t total = 0;
  {
    Statement all = c.Prepare("SELECT COUNT(*) FROM tallies WHERE card_id = ?1 AND match_type = ''");
    all.Bind(1, cardId);
    if (all.Step()) total = all.Int(0);
  }
  Statement mine = c.Prepare("SELECT points, goal_diff FROM tallies WHERE card_id = ?1 AND match_type = '' AND user_name = ?2");
  mine.Bind(1, cardId).Bind(2, userName);
  if (!mine.Step()) return {0, total};
  const std::int64_t points = mine.Int(0), diff = mine.Int(1);
  Statement before = c.Prepare(
      "SELECT COUNT(*) FROM tallies WHERE card_id = ?1 AND match_type = '' AND (points > ?2 OR (points = ?2 AND "
      "(goal_diff > ?3 OR (goal_diff = ?3 AND user_name < ?4))))");
  before.Bind(1, cardId).Bind(2, points).Bind(3, diff).Bind(4, userName);
  return {before.Step() ? before.Int(0) + 1 : 0, total};
}

// The handlers keep references to the backend and the context, so both must outlive the routes.
void AddBoardRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context) {
  routes.Add("GET", "/api/leaderboard", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               const Input in = Input::Read(r, kBoardQuery, From::Query);
               // Tournament boards belong to the tournament service.
               if (in.Has("tournamentId")) return Envelope(Json::array());
               // Taken only once the query has been read and the tournament case answered, so
               // those requests do not use up a storage connection.
               auto c = backend.Db().Acquire();
               const std::string card = in.Text("gameId");
               Json list = Json::array();
               for (const Tally& t : Board(*c, card, CountryList(in.Text("country")), in.Text("sortBy"), 100)) {
                 // The game type only labels the rows; it plays no part in choosing them.
                 list.push_back(BoardRow(t, card, in.Text("gameType", "oneonone")));
               }
               return Envelope(list);
             }));
  // A tournament's played matches with each player's figures, as the tournament service
  // keeps them from the referee's settlements; nothing a client sends but the id.
  static constexpr std::array kStatsForm{Field{"tournamentId", Kind::Int, true}};
  routes.Add("POST", "/api/getMatchLeaderBoard", ForPlayer(backend, [&context](const server::Request& r, const Player&) {
               const std::int64_t tournamentId = Input::Read(r, kStatsForm).Int("tournamentId");
               // Asked for on each request, not once when the routes are added. A missing source
               // and an unknown tournament both end in the 404 below, while a known tournament
               // with nothing played gives an empty list.
               const auto source = context.GetTournamentFigures();
               const auto matches = source ? source->PlayedMatches(tournamentId) : std::nullopt;
               if (!matches) throw BadRequest("no such tournament", 404);
               Json list = Json::array();
               for (const server::TournamentMatchFigures& m : *matches) list.push_back(MatchRecordOf(tournamentId, m));
               return Envelope(list);
             }));
  static constexpr std::array kProfileQuery{Field{"betType", Kind::Text, false, 32}};
  routes.Add("GET", "/api/playerProfile", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               // The statistics of one kind of match (its match type) when one is asked for.
               const Input in = Input::Read(r, kProfileQuery, From::Query);
               auto c = backend.Db().Acquire();
               Statement s = c->Prepare("SELECT " + std::string(kTallyColumns) +
                                        " FROM tallies WHERE card_id = '' AND match_type = ?1 AND player_id = ?2");
               // The player id comes from the session and not from the query, so players read only
               // their own statistics. The empty card_id in the SQL selects the figures over all
               // cards.
               s.Bind(1, in.Text("betType")).Bind(2, p.id);
               // No row means no results of that kind, which is answered with zeros and not as an
               // error.
               const Tally t = s.Step() ? ReadTally(s) : Tally{};
               Json r2;
               r2["userName"] = p.userName;
               r2["matchesPlayed"] = t.played;
               r2["matchesWon"] = t.win;
               // Whole percent, rounded down: 2 wins in 3 matches give 66. Multiplying before
               // dividing matters, since 2 / 3 in integers is 0.
               r2["winPercent"] = t.played ? t.win * 100 / t.played : 0;
               r2["goalFor"] = t.goalFor;
               r2["totalNumberOfLeaguePrizesWon"] = 0;
               r2["totalLeaguePrizeMoneyWon"] = 0;
               r2["totalNumberOfTournamentPrizesWon"] = 0;
               r2["totalTournamentPrizeMoneyWon"] = 0;
               return Envelope(r2);
             }));
}

}  // namespace game
