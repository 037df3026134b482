// Leaderboards and profile statistics, computed from the stored results.
#include <algorithm>
#include <array>
#include <map>

#include "servers/game/input.h"
#include "servers/game/routes.h"

namespace game {

namespace {

struct Tally {
  std::string name, country;
  std::int64_t played = 0, win = 0, loss = 0, draw = 0, goalFor = 0, goalAgainst = 0, cleanSheet = 0;
  std::int64_t streak = 0, bestStreak = 0;
  double minutes = 0;
  std::int64_t Points() const { return win * 3 + draw; }
};

// Every registered player's tally over the finished, valid matches (of one card when given).
// Every registered player's tally over the finished, valid matches (of one card and
// one match type when given; of players from the listed countries when any).
std::map<std::string, Tally> Tallies(Connection& c, const std::string& cardId, const std::vector<std::string>& countries,
                                     const std::string& matchType = "") {
  std::map<std::string, Tally> out;
  Statement s = c.Prepare(
      "SELECT m.player_one, m.player_two, m.p1_goal, m.p2_goal, m.winner_name, m.duration, "
      "p1.country, p2.country, m.player_one_id, m.player_two_id FROM matches m "
      "LEFT JOIN players p1 ON p1.id = m.player_one_id LEFT JOIN players p2 ON p2.id = m.player_two_id "
      "WHERE m.status = 'finished' AND m.is_valid = 1 AND (?1 = '' OR m.card_id = ?1) AND (?2 = '' OR m.match_type = ?2) "
      "ORDER BY m.id");
  s.Bind(1, cardId).Bind(2, matchType);
  while (s.Step()) {
    for (int side = 0; side < 2; ++side) {
      if (s.IsNull(8 + side)) continue;  // a bot or a guest: not on the board
      const std::string name = s.Text(side), playerCountry = s.Text(6 + side);
      if (!countries.empty() && std::find(countries.begin(), countries.end(), playerCountry) == countries.end()) continue;
      Tally& t = out[name];
      t.name = name;
      t.country = playerCountry;
      const std::int64_t mine = s.Int(2 + side), theirs = s.Int(3 - side);
      const std::string winner = s.Text(4);
      ++t.played;
      t.goalFor += mine;
      t.goalAgainst += theirs;
      if (theirs == 0) ++t.cleanSheet;
      t.minutes += std::stod(s.Text(5).empty() ? "0" : s.Text(5)) / 60.0;
      if (winner == name) {
        ++t.win;
        t.bestStreak = std::max(t.bestStreak, ++t.streak);
      } else {
        t.streak = 0;
        if (winner == "DRAW" || winner.empty()) ++t.draw;
        else ++t.loss;
      }
    }
  }
  return out;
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

// Highest first by the statistic asked for (points when none or unknown), then goal difference, then name.
std::vector<Tally> Sorted(std::map<std::string, Tally> tallies, const std::string& by) {
  std::vector<Tally> rows;
  for (auto& [name, t] : tallies) rows.push_back(std::move(t));
  auto key = [&by](const Tally& t) -> double {
    if (by == "win") return static_cast<double>(t.win);
    if (by == "goalFor") return static_cast<double>(t.goalFor);
    if (by == "goalAgainst") return static_cast<double>(t.goalAgainst);
    if (by == "highestWinStreak") return static_cast<double>(t.bestStreak);
    if (by == "cleanSheet") return static_cast<double>(t.cleanSheet);
    if (by == "avgPointsPerMinute") return t.minutes > 0 ? static_cast<double>(t.Points()) / t.minutes : 0.0;
    if (by == "matchesPlayed") return static_cast<double>(t.played);
    return static_cast<double>(t.Points());
  };
  std::stable_sort(rows.begin(), rows.end(), [&](const Tally& a, const Tally& b) {
    if (key(a) != key(b)) return key(a) > key(b);
    if (a.goalFor - a.goalAgainst != b.goalFor - b.goalAgainst) return a.goalFor - a.goalAgainst > b.goalFor - b.goalAgainst;
    return a.name < b.name;
  });
  return rows;
}

// "Kenya,Ghana" -> {"Kenya", "Ghana"}; empty parts are dropped.
std::vector<std::string> CountryList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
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

}  // namespace

std::pair<std::int64_t, std::int64_t> BoardStanding(Connection& c, const std::string& cardId, const std::string& userName) {
  const auto rows = Sorted(Tallies(c, cardId, {}), "points");
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name == userName) return {static_cast<std::int64_t>(i + 1), static_cast<std::int64_t>(rows.size())};
  return {0, static_cast<std::int64_t>(rows.size())};
}

void AddBoardRoutes(server::Router& routes, Backend& backend) {
  routes.Add("GET", "/api/leaderboard", ForPlayer(backend, [&backend](const server::Request& r, const Player&) {
               const Input in = Input::Read(r, kBoardQuery, From::Query);
               // Tournament boards belong to the tournament service.
               if (in.Has("tournamentId")) return Envelope(Json::array());
               auto c = backend.Db().Acquire();
               const std::string card = in.Text("gameId");
               Json list = Json::array();
               for (const Tally& t : Sorted(Tallies(*c, card, CountryList(in.Text("country"))), in.Text("sortBy"))) {
                 list.push_back(BoardRow(t, card, in.Text("gameType", "oneonone")));
                 if (list.size() >= 100) break;
               }
               return Envelope(list);
             }));
  static constexpr std::array kStatsForm{Field{"tournamentId", Kind::Text, false, 32}};
  routes.Add("POST", "/api/getMatchLeaderBoard", ForPlayer(backend, [](const server::Request& r, const Player&) {
               Input::Read(r, kStatsForm);
               return Envelope(Json::array());
             }));
  static constexpr std::array kProfileQuery{Field{"betType", Kind::Text, false, 32}};
  routes.Add("GET", "/api/playerProfile", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               // The statistics of one kind of match (its match type) when one is asked for.
               const Input in = Input::Read(r, kProfileQuery, From::Query);
               auto c = backend.Db().Acquire();
               const auto tallies = Tallies(*c, "", {}, in.Text("betType"));
               const auto it = tallies.find(p.userName);
               const Tally t = it == tallies.end() ? Tally{} : it->second;
               Json r2;
               r2["userName"] = p.userName;
               r2["matchesPlayed"] = t.played;
               r2["matchesWon"] = t.win;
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
