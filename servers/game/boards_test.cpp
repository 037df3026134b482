// The boards and profiles over the tallies a finished match updates: counted once,
// in the match's own transaction, by player (whatever case the match's names were
// written in), and read in rank order.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

class Boards : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ann", "bob", "cyd"}) {
      st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
               std::string("userName=") + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
               {{"Content-Type", "application/x-www-form-urlencoded"}});
    }
    const auto login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin", R"({"userName":"ann","password":"secret1"})",
                                {{"Content-Type", "application/json"}});
    token = "b " + json::parse(login.body)["data"]["token"].get<std::string>();
  }
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    const std::string file = (std::filesystem::path(server.DataDir()) / "game" / "game.sqlite").string();
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
  // A match between two players as its creator named them, finished as a result finishes one.
  void Finish(const std::string& one, const std::string& two, int g1, int g2, const std::string& winner,
              const std::string& card = "oneonone-free", int valid = 1) {
    Sql("INSERT INTO matches (player_one, player_two, player_one_id, player_two_id, card_id, match_type, created_by, "
        "created_at, p1_goal, p2_goal, winner_name, duration, is_valid) SELECT '" + one + "', '" + two + "', a.id, b.id, '" +
        card + "', 'oneonone', a.id, 0, " + std::to_string(g1) + ", " + std::to_string(g2) + ", '" + winner + "', 120, " +
        std::to_string(valid) + " FROM players a, players b WHERE a.user_name = '" + one + "' AND b.user_name = '" + two +
        "'; UPDATE matches SET status = 'finished' WHERE status = 'pending';");
  }
  json Get(const std::string& target) {
    return json::parse(st::Call(server.Port(), "GET", target, "", {{"Authorization", token}}).body, nullptr, false);
  }

  server::TestServer server{[](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    m.push_back(std::make_unique<game::GameModule>());
    return m;
  }};
  std::string token;
};

TEST_F(Boards, APlayerHasOneRowWhateverCaseTheMatchesNamedThemIn) {
  Finish("ANN", "bob", 3, 0, "ANN");
  Finish("ann", "bob", 1, 2, "bob");
  Finish("bob", "Ann", 1, 1, "DRAW");
  Finish("cyd", "ann", 0, 3, "ann", "oneonone-free", 0);  // not valid: not counted
  const json board = Get("/api/leaderboard?gameId=oneonone-free");
  ASSERT_EQ(board["data"].size(), 2u) << board.dump();
  const json first = board["data"][0];
  EXPECT_EQ(first["playerName"], "ann");
  EXPECT_EQ(first["matchesPlayed"], 3);
  EXPECT_EQ(first["win"], 1);
  EXPECT_EQ(first["loss"], 1);
  EXPECT_EQ(first["draw"], 1);
  EXPECT_EQ(first["points"], 4);
  EXPECT_EQ(first["goalFor"], 5);
  EXPECT_EQ(first["cleanSheet"], 1);
  EXPECT_EQ(board["data"][1]["playerName"], "bob");
  EXPECT_EQ(board["data"][1]["points"], 4);  // level on points; ann's goal difference is the better
  const json profile = Get("/api/playerProfile");
  EXPECT_EQ(profile["data"]["matchesPlayed"], 3);
  EXPECT_EQ(profile["data"]["matchesWon"], 1);
}

TEST_F(Boards, ABoardIsInRankOrderByTheStatisticAskedForAndAStandingIsCounted) {
  Finish("ann", "bob", 3, 0, "ann");
  Finish("ann", "bob", 3, 0, "ann");
  Finish("cyd", "bob", 1, 0, "cyd");
  Finish("cyd", "ann", 5, 4, "cyd", "oneonone-50");  // another table
  struct Case {
    std::string query;
    std::vector<std::string> order;
  } cases[] = {
      {"gameId=oneonone-free", {"ann", "cyd", "bob"}},
      {"gameId=oneonone-free&sortBy=goalAgainst", {"bob", "ann", "cyd"}},
      {"gameId=oneonone-50", {"cyd", "ann"}},
      {"sortBy=goalFor", {"ann", "cyd", "bob"}},  // every table: ann 10, cy 6
      {"gameId=oneonone-free&country=Ghana", {}},
      {"gameId=oneonone-free&country=Ghana,Kenya", {"ann", "cyd", "bob"}},
  };
  for (const Case& c : cases) {
    const json board = Get("/api/leaderboard?" + c.query);
    std::vector<std::string> names;
    for (const json& row : board["data"]) names.push_back(row["playerName"]);
    EXPECT_EQ(names, c.order) << c.query;
  }
  const json standing = Get("/api/getBetAvailability?gameId=oneonone-free");
  EXPECT_EQ(standing["data"]["userRank"], 1);
  EXPECT_EQ(standing["data"]["totalRankCount"], 3);
  const json streak = Get("/api/leaderboard?gameId=oneonone-free");
  EXPECT_EQ(streak["data"][0]["highestWinStreak"], 2);
  // ann's own games of each table, in either seat (first in both free ones, second in the paid one).
  std::map<std::string, int> played;
  const json cards = Get("/api/getOneonOneCards?betType=");
  for (const json& card : cards["data"]) played[card["_id"]] = card["gamesPlayed"];
  EXPECT_EQ(played["oneonone-free"], 2);
  EXPECT_EQ(played["oneonone-50"], 1);
}

}  // namespace

namespace {

// The history's counts are kept as matches finish and its pages read from indexes: each
// filter gives the matches it names, newest first, and their number, pending ones aside.
TEST_F(Boards, TheHistoryListsAndCountsWhatEachFilterNames) {
  Finish("ann", "bob", 3, 0, "ann");
  Finish("bob", "cyd", 1, 2, "cyd", "oneonone-50");
  Finish("cyd", "ann", 0, 0, "DRAW");
  Finish("ann", "cyd", 2, 1, "ann", "oneonone-50", 0);  // void: in the history all the same
  Sql("INSERT INTO matches (player_one, player_two, card_id, created_by, created_at) "
      "SELECT 'ann', 'bob', 'oneonone-free', id, 0 FROM players WHERE user_name = 'ann'");  // still pending
  struct Case {
    const char* query;
    std::vector<std::string> ids;  // newest first
  } cases[] = {
      {"", {"4", "3", "2", "1"}},
      {"?gameID=oneonone-50", {"4", "2"}},
      {"?playerName=ann", {"4", "3", "1"}},
      {"?playerName=cyd&gameID=oneonone-50", {"4", "2"}},
      {"?playerName=bob&gameID=oneonone-free", {"1"}},
      {"?playerName=dan", {}},
      {"?gameID=no-such-card", {}},
  };
  for (const Case& c : cases) {
    const json page = Get(std::string("/api/getGameHistory") + c.query)["data"];
    EXPECT_EQ(page["count"], c.ids.size()) << c.query << ": " << page.dump();
    std::vector<std::string> ids;
    for (const json& m : page["data"]) ids.push_back(m["_id"].get<std::string>());
    EXPECT_EQ(ids, c.ids) << c.query;
  }
  // Pages of one: the second newest of ann's, and her count on every page.
  const json second = Get("/api/getGameHistory?playerName=ann&limit=1&page=1")["data"];
  ASSERT_EQ(second["data"].size(), 1u) << second.dump();
  EXPECT_EQ(second["data"][0]["_id"], "3");
  EXPECT_EQ(second["count"], 3);
}

}  // namespace
