// Finished online matches walked through the running game against discfootball-server
// itself (the program, in a process of its own, on a data folder of the test's): two
// copies of the game - this process and a child - log in and play the quick one-on-one
// of the free table to its end, so the server's own roads store the result.
// - The table's leaderboard then lists both players; each copy finds its own row
//   marked and pinned apart below the list (this copy on a wide screen, the other
//   upright).
// - The server goes away right as the match ends: the game says the result could not
//   be saved and keeps it; once the server is back on the same data and port the kept
//   result is sent and stored once, and the other side's kept copy stores nothing more.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "client/api/result_outbox.h"
#include "client/services/game_states.h"
#include "platform/engine/test_support.h"
#include "tests/fakes/child_server.h"
#include "tests/online/online_player.h"
#include "tests/online/peer_process.h"
#include "tests/server_harness/test_client.h"

namespace {

namespace st = server::testing;
using onlinetest::Peer;
using onlinetest::ReadLines;
constexpr const char* kCard = "oneonone-free";
constexpr const char* kPassword = "pw-1234";

std::string Marked(const std::string& name) { return "<color=#FBF719>" + name + "</color>"; }

class FinishedMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path);
    StartServer(0);
    ASSERT_NE(server->Port(), 0) << ::testing::PrintToString(server->Lines());
    for (const char* name : {"ann", "bob"}) {
      const auto reply = st::Call(server->Port(), "POST", "/api/auth/registerWithTavrim",
                                  std::string("userName=") + name + "&password=" + kPassword + "&confirmPassword=" + kPassword +
                                      "&countryOfRecidence=Kenya&gender=male",
                                  {{"Content-Type", "application/x-www-form-urlencoded"}});
      ASSERT_NE(reply.body.find("\"status\":true"), std::string::npos) << reply.body;
    }
  }

  // The copies play many times faster than real time (frames on a fake clock): a longer step
  // time-out than the server's usual one keeps a side held up for a moment from being taken as gone.
  void StartServer(std::uint16_t port) {
    server.reset();
    server.emplace(DF_SERVER_BINARY, (folder.path / "server").string(), port, std::vector<std::string>{"--step-timeout", "1000"});
  }

  Peer Bob(std::map<std::string, std::string> extra = {}) {
    std::map<std::string, std::string> args{{"--server", server->BaseUrl()}, {"--user", "bob"}, {"--password", kPassword},
                                            {"--card", kCard}, {"--folder", (folder.path / "bob").string()},
                                            {"--out", (folder.path / "bob.txt").string()}};
    args.insert(extra.begin(), extra.end());
    return Peer(args);
  }

  // The server's finished matches of the table, as ann's history has them.
  nlohmann::json History() {
    const auto login = st::Call(server->Port(), "POST", "/api/auth/loginwithTavrin",
                                std::string(R"({"userName":"ann","password":")") + kPassword + R"("})",
                                {{"Content-Type", "application/json"}});
    const nlohmann::json j = nlohmann::json::parse(login.body, nullptr, false);
    if (!j.contains("data") || !j["data"].contains("token")) return login.body;
    const auto reply = st::Call(server->Port(), "GET", std::string("/api/getGameHistory?gameID=") + kCard, "",
                                {{"Authorization", j["data"]["token"].get<std::string>()}});
    return nlohmann::json::parse(reply.body, nullptr, false);
  }

  engine::TempFolder folder{"finished_match"};
  std::optional<fakes::ChildServer> server;
};

TEST_F(FinishedMatch, TheTablesBoardMarksAndPinsEachPlayersOwnRowWideAndUpright) {
  Peer bob = Bob({{"--size", "720x1280"}, {"--board", "1"}});
  ASSERT_TRUE(bob.Started());
  onlinetest::RoadEnd end;
  onlinetest::BoardSeen board;
  {
    onlinetest::OnlinePlayer ann(server->BaseUrl(), folder.path / "ann");
    ASSERT_EQ(ann.LogIn("ann", kPassword), "");
    ASSERT_EQ(ann.StartQuickOneOnOne(kCard), "");
    end = ann.PlayToTheResult(20000);
    ASSERT_EQ(end.failure, "");
    ASSERT_EQ(end.notice, "");
    board = ann.OpenTheTablesBoard(kCard);
  }
  ASSERT_EQ(board.failure, "");
  // Three points for a win, one each for a draw; a tie (same goal difference) goes by name.
  const bool annFirst = end.screen.find("You lose!") == std::string::npos;
  const std::vector<std::string> wide =
      annFirst ? std::vector<std::string>{"1 " + Marked("ann"), "2 bob"} : std::vector<std::string>{"1 bob", "2 " + Marked("ann")};
  EXPECT_EQ(board.rows, wide) << end.screen;
  EXPECT_EQ(board.ownRow, annFirst ? "1 " + Marked("ann") : "2 " + Marked("ann")) << "pinned with the same rank";
  EXPECT_TRUE(board.pinnedApart) << "the own row lies below the list, on the screen";
  EXPECT_EQ(board.layout, std::vector<std::string>{});

  ASSERT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(seen.at("failure"), "");
  EXPECT_EQ(seen.at("board-failure"), "");
  EXPECT_EQ(seen.at("result"), end.result) << "the same match on both phones";
  EXPECT_EQ(seen.at("rows"), annFirst ? "1 ann|2 " + Marked("bob") : "1 " + Marked("bob") + "|2 ann");
  EXPECT_EQ(seen.at("own"), annFirst ? "2 " + Marked("bob") : "1 " + Marked("bob"));
  EXPECT_EQ(seen.at("pinned"), "yes") << "upright too";
  EXPECT_EQ(seen.at("layout"), "");
  const nlohmann::json history = History();
  ASSERT_TRUE(history.contains("data")) << history.dump();
  EXPECT_EQ(history["data"]["count"], 1) << "one stored result: " << history.dump();
}

TEST_F(FinishedMatch, AResultTheServerCouldNotTakeIsKeptAndStoredOnceWhenItIsBack) {
  const std::filesystem::path bobEnded = folder.path / "bob.ended";
  Peer bob = Bob({{"--ended", bobEnded.string()}});
  ASSERT_TRUE(bob.Started());
  const std::uint16_t port = server->Port();
  onlinetest::OnlinePlayer ann(server->BaseUrl(), folder.path / "ann");
  ASSERT_EQ(ann.LogIn("ann", kPassword), "");
  ASSERT_EQ(ann.StartQuickOneOnOne(kCard), "");
  // The match's last step is played; the result waits a moment before it goes. This copy holds
  // there until the other has played the last step too (the server has nothing more to relay),
  // and the server goes now.
  bool gone = false, bothEnded = false;
  const onlinetest::RoadEnd end = ann.PlayToTheResult(20000, [&](QuantumSimulation&) {
    if (gone || GameStates::currentState != GAME_STATE::MATCHFINISH) return;
    for (int i = 0; i < 30000 && !bothEnded; ++i) {
      bothEnded = std::filesystem::exists(bobEnded);
      if (!bothEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server->Kill(SIGKILL);
    gone = true;
  });
  ASSERT_TRUE(gone) << "the match ended";
  ASSERT_TRUE(bothEnded) << "the other copy played the last step";
  ASSERT_EQ(end.failure, "");
  EXPECT_NE(end.notice.find("Error Get match result"), std::string::npos) << end.notice;
  const std::vector<MatchEndData> kept = ResultOutbox().Pending("ann");
  ASSERT_EQ(kept.size(), 1u) << "the result is kept";
  EXPECT_EQ(kept[0].matchId, end.matchId);

  // Ok leads to the main menu; a try to send the result while the server is away keeps it.
  engine::ui::UiDriver& d = ann.Driver();
  ASSERT_TRUE(d.Press("Ok")) << d.Screen();
  ASSERT_TRUE(ann.Until([&] { return ann.InScene("MainMenu"); })) << d.Screen();
  ann.Until([] { return false; }, 240);  // 8 s of game time: the first try again after 5 s
  EXPECT_EQ(ResultOutbox().Pending("ann").size(), 1u) << "still kept while the server is away";
  ASSERT_TRUE(d.IsShown("No internet connection")) << d.Screen();

  StartServer(port);
  ASSERT_EQ(server->Port(), port) << ::testing::PrintToString(server->Lines());
  ASSERT_TRUE(ann.Until([] { return ResultOutbox().Pending("ann").empty(); }, 1800)) << "sent once the server is back";
  const nlohmann::json history = History();
  ASSERT_TRUE(history.contains("data") && history["data"].contains("data")) << history.dump();
  ASSERT_EQ(history["data"]["count"], 1) << history.dump();
  const nlohmann::json& stored = history["data"]["data"][0];
  EXPECT_EQ(stored["_id"], end.matchId);
  EXPECT_EQ(stored["matchStatus"], "finished");
  EXPECT_EQ(stored["playerOneGoal"].get<std::string>() + "-" + stored["playerTwoGoal"].get<std::string>(),
            end.result.substr(0, end.result.find(' ')))
      << "the match's own score: " << end.result;
  // The menu's own retry finds the server again.
  ASSERT_TRUE(d.Press("Retry")) << d.Screen();
  EXPECT_TRUE(ann.Until([&] { return ann.AtTheMainMenu(); }, 900)) << d.Screen();

  // The other side met the same end; its next start sends what it kept, and nothing is stored twice.
  ASSERT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(seen.at("failure"), "");
  EXPECT_EQ(seen.at("match"), end.matchId);
  EXPECT_EQ(seen.at("result"), end.result);
  Peer again = Bob({{"--kept", "1"}});
  ASSERT_EQ(again.Wait(), 0);
  const auto sent = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(sent.at("failure"), "");
  EXPECT_EQ(sent.at("kept-before"), seen.at("notice") == "shown" ? "1" : "0");
  EXPECT_EQ(sent.at("kept-after"), "0");
  EXPECT_EQ(History()["data"]["count"], 1) << "none stored twice";
}

}  // namespace
