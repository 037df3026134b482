// The boards and profiles over the tallies a finished match updates: counted once,
// in the match's own transaction, by player (whatever case the match's names were
// written in), and read in rank order.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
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
  // ann's own games of each table, in either seat (first in both free ones, second in the paid one);
  // a void match is no game played, whichever seat.
  Finish("bob", "ann", 2, 0, "bob", "oneonone-free", 0);
  Finish("ann", "cyd", 2, 0, "ann", "oneonone-50", 0);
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

namespace {

// A friends league counts what each pair played: the counts a player reads are the
// player's own, and a match the league's limits would not count is never made, whoever asks.
TEST_F(Boards, AFriendsLeagueCountsEachOpponentAndRefusesAMatchPastItsLimits) {
  const std::string league = "pwfleague-nairobi";  // two games per opponent, six a season
  Sql("INSERT INTO tickets (player_id, card_id, price, created_at) SELECT id, 'pwfleague-nairobi', 0, 0 FROM players "
      "WHERE user_name IN ('ann', 'bob', 'cyd')");
  Finish("ann", "bob", 3, 0, "ann", league);
  Finish("bob", "ann", 1, 3, "ann", league);
  Finish("ann", "cyd", 3, 1, "ann", league);
  Finish("bob", "cyd", 3, 2, "bob", league);           // not ann's: not in her counts
  Finish("ann", "cyd", 0, 0, "DRAW", league, 0);       // void: never counted against her
  Finish("ann", "cyd", 3, 0, "ann", "oneonone-free");  // another table
  auto post = [&](const std::string& path, const std::string& body) {
    return st::Call(server.Port(), "POST", path, body, {{"Authorization", token}, {"Content-Type", "application/json"}});
  };
  const auto counts = post("/api/CheckChallengeCounts", R"({"gameId":"pwfleague-nairobi","Authorization":"b someone-else"})");
  EXPECT_EQ(json::parse(counts.body)["data"], json::parse(R"([{"_id":"bob","count":2},{"_id":"cyd","count":1}])")) << counts.body;
  const json standing = Get("/api/getBetAvailability?gameId=" + league);
  EXPECT_EQ(standing["data"]["maxAllowedMatch"], 6) << "a season's games, not the games against one member";
  struct Case {
    const char* name;
    std::string body;
    int status;
    std::string reason;
  } cases[] = {
      {"a pair met twice", R"({"playerOneUserName":"ann","playerTwoUserName":"bob","roomName":"r1","oneonone":"pwfleague-nairobi"})",
       403, "These players have met as often as the league allows"},
      {"the pair the other way round", R"({"playerOneUserName":"bob","playerTwoUserName":"ann","roomName":"r1","oneonone":"pwfleague-nairobi"})",
       403, "These players have met as often as the league allows"},
      // Met once: the league lets them play; only the room's places then decide.
      {"a pair met once", R"({"playerOneUserName":"ann","playerTwoUserName":"cyd","roomName":"r2","oneonone":"pwfleague-nairobi"})",
       403, "A match is made for the two players in its room"},
  };
  for (const Case& c : cases) {
    const auto answer = post("/api/createNewMatch", c.body);
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
    EXPECT_NE(answer.body.find(c.reason), std::string::npos) << c.name << ": " << answer.body;
  }
  // A season played out: no further match for that player, against anyone (a void game is no game).
  st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
           "userName=dee&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
           {{"Content-Type", "application/x-www-form-urlencoded"}});
  const auto stranger = post("/api/createNewMatch", R"({"playerOneUserName":"dee","playerTwoUserName":"ann","roomName":"r3","oneonone":"pwfleague-nairobi"})");
  EXPECT_NE(stranger.body.find("Both players must sign up for this league first"), std::string::npos) << stranger.body;
  Sql("INSERT INTO tickets (player_id, card_id, price, created_at) SELECT id, 'pwfleague-nairobi', 0, 0 FROM players WHERE user_name = 'dee'");
  for (int i = 0; i < 2; ++i) Finish("ann", "cyd", 1, 0, "ann", league);
  const auto open = post("/api/createNewMatch", R"({"playerOneUserName":"dee","playerTwoUserName":"ann","roomName":"r3","oneonone":"pwfleague-nairobi"})");
  EXPECT_NE(open.body.find("A match is made for the two players in its room"), std::string::npos) << "five games: " << open.body;
  Finish("ann", "bob", 1, 0, "ann", "oneonone-free");
  Finish("cyd", "ann", 1, 0, "cyd", league);
  const auto full = post("/api/createNewMatch", R"({"playerOneUserName":"dee","playerTwoUserName":"ann","roomName":"r3","oneonone":"pwfleague-nairobi"})");
  EXPECT_EQ(full.status, 403) << full.body;
  EXPECT_NE(full.body.find("Every game of this league's season is played"), std::string::npos) << full.body;
}

}  // namespace

namespace {

// A friends league's entry is a sign-up, decided by the server: once per player, within
// its window, to a free seat, and to a verified account when the league asks for one.
TEST_F(Boards, AFriendsLeagueSignUpIsRefusedTwiceWhenFullClosedOrUnverified) {
  auto signUp = [&] {
    return st::Call(server.Port(), "POST", "/api/purchaseBet", "mode=wallet&gameId=pwfleague-nairobi&amount=0",
                    {{"Authorization", token}, {"Content-Type", "application/x-www-form-urlencoded"}});
  };
  auto details = [&](const std::string& path, const std::string& value) {
    Sql("UPDATE cards SET details = json_set(details, '" + path + "', " + value + ") WHERE id = 'pwfleague-nairobi'");
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string refusal;  // empty: signed up
  } cases[] = {
      {"the sign-up not yet open", [&] { details("$.RegistrationStartDate", "'2999-01-01T00:00:00Z'"); },
       "The sign-up for this league has not opened yet"},
      {"the sign-up closed", [&] {
         details("$.RegistrationStartDate", "'2000-01-01T00:00:00Z'");
         details("$.RegistrationEndDate", "'2001-01-01T00:00:00Z'");
       }, "The sign-up for this league is closed"},
      {"a verified account asked for", [&] {
         details("$.RegistrationEndDate", "'2999-01-01T00:00:00Z'");
         details("$.verified", "json('true')");
       }, "This league is for verified accounts"},
      {"every seat taken", [&] {
         details("$.verified", "json('false')");
         details("$.MaxAllowedPlayer", "1");
         Sql("INSERT INTO tickets (player_id, card_id, price, created_at) SELECT id, 'pwfleague-nairobi', 0, 0 FROM players WHERE user_name = 'bob'");
       }, "The league is full"},
      {"a free seat", [&] { details("$.MaxAllowedPlayer", "2"); }, ""},
      {"twice", [] {}, "You have signed up for this league already"},
  };
  for (const Case& c : cases) {
    c.arrange();
    const auto answer = signUp();
    if (c.refusal.empty()) {
      EXPECT_EQ(answer.status, 200) << c.name << ": " << answer.body;
    } else {
      EXPECT_EQ(answer.status, 403) << c.name << ": " << answer.body;
      EXPECT_NE(answer.body.find(c.refusal), std::string::npos) << c.name << ": " << answer.body;
    }
  }
  const json card = Get("/api/getOneonOneCardForPWFMode?gameId=pwfleague-nairobi");
  EXPECT_EQ(card["data"]["TotalRegisteredPlayers"], 2);
  EXPECT_EQ(card["data"]["isBetAlreadyPurchased"], true);
}

}  // namespace
