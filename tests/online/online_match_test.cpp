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
#include <thread>
#include <nlohmann/json.hpp>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/lobby/lobby_hooks.h"
#include "client/lobby/online_match_link.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_matchmaking.h"
#include "client/lobby/room_keys.h"
#include "client/lobby_pages/internet_connection_checker.h"
#include "client/lobby_pages/quantum_network_widget.h"
#include "client/lobby_pages/watcher_count.h"
#include "client/match/vkr_gameplay.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "servers/modules/all_modules.h"
#include "tests/online/online_player.h"
#include "tests/online/peer_process.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using onlinetest::Peer;
using onlinetest::ReadLines;
constexpr const char* kCard = "oneonone-free";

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

  // The match's details once the server no longer holds it pending (the last answer when it never settles).
  nlohmann::json SettledDetails(const std::string& matchId, const std::string& token, st::HttpReply& reply) {
    nlohmann::json details;
    for (int i = 0; i < 300; ++i) {
      reply = st::Call(backend.Port(), "POST", "/api/getLastPlayedMatchDetails", R"({"matchId":")" + matchId + R"("})",
                       {{"Authorization", token}, {"Content-Type", "application/json"}});
      details = nlohmann::json::parse(reply.body, nullptr, false);
      if (!details.contains("data") || details["data"]["matchStatus"] != "pending") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return details;
  }

  // The copies play many times faster than real time (frames on a fake clock): a message held a few
  // tens of milliseconds is seconds of the match, and at the server's usual step time-out the side
  // waiting for it would be taken as gone. A longer time-out keeps the match what the copies play.
  server::TestServer backend{server::AllModules, [](server::ServerConfig& c) { c.roomStepTimeoutMs = 1000; }};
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
    // On a busy machine cai may be ready only after the match: the search goes on past it.
    auto serviceCai = [&] {
      cai.Service();
      if (!caiSearched && cai.IsConnectedAndReady() && !cai.InRoom())
        caiSearched = PhotonMatchmaking::FindRandomOrCreateMatch(cai, kCard, std::string(roomkeys::kPublicLobby), 0, 1,
                                                                 "cai-quick", "", "{}");
    };
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation&) {
      if (annRoom.empty() && PhotonInterface::Client()->InRoom()) {
        annRoom = PhotonInterface::Client()->CurrentRoom()->Name;
        cai.Connect(caiSettings);
      }
      serviceCai();
    });
    PhotonInterface::Client()->RemoveCallbackTarget(&writers);
    ASSERT_FALSE(annRoom.empty());
    ASSERT_TRUE(player.UntilReal([&] {
      serviceCai();
      return cai.InRoom();
    })) << "the third searcher got a room";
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
    ASSERT_TRUE(player.UntilReal([&] { return APIManager::Instance()->Outbox().Pending("ann").empty(); }));
  }
  EXPECT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(seen.at("failure"), "");
  EXPECT_EQ(seen.at("result"), ann.result);
  EXPECT_EQ(seen.at("checksum"), std::to_string(ann.checksum)) << "the same match on both phones";
  EXPECT_EQ(seen.at("steps"), std::to_string(ann.steps));
  EXPECT_EQ(seen.at("match"), ann.matchId);
  // Each phone sees its own discs on the left, its own name at the HUD's left: the second
  // player's view is turned half round.
  EXPECT_EQ(ann.ownDiscs, "left");
  EXPECT_EQ(seen.at("own-discs"), "left");
  EXPECT_EQ(ann.leftName, "ann");
  EXPECT_EQ(seen.at("left-name"), "bob");
  // The card's stadium is a number, no theme: each phone's stadium is its player's theme, with its art.
  for (const std::string& stadium : {ann.stadium, seen.at("stadium")})
    EXPECT_TRUE(stadium.starts_with("kept|") && !stadium.ends_with("|")) << stadium;
  // The online HUD keeps the layout rules on both phones: every text fits its box, none
  // lies off the screen, the controls stay apart.
  EXPECT_EQ(ann.matchLayout, std::vector<std::string>{});
  EXPECT_EQ(seen.at("match-layout"), "");
  const nlohmann::json history = History(token);
  ASSERT_TRUE(history.contains("data") && history["data"].contains("data")) << history.dump();
  EXPECT_EQ(history["data"]["count"], 1) << "one stored result: " << history.dump();
  ASSERT_EQ(history["data"]["data"].size(), 1u) << history.dump();
  EXPECT_EQ(history["data"]["data"][0]["matchStatus"], "finished");
}

TEST_F(OnlineMatch, AWatcherFollowsTheLiveMatchChosenInTheLiveList) {
  // dan opens the main menu's live list while ann and bob play, picks their match and watches it to its end.
  const std::string url = backend.BaseUrl();
  // bob plays on an upright phone.
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--size", "1080x1920"},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  Peer dan({{"--server", url}, {"--user", "dan"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--watch", "1"},
            {"--size", "1080x2400"}, {"--folder", (folder.path / "dan").string()}, {"--out", (folder.path / "dan.txt").string()}});
  ASSERT_TRUE(bob.Started());
  ASSERT_TRUE(dan.Started());
  onlinetest::RoadEnd ann;
  int32_t watchers = 0;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann", "local", 2400, 1080);
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation&) {
      if (const rooms::Room* room = PhotonInterface::Client()->CurrentRoom()) watchers = std::max(watchers, WatcherCount(*room));
    });
    ASSERT_EQ(ann.failure, "");
  }
  EXPECT_EQ(ann.matchLayout, std::vector<std::string>{}) << "a wide phone's HUD";
  EXPECT_EQ(watchers, 1) << "the players' room counts its one watcher";
  EXPECT_EQ(bob.Wait(), 0);
  EXPECT_EQ(dan.Wait(), 0);
  const auto seen = ReadLines(folder.path / "dan.txt");
  EXPECT_EQ(seen.at("failure"), "");
  const std::string row = seen.at("row");
  EXPECT_TRUE(row.find("ann") != std::string::npos && row.find("bob") != std::string::npos) << row;
  EXPECT_NE(row.find("Matchmaking"), std::string::npos) << row;
  EXPECT_EQ(row.find("Ends:"), std::string::npos) << "no end to name while the match is made: " << row;
  EXPECT_NE(row.find("Watching: 0"), std::string::npos) << "nobody watched before dan: " << row;
  EXPECT_EQ(seen.at("advanced"), "yes") << "the watcher's match scene moves on as it is played";
  EXPECT_EQ(seen.at("spectating"), "yes");
  EXPECT_EQ(seen.at("controls"), "no") << "the watcher's copy takes no input and shows no shot control";
  EXPECT_EQ(seen.at("message"), "Match is over");
  EXPECT_EQ(seen.at("commentator"), "dan") << "the watcher comments the match on the commentator's panel";
  // Joining, the watcher is not told he waits for an opponent.
  EXPECT_EQ(seen.at("join-title"), "Joining the match");
  EXPECT_EQ(seen.at("search-line"), "");
  // From its first frame the watcher's score bar names the two players, never a numbered side.
  const std::string names = seen.at("names");
  EXPECT_TRUE(names == "ann|bob" || names == "bob|ann") << names;
  EXPECT_EQ(seen.at("match-layout"), "") << "the watcher's HUD keeps the layout rules on a tall phone";
  // The watcher's stadium is drawn in his own theme, with its art.
  EXPECT_TRUE(seen.at("stadium").starts_with("kept|") && !seen.at("stadium").ends_with("|")) << seen.at("stadium");
  const auto bobSeen = ReadLines(folder.path / "bob.txt");
  EXPECT_EQ(bobSeen.at("checksum"), std::to_string(ann.checksum)) << "a watcher does not disturb the match";
  EXPECT_EQ(bobSeen.at("match-layout"), "") << "an upright player's HUD leaves the stadium free";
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
  // Before the drop, a slow stretch: every message held 60 ms (over a limit of 40) opens the warning once
  // this copy's turn has run 20 ticks, and it goes once the messages are quick again.
  enum class Slow { Before, Held, Opened, Over } slow = Slow::Before;
  int slowFrames = 0;
  bool warnedWhileSlow = false;
  std::string localSignal, remoteSignal;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann", "local-direct");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    auto warned = [] { return UI_Manager::Instance()->OpenWidgets.count(Widget_ID::SlowNetworkWidget) > 0; };
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation& game) {
      rooms::RoomClient* client = PhotonInterface::Client();
      engine::ui::UiDriver& d = player.Driver();
      if (localSignal.empty() && d.IsShown("P1Signal")) localSignal = d.Read("P1Signal");
      if (remoteSignal.empty() && d.IsShown("P2Signal")) remoteSignal = d.Read("P2Signal");
      const TurnData& turn = game.CurrentMatch()->TurnData;
      if (slow == Slow::Before && game.StepsDone() > 150 && turn.TimerTicks > 0 && game.IsLocalPlayer(turn.Player.Slot())) {
        EXPECT_FALSE(warned()) << "no warning on a quick connection";
        slow = Slow::Held;
        // A limit below the loopback's own round trip would warn at once; a long hold would cost turns.
        UI_Manager::Instance()->GetWidget<QuantumNetworkWidget>()->_maxPing = 40;
        client->InjectFaults().DelayMs = 60;
        player.holdShots = true;  // this copy's turn runs on, as a person's thinking would
      } else if (slow == Slow::Held && (warned() || ++slowFrames > 3000)) {
        warnedWhileSlow = warned();
        slow = Slow::Opened;
        client->InjectFaults().DelayMs = 0;
        player.holdShots = false;
        slowFrames = 0;
      } else if (slow == Slow::Opened && (!warned() || ++slowFrames > 3000)) {
        slow = Slow::Over;
        EXPECT_FALSE(warned()) << "the warning closes once the connection is quick again";
      }
      if (slow != Slow::Over) return;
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
  EXPECT_TRUE(warnedWhileSlow) << "the slow stretch opened the warning";
  EXPECT_EQ(slow, Slow::Over);
  // Both signal icons show a round trip: this copy's own, and the other's as it reached the match.
  EXPECT_TRUE(localSignal.ends_with("ms") && localSignal.size() > 2) << localSignal;
  EXPECT_TRUE(remoteSignal.ends_with("ms") && remoteSignal.size() > 2) << remoteSignal;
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

// Bob's copy of the game goes wrong once mid-match (its own state disturbed, its inputs honest):
// the server's replay of the room's inputs tells bob alone, bob's match link replays the room's
// log and plays on, and both copies end on the same checksum and the result the server settled.
TEST_F(OnlineMatch, ACopyWhoseSimulationWentWrongFollowsTheRoomsLogToTheSettledResult) {
  const std::string url = backend.BaseUrl();
  constexpr int kAlterAt = 150;
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--alter-at", std::to_string(kAlterAt)},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  ASSERT_TRUE(bob.Started());
  onlinetest::RoadEnd ann;
  int32_t annToldAt = -1;
  std::string token;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation& game) {
      if (const OnlineMatchLink* link = game.Owner().GetComponent<OnlineMatchLink>()) annToldAt = link->DesyncStep();
    });
    token = APIManager::token;
    ASSERT_EQ(ann.failure, "");
    ASSERT_TRUE(player.UntilReal([&] { return APIManager::Instance()->Outbox().Pending("ann").empty(); }));
  }
  EXPECT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  ASSERT_EQ(seen.at("failure"), "");
  EXPECT_EQ(annToldAt, -1) << "the side that kept to the room's log is never told it went wrong";
  EXPECT_GE(std::stoi(seen.at("desync")), kAlterAt) << "bob is told of a step after his state went wrong";
  EXPECT_GE(std::stoi(seen.at("resyncs")), 1) << "bob's copy replayed the room's log";
  EXPECT_EQ(seen.at("checksum"), std::to_string(ann.checksum)) << "after the replay both copies play the same match";
  EXPECT_EQ(seen.at("steps"), std::to_string(ann.steps));
  EXPECT_EQ(seen.at("result"), ann.result);
  EXPECT_EQ(seen.at("page").substr(0, seen.at("page").rfind('|')), ann.page.substr(0, ann.page.rfind('|')))
      << "the same score and names on both pages";
  // The server's record is its own replay's: the score both pages show.
  const auto reply = st::Call(backend.Port(), "POST", "/api/getLastPlayedMatchDetails", R"({"matchId":")" + ann.matchId + R"("})",
                              {{"Authorization", token}, {"Content-Type", "application/json"}});
  const nlohmann::json details = nlohmann::json::parse(reply.body, nullptr, false);
  ASSERT_TRUE(details.contains("data")) << reply.body;
  const nlohmann::json& m = details["data"];
  EXPECT_EQ(m["matchStatus"], "finished") << reply.body;
  const std::string score = m["playerOneGoal"].get<std::string>() + "-" + m["playerTwoGoal"].get<std::string>();
  EXPECT_EQ(ann.page.substr(0, score.size() + 1), score + "|") << ann.page;
}

// One side leaves mid-match for good (its room connection lost, no retry): the other plays on
// until the disconnect rules end the match, the server settles it from the room's inputs, and
// both result pages show that settled result - the one who stayed through its own result, the
// one who left through the failed rejoin. The stayer's copy reported the match's state while
// it was played.
TEST_F(OnlineMatch, OneSideLeavesAndBothResultPagesShowWhatTheServerSettled) {
  const std::string url = backend.BaseUrl();
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--lose-at", "240"},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  ASSERT_TRUE(bob.Started());
  onlinetest::RoadEnd ann;
  int reports = 0;
  std::string token, status;
  bool flagsRight = true;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    // A tester's copy: the room's status view follows the match from the search on.
    GlobalSettings::Instance().developerViews = true;
    struct Restore {
      ~Restore() { GlobalSettings::Instance().developerViews = false; }
    } restore;
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ann = player.PlayToTheResult(20000, [&](QuantumSimulation& game) {
      reports = std::max(reports, game.StateReportsSent());
      if (status.empty() && game.StepsDone() > 10 && player.Driver().IsShown("MatchStatusLine")) status = player.Driver().Read("MatchStatusLine");
      // The session's flags follow the room: a multiplayer match, master as the room says.
      if (const rooms::Room* room = PhotonInterface::Client()->CurrentRoom(); room && PhotonInterface::Client()->LocalPlayer())
        flagsRight = flagsRight && VKR_Gameplay::IsMultiplayer() &&
                     VKR_Gameplay::IsMaster() == (room->MasterClientId == PhotonInterface::Client()->LocalPlayer()->ActorNumber);
    });
    token = APIManager::token;
    ASSERT_EQ(ann.failure, "");
  }
  EXPECT_GT(reports, 0) << "the state of the match went to the game server while it was played";
  EXPECT_TRUE(flagsRight) << "the gameplay flags said multiplayer and the room's master";
  EXPECT_NE(status.find("p[1]: "), std::string::npos) << status;
  EXPECT_NE(status.find("p[2]: "), std::string::npos) << status;
  EXPECT_NE(status.find("\nisMaster: "), std::string::npos) << status;
  EXPECT_EQ(bob.Wait(), 0);
  const auto seen = ReadLines(folder.path / "bob.txt");
  ASSERT_EQ(seen.at("failure"), "");
  // The server's record of the match: settled, won by the one who stayed, with its last reported state.
  const auto reply = st::Call(backend.Port(), "POST", "/api/getLastPlayedMatchDetails", R"({"matchId":")" + ann.matchId + R"("})",
                              {{"Authorization", token}, {"Content-Type", "application/json"}});
  const nlohmann::json details = nlohmann::json::parse(reply.body, nullptr, false);
  ASSERT_TRUE(details.contains("data")) << reply.body;
  const nlohmann::json& m = details["data"];
  EXPECT_EQ(m["matchStatus"], "finished") << reply.body;
  EXPECT_EQ(m["winnerName"], "ann") << reply.body;
  EXPECT_GT(m["state"].get<int>(), 0) << "a state report reached the server: " << reply.body;
  const std::string score = m["playerOneGoal"].get<std::string>() + "-" + m["playerTwoGoal"].get<std::string>();
  const std::string names = m["playerOneUserName"].get<std::string>() + "|" + m["playerTwoUserName"].get<std::string>();
  // Both pages: the settled score and names; the stayer told it won, the leaver that it lost.
  EXPECT_EQ(ann.page.substr(0, ann.page.rfind('|')).substr(0, score.size() + names.size() + 1), score + "|" + names) << ann.page;
  EXPECT_EQ(seen.at("page").substr(0, score.size() + names.size() + 1), score + "|" + names) << seen.at("page");
  EXPECT_TRUE(ann.page.ends_with("|Congratulations! You won!")) << ann.page;
  EXPECT_TRUE(seen.at("page").ends_with("|You lose!")) << seen.at("page");
  EXPECT_EQ(ann.page.find("Normal"), std::string::npos) << "no end reason's name on the page: " << ann.page;
  // Under the loser, on both pages, how the server's replay says it ended.
  EXPECT_NE(ann.page.find("|Did not come back in time|"), std::string::npos) << ann.page;
  EXPECT_NE(seen.at("page").find("|Did not come back in time|"), std::string::npos) << seen.at("page");
  std::cout << "the match: " << ann.result << "; the stayer's page " << ann.page << "; the leaver's " << seen.at("page") << "\n";
}

// The opponent's game is gone once the room holds the match made for them, before its first
// step: he never joins it. The phone that stayed waits for him, then says the match is
// canceled and its bet unused; the server keeps that match void as the phone reported it.
TEST_F(OnlineMatch, AnOpponentWhoNeverJoinsLeavesTheMatchCanceledOnThePhoneAndVoidOnTheServer) {
  const std::string url = backend.BaseUrl();
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--gone-when-made", "1"},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  ASSERT_TRUE(bob.Started());
  std::string notice, matchId, token;
  {
    onlinetest::OnlinePlayer player(url, folder.path / "ann");
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ASSERT_TRUE(player.UntilReal([&] { return player.InScene("InGame") && QuantumSimulation::Default(); }))
        << player.Driver().Screen();
    matchId = GameManager::Instance()->recentMatch.matchId;
    // While ann's copy waits for bob the score bar names nobody's turn: the match never began.
    std::string turnShown;
    const bool told = player.Until(
        [&] {
          const engine::GameObject* turn = player.Driver().FindAny("TurnStatus");
          const auto* text = turn && turn->ActiveInHierarchy() ? turn->GetComponent<engine::ui::Text>() : nullptr;
          if (text && !text->GetText().empty()) turnShown = text->GetText();
          return player.Driver().IsShown("Match is canceled");
        },
        20000, 0.1);
    ASSERT_TRUE(told) << player.Driver().Screen();
    EXPECT_EQ(turnShown, "");
    // The overlay of the void report goes once the server has answered it.
    EXPECT_TRUE(player.Until([&] { return !player.Driver().IsShown("LoadingOverlay"); }, 3000, 0.1)) << player.Driver().Screen();
    player.ShotOfTheScreen("canceled");
    EXPECT_FALSE(player.Driver().IsShown("KickOffCaption")) << "nothing kicks off";
    notice = player.Driver().Screen();
    token = APIManager::token;
  }
  EXPECT_EQ(bob.Wait(), 0);
  ASSERT_EQ(ReadLines(folder.path / "bob.txt").at("failure"), "");
  EXPECT_NE(notice.find("Match is canceled due to one player being unable to join the game. Your current bet will remain unused"),
            std::string::npos)
      << notice;
  // Asked until settled: the room's end is what voids a match whose steps the server follows.
  st::HttpReply reply;
  const nlohmann::json details = SettledDetails(matchId, token, reply);
  ASSERT_TRUE(details.contains("data")) << reply.body;
  EXPECT_EQ(details["data"]["matchStatus"], "invalid") << reply.body;
  EXPECT_EQ(details["data"]["isGameValid"], false) << reply.body;
}

// The phone loses its room connection while its match scene loads: the match cannot begin
// there. The player is told to mend his connection (not the room's inner reason) and goes
// back to the menu; the server hears the match void.
TEST_F(OnlineMatch, AMatchThatCannotBeginForALostConnectionSaysSoAndIsVoidOnTheServer) {
  const std::string url = backend.BaseUrl();
  Peer bob({{"--server", url}, {"--user", "bob"}, {"--password", "pw-1234"}, {"--card", kCard}, {"--gone-when-made", "1"},
            {"--folder", (folder.path / "bob").string()}, {"--out", (folder.path / "bob.txt").string()}});
  ASSERT_TRUE(bob.Started());
  std::string notice, matchId, token;
  {
    // On an upright phone: the notice fits there too.
    onlinetest::OnlinePlayer player(url, folder.path / "ann", "local", 720, 1280);
    ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
    ASSERT_EQ(player.StartQuickOneOnOne(kCard), "");
    ASSERT_TRUE(player.UntilReal([&] { return GameStates::currentState == GAME_STATE::LOADSCENE && !player.InScene("InGame"); }))
        << player.Driver().Screen();
    matchId = GameManager::Instance()->recentMatch.matchId;
    ASSERT_NE(PhotonInterface::Client(), nullptr);
    PhotonInterface::Client()->Disconnect();
    ASSERT_TRUE(player.UntilReal([&] { return player.Driver().IsShown("Match is canceled"); }, 30)) << player.Driver().Screen();
    EXPECT_TRUE(player.Until([&] { return !player.Driver().IsShown("LoadingOverlay"); }, 3000, 0.1)) << player.Driver().Screen();
    player.ShotOfTheScreen("could-not-begin");
    EXPECT_FALSE(player.Driver().IsShown("KickOffCaption")) << "nothing kicks off";
    EXPECT_EQ(engine::ui::LayoutProblems(), std::vector<std::string>{});
    notice = player.Driver().Screen();
    token = APIManager::token;
    ASSERT_TRUE(player.Driver().Press("Ok"));
    EXPECT_TRUE(player.UntilReal([&] { return player.InScene("MainMenu"); }, 30)) << player.Driver().Screen();
  }
  EXPECT_EQ(bob.Wait(), 0);
  EXPECT_NE(notice.find("Match is canceled due to your internet connection. Please make sure you have a stable internet "
                        "connection"),
            std::string::npos)
      << notice;
  EXPECT_EQ(notice.find("match room"), std::string::npos) << notice;
  ASSERT_FALSE(matchId.empty());
  st::HttpReply reply;
  const nlohmann::json details = SettledDetails(matchId, token, reply);
  ASSERT_TRUE(details.contains("data")) << reply.body;
  EXPECT_EQ(details["data"]["matchStatus"], "invalid") << reply.body;
}

// The main menu of a logged-in player follows the server going and coming back: the
// status lights, the testers' connection line, the live list's lobby that cannot be
// joined, the probe taking the menu offline, and the reconnect button it unlocks.
TEST_F(OnlineMatch, TheMenuFollowsTheServerGoingAwayAndComingBack) {
  onlinetest::OnlinePlayer player(backend.BaseUrl(), folder.path / "ann");
  ASSERT_EQ(player.LogIn("ann", "pw-1234"), "");
  engine::ui::UiDriver& d = player.Driver();
  EXPECT_FALSE(d.IsShown("DeveloperStatusLine")) << "the testers' line is off for players";
  GlobalSettings::Instance().developerViews = true;  // the settings loaded at the start turned on
  struct Restore {
    ~Restore() { GlobalSettings::Instance().developerViews = false; }
  } restore;
  player.Until([] { return false; }, 2);
  auto light = [&](const char* name) -> std::string {
    engine::GameObject* o = d.FindAny(name);
    auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
    if (!image) return "none";
    if (image->color == engine::ui::Color{0, 1, 0, 1}) return "green";
    if (image->color == engine::ui::Color{1, 0, 0, 1}) return "red";
    return "other";
  };
  // The main menu's top bar and the matchmaking page each have the pair.
  auto lights = [&] {
    const std::string menu = light("LobbyLight") + " " + light("ChatLight");
    const std::string matchmaking = light("MatchLobbyLight") + " " + light("MatchChatLight");
    return menu == matchmaking ? menu : menu + " / " + matchmaking;
  };
  const std::string offline = "Status: Disconnected | InRoom: False | IsMaster: False";
  const std::string online = "Status: Connected | InRoom: False | IsMaster: False";
  // The chat connects at log-in; the room service only when a match or lobby needs it.
  ASSERT_TRUE(player.Until([&] { return lights() == "red green"; }, 300)) << lights();
  EXPECT_EQ(d.Read("DeveloperStatusLine"), offline);

  // Right after a probe has heard the server, the server stops.
  int heard = 0;
  auto* checker = d.FindAny("ConnectionChecker")->GetComponent<InternetConnectionChecker>();
  checker->OnInternetStatusChanged.AddListener([&](bool on) { heard += on ? 1 : 0; });
  ASSERT_TRUE(player.Until([&] { return heard > 0; }, 400)) << "a probe every 5 s";
  backend.Stop();

  // The live list cannot reach its lobby: the player is told, and Ok goes back to the menu.
  ASSERT_TRUE(d.Press("Live matches"));
  ASSERT_TRUE(player.Until([&] { return d.Screen().find("Failed to join the lobby, please check your internet connection") !=
                                        std::string::npos; }, 400))
      << d.Screen();
  EXPECT_NE(d.Screen().find("Warning"), std::string::npos) << d.Screen();
  ASSERT_TRUE(player.Until([&] { return lights() == "red red"; }, 300)) << "the chat lost its server too: " << lights();
  ASSERT_TRUE(d.Press("Ok")) << d.Screen();
  ASSERT_TRUE(player.Until([&] { return player.InScene("MainMenu") && player.OpenPage() == Page_ID::MainMenu; }));

  // The next probe finds no server: the menu goes offline, its no-internet button shown but not usable.
  auto button = [&] { return d.FindAny("NoInternet")->GetComponent<engine::ui::Button>(); };
  ASSERT_TRUE(player.Until([&] { return d.IsShown("NoInternet"); }, 400)) << d.Screen();
  EXPECT_EQ(d.Read("NoInternet"), "No internet detected, play in offline mode");
  EXPECT_FALSE(button()->Interactable());
  EXPECT_FALSE(d.IsShown("One on one"));
  // The no-internet pop-up came with it; the player goes on offline.
  ASSERT_TRUE(d.IsShown("Play offline")) << d.Screen();
  ASSERT_TRUE(d.Press("Play offline"));
  player.Until([] { return false; }, 200);  // more probes, still no server: nothing changes
  EXPECT_FALSE(button()->Interactable());
  EXPECT_FALSE(d.IsShown("Play offline")) << "offline, a failed probe brings no pop-up";

  // The server is back: the next probe makes the button usable, and its press reconnects.
  backend.Start();
  ASSERT_TRUE(player.Until([&] { return button()->Interactable(); }, 400)) << d.Screen();
  EXPECT_EQ(d.Read("NoInternet"), "Try to Reconnect");
  ASSERT_TRUE(d.Press("Try to Reconnect")) << d.Screen();
  ASSERT_TRUE(player.Until([&] { return d.IsShown("One on one") && !d.IsShown("NoInternet"); }, 900)) << d.Screen();
  EXPECT_EQ(lights(), "green green");
  EXPECT_EQ(d.Read("DeveloperStatusLine"), online);
}

}  // namespace
