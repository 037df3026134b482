// The online one-on-one end to end on loopback with the real servers (the game
// backend, the room service and the match observer of discfootball-server, in
// this process): two copies of the game - this process and a child - log in,
// pick the quick one-on-one, meet in a room, pick formations, play the match in
// lockstep and reach the result page with the same result and checksum; the
// backend stores the result once. A third player searching the same quick match
// meanwhile gets a room of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "client/api/api_manager.h"
#include "client/lobby/lobby_hooks.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby/room_keys.h"
#include "client/lobby/ui/watcher_count.h"
#include "servers/core/test_client.h"
#include "servers/core/test_server.h"
#include "servers/modules/all_modules.h"
#include "tests/fakes/child_process.h"
#include "tests/online/online_player.h"

namespace {

namespace st = server::testing;
constexpr const char* kCard = "oneonone-free";

// The other copy of the game, in a process of its own.
class Peer : public fakes::ChildProcess {
 public:
  explicit Peer(const std::map<std::string, std::string>& args) : ChildProcess(Words(args), {}, false) {}
  int Wait() { return Exit(std::chrono::seconds(120)); }

 private:
  static std::vector<std::string> Words(const std::map<std::string, std::string>& args) {
    std::vector<std::string> words{DF_ONLINE_PEER};
    for (const auto& [k, v] : args) words.insert(words.end(), {k, v});
    return words;
  }
};

// Who wrote the room's match and its start: the observer joins as the third member.
struct Writers : rooms::RoomCallbacks {
  void OnRoomPropertiesUpdateFrom(int32_t sender, const rooms::Properties& changed) override {
    const rooms::Room* room = PhotonInterface::Client()->CurrentRoom();
    const auto who = room ? room->Players.find(sender) : std::map<int32_t, rooms::Player>::const_iterator{};
    const std::string name = room && who != room->Players.end() ? who->second.NickName : "?";
    for (const auto& [key, value] : changed)
      if (key == "newMatch" || key == "state") seen.push_back(key + " by " + std::to_string(sender) + " " + name);
  }
  std::vector<std::string> seen;
};

std::map<std::string, std::string> ReadLines(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    out[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return out;
}

class OnlineMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path);
    for (const char* name : {"ann", "bob", "cai", "dan"}) {
      const auto reply = st::Call(backend.Port(), "POST", "/api/auth/registerWithTavrim",
                                  std::string("userName=") + name +
                                      "&password=pw-1234&confirmPassword=pw-1234&countryOfRecidence=Kenya&gender=male",
                                  {{"Content-Type", "application/x-www-form-urlencoded"}});
      ASSERT_NE(reply.body.find("\"status\":true"), std::string::npos) << reply.body;
    }
  }
  std::string LogInToken(const std::string& name) {
    const auto login = st::Call(backend.Port(), "POST", "/api/auth/loginwithTavrin",
                                R"({"userName":")" + name + R"(","password":"pw-1234"})", {{"Content-Type", "application/json"}});
    const nlohmann::json j = nlohmann::json::parse(login.body, nullptr, false);
    return j.contains("data") && j["data"].contains("token") ? j["data"]["token"].get<std::string>() : std::string();
  }
  // The finished matches the backend keeps for the card.
  nlohmann::json History(const std::string& token) {
    const auto reply = st::Call(backend.Port(), "GET", std::string("/api/getGameHistory?gameID=") + kCard, "",
                                {{"Authorization", token}});
    return nlohmann::json::parse(reply.body, nullptr, false);
  }

  server::TestServer backend{server::AllModules};
  engine::TempFolder folder{"online_match"};
};

TEST_F(OnlineMatch, TwoPlayersFromLogInToTheResultPageWithTheObserverMakingTheMatch) {
  const std::string url = backend.BaseUrl();
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  ASSERT_TRUE(bob.Started());
  onlinetest::RoadEnd ann;
  std::string token;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    Writers writers;
    PhotonInterface::Client()->AddCallbackTarget(&writers);
    // A third player searches the same quick match while the two play.
    rooms::RoomClient cai;
    rooms::ConnectSettings caiSettings;
    caiSettings.Server.Port = backend.Port();
    caiSettings.UserId = "cai";
    caiSettings.Token = LogInToken("cai");
    bool caiSearched = false;
    std::string annRoom;
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation&) {
      if (annRoom.empty() && PhotonInterface::Client()->InRoom()) {
        annRoom = PhotonInterface::Client()->CurrentRoom()->Name;
        cai.Connect(caiSettings);
      }
      cai.Service();
      if (!caiSearched && cai.IsConnectedAndReady() && !cai.InRoom())
        caiSearched = PhotonMatchmaking::FindRandomOrCreateMatch(cai, kCard, std::string(roomkeys::kPublicLobby), 0, 1,
                                                                 "cai-quick", "", "{}");
    });
    PhotonInterface::Client()->RemoveCallbackTarget(&writers);
    ASSERT_TRUE(player.Until([&] {
      cai.Service();
      return cai.InRoom();
    }, 300)) << "the third searcher got a room";
    EXPECT_NE(cai.CurrentRoom()->Name, annRoom) << "a found match's room is not offered to a random search";
    token = APIManager::token;
    ASSERT_EQ(ann.failure, "");
    const auto& w = writers.seen;
    EXPECT_NE(std::find(w.begin(), w.end(), "newMatch by 3 observer"), w.end()) << ::testing::PrintToString(w);
    EXPECT_NE(std::find(w.begin(), w.end(), "state by 3 observer"), w.end()) << "the observer starts the match";
    ASSERT_EQ(ann.failure, "");
    // Who wins depends on the shots (and, on a busy machine, on turns lost to late inputs);
    // both phones must agree on it.
    EXPECT_TRUE(ann.screen.find("Congratulations! You won!") != std::string::npos ||
                ann.screen.find("You lose!") != std::string::npos || ann.result.find("winner none") != std::string::npos)
        << ann.screen;
    // The result reaches the backend before the page shows.
    ASSERT_TRUE(player.Until([&] { return APIManager::Instance()->Outbox().Pending("ann").empty(); }, 600));
  }
  EXPECT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(seen.at("failure"), "");
  EXPECT_EQ(seen.at("result"), ann.result);
  EXPECT_EQ(seen.at("checksum"), std::to_string(ann.checksum)) << "the same match on both phones";
  EXPECT_EQ(seen.at("steps"), std::to_string(ann.steps));
  EXPECT_EQ(seen.at("match"), ann.matchId);
  const nlohmann::json history = History(token);
  ASSERT_TRUE(history.contains("data") && history["data"].contains("data")) << history.dump();
  EXPECT_EQ(history["data"]["count"], 1) << "one stored result: " << history.dump();
  ASSERT_EQ(history["data"]["data"].size(), 1u) << history.dump();
  EXPECT_EQ(history["data"]["data"][0]["matchStatus"], "finished");
}

TEST_F(OnlineMatch, AWatcherFollowsTheLiveMatchChosenInTheLiveList) {
  // dan opens the main menu's live list while ann and bob play, picks their match and watches it to its end.
  const std::string url = backend.BaseUrl();
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  Peer dan({{"--server", url}, {"--user", "dan"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--watch", "1"},
            {"--folder", (folder.path / "dan").string()}, {"--out", (folder.path / "dan.txt").string()}});
  ASSERT_TRUE(bob.Started());
  ASSERT_TRUE(dan.Started());
  onlinetest::RoadEnd ann;
  int32_t watchers = 0;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation&) {
      if (const rooms::Room* room = PhotonInterface::Client()->CurrentRoom()) watchers = std::max(watchers, WatcherCount(*room));
    });
    ASSERT_EQ(ann.failure, "");
  }
  EXPECT_EQ(watchers, 1) << "the players' room counts its one watcher";
  EXPECT_EQ(bob.Wait(), 0);
  EXPECT_EQ(dan.Wait(), 0);
  const auto seen = ReadLines(folder.path / "dan.txt");
  EXPECT_EQ(seen.at("failure"), "");
  const std::string row = seen.at("row");
  EXPECT_TRUE(row.find("ann") != std::string::npos && row.find("bob") != std::string::npos) << row;
  EXPECT_NE(row.find("Ends: Matchmaking"), std::string::npos) << row;
  EXPECT_NE(row.find("Watching: 0"), std::string::npos) << "nobody watched before dan: " << row;
  EXPECT_EQ(seen.at("advanced"), "yes") << "the watcher's match scene moves on as it is played";
  EXPECT_EQ(seen.at("spectating"), "yes");
  EXPECT_EQ(seen.at("controls"), "no") << "the watcher's copy takes no input and shows no shot control";
  EXPECT_EQ(seen.at("message"), "Match is over");
  const auto bobSeen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(bobSeen.at("checksum"), std::to_string(ann.checksum)) << "a watcher does not disturb the match";
}

TEST_F(OnlineMatch, ADropMidMatchIsTakenBackAndEndsOnTheSameChecksum) {
  // Here without the observer: the master has the backend make the match.
  const std::string url = backend.BaseUrl();
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--environment", "local-direct"},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  ASSERT_TRUE(bob.Started());
  onlinetest::RoadEnd ann;
  int32_t droppedAt = -1, backAt = -1;
  bool retried = false;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann", "local-direct");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation& game) {
      rooms::RoomClient* client = PhotonInterface::Client();
      if (droppedAt < 0 && game.StepsDone() > 400) {
        droppedAt = game.StepsDone();
        client->SimulateConnectionLoss();
      } else if (droppedAt >= 0 && !retried && GameStates::currentState == GAME_STATE::DISCONNECTED) {
        // What the reconnection widget's retry does.
        retried = true;
        lobby::OnRetryReconnect().Invoke();
      } else if (retried && backAt < 0 && client->InRoom()) {
        backAt = game.StepsDone();
      }
    });
    ASSERT_EQ(ann.failure, "");
  }
  ASSERT_GE(droppedAt, 0);
  ASSERT_TRUE(retried) << "the drop was seen";
  EXPECT_GE(backAt, droppedAt) << "back in the room, at the state it left";
  EXPECT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(seen.at("failure"), "");
  EXPECT_EQ(seen.at("result"), ann.result);
  EXPECT_EQ(seen.at("checksum"), std::to_string(ann.checksum)) << "the side that dropped ends where the other did";
  EXPECT_EQ(seen.at("steps"), std::to_string(ann.steps));
  std::cout << "the match: " << ann.result << " after " << ann.steps << " steps\n";
}

}  // namespace
