// The game history as a player reaches it: main menu, Profile, "Game history",
// against the real game backend (discfootball-server's modules in process on a free
// loopback port) holding the player's finished matches.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/lobby_pages/failed_to_rejoin_page.h"
#include "client/lobby_pages/game_history_manager.h"
#include "client/lobby_pages/internet_connection_checker.h"
#include "client/menus/client_services.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "platform/engine/paced_frames.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/http/curl_http_client.h"
#include "servers/modules/all_modules.h"
#include "tests/lobby_ui/lobby_fixture.h"
#include "tests/server_harness/match_seats.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "client/services/localized_text.h"

namespace {

namespace st = server::testing;
using json = nlohmann::json;

// Fills a real backend with ann's finished games, then opens the main menu logged in as ann, so
// the tests read what went through the HTTP API. Make seats two players and creates a match; Play
// adds the settling and the report. Both work on the shared `room`, so a match is settled before
// the next one is made. The tests wait with RunUntil, since answers arrive in real time and not on
// the fake clock.
class HistoryRoad : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    APIManager::ResetToken();
    for (const char* name : {"ann", "bob", "cyd"}) {
      Register(name);
      ids[name] = AccountId(LogIn(name));
    }
    annToken = LogIn("ann");
    // Three results: ann beats bob twice and draws once with cy; one match stays unfinished.
    Play(annToken, "ann", "bob", 3, 1);
    // Ann sits on the second side here, so the history has to work out her win from 0:3 and not
    // from the order of the names.
    Play(annToken, "bob", "ann", 0, 3);
    Play(annToken, "ann", "cyd", 2, 2);
    Make(annToken, "ann", "cyd");
    // Both addresses lead to the test backend, so the client reaches it whichever it picks. They
    // are set before ClientServices::Start, which is given the settings.
    settings.DEV_SERVER_BASEURL = backend.BaseUrl() + "/api";
    settings.PROD_SERVER_BASEURL = backend.BaseUrl() + "/api";
    services = ClientServices::Start(loop.runtime, http, settings);
    PlayerSettings::Login("ann", "secret1");
    PlayerSettings::SetLocalPlayerID("ann");
    PlayerSettings::SetIsLoggedIn(true);
    APIManager::SetToken(annToken);
    Open("MainMenu", 3);
  }
  void TearDown() override {
    // The services live in the runtime and not in this fixture, so they are destroyed there,
    // before LobbyTest::TearDown clears the persistent objects that are left.
    loop.runtime.DestroyImmediate(&services->Owner());
    APIManager::ResetToken();
    LobbyTest::TearDown();
  }
  // The name goes into the form body unescaped, so it must hold no characters such as & or =.
  void Register(const std::string& name) {
    st::Call(backend.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
             {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Returns the full Authorization value, prefix included, which the other calls pass on
  // unchanged. An answer without a token throws in the JSON library and fails the test.
  std::string LogIn(const std::string& name) {
    const auto r = st::Call(backend.Port(), "POST", "/api/auth/loginwithTavrin",
                            json{{"userName", name}, {"password", "secret1"}}.dump(), {{"Content-Type", "application/json"}});
    return "b " + json::parse(r.body)["data"]["token"].get<std::string>();
  }
  std::int64_t AccountId(const std::string& token) {
    const auto me = st::Call(backend.Port(), "GET", "/api/auth/checkAuthentication", "", {{"Authorization", token}});
    return std::stoll(json::parse(me.body)["data"]["_id"].get<std::string>());
  }
  // A match in a room of its own where the two players hold the places.
  std::string Make(const std::string& token, const std::string& p1, const std::string& p2) {
    // The counter goes up first, so the rooms are history-room-1, history-room-2 and so on, and no
    // two matches of a test share one. The name stays in `room` for Play to settle and report.
    room = "history-room-" + std::to_string(++rooms);
    // The places are filled before the match is requested, as the backend was built on this same
    // `seats` object. Both names must have an entry from SetUp: operator[] would give an unknown
    // name the id 0.
    seats->Seat(room, ids[p1], ids[p2]);
    const auto made = st::Call(backend.Port(), "POST", "/api/createNewMatch",
                               json{{"playerOneUserName", p1}, {"playerTwoUserName", p2}, {"roomName", room}}.dump(), Headers(token));
    return json::parse(made.body)["data"]["_id"].get<std::string>();
  }
  // Made, settled by the server (as its replay of the room would), and reported.
  void Play(const std::string& token, const std::string& p1, const std::string& p2, int g1, int g2) {
    const std::string id = Make(token, p1, p2);
    seats->Settle(room, g1, g2);
    // The winner follows from the goals: 0:3 for bob against ann gives ann, and 2:2 gives DRAW.
    json result{{"matchId", id}, {"playerOneUserName", p1}, {"playerTwoUserName", p2}, {"playerOneGoal", g1},
                {"playerTwoGoal", g2}, {"winnerName", g1 > g2 ? p1 : g2 > g1 ? p2 : "DRAW"}, {"roomName", room}};
    const auto stored = st::Call(backend.Port(), "POST", "/api/updateoneononmatch", result.dump(), Headers(token));
    ASSERT_EQ(stored.status, 200) << stored.body;
  }
  static std::vector<std::pair<std::string, std::string>> Headers(const std::string& token) {
    return {{"Authorization", token}, {"Content-Type", "application/json"}};
  }
  // The backend's answers come late on a busy machine: the frames keep to real time.
  bool RunUntil(const std::function<bool()>& done) {
    return engine::FramesUntil(done, [this] { Run(1); }, 1.0 / 30);
  }

  std::map<std::string, std::int64_t> ids;  // account numbers by name
  std::string room;
  int rooms = 0;
  // Declared before `backend`, whose initializer reads it. Members are built in this order, so
  // moving it below would hand the server a pointer that is not set yet.
  std::shared_ptr<server::TestSeats> seats = std::make_shared<server::TestSeats>();
  server::TestServer backend{server::WithSeats(server::AllModules, seats)};
  http::CurlHttpClient http;
  GlobalSettings settings;
  ClientServices* services = nullptr;
  std::string annToken;
};

TEST_F(HistoryRoad, TheProfileShowsTheGamesAndTheRatedGamesPerOpponent) {
  GameStates::SetCurrent_State_TO(GAME_STATE::PROFILE);
  // The profile's statistics load under the loading overlay, which takes the presses.
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Game history") && !driver.IsShown("LoadingOverlay"); }))
      << driver.Screen();
  PageShots(loop.runtime).Check("profile_history_button", [&] { Run(1); });
  ASSERT_TRUE(driver.Press("Game history")) << driver.Screen();
  // Waits for a row and for an idle manager, so the checks below do not read the list while a load
  // is still going on.
  ASSERT_TRUE(RunUntil([&] {
    return driver.Read("HistoryList").find(" VS ") != std::string::npos && !GameHistoryManager::Instance()->IsBusy();
  })) << driver.Screen();
  // The newest game comes first: ann against cyd was played last and is row 1. The result is told
  // from ann's side, so 0:3 as second player is a WIN. The match that was made but never reported
  // has no row.
  EXPECT_EQ(driver.Read("HistoryList"),
            "1 | ann VS cyd  2:2 (DRAW)\n2 | bob VS ann  0:3 (WIN)\n3 | ann VS bob  3:1 (WIN)");
  EXPECT_EQ(driver.Read("HistoryCounts"), "Rated games against: bob 2, cyd 1");
  EXPECT_EQ(GameHistoryManager::Instance()->GetGameCountByPlayer("bob"), 2);
  EXPECT_EQ(GameHistoryManager::Instance()->GetPlayersByGameCount(2), std::vector<std::string>{"bob"});
  EXPECT_FALSE(GameHistoryManager::Instance()->IsBusy());
  PageShots(loop.runtime).Check("game_history", [&] { Run(1); });
  driver.Press("HistoryClose");
  Run(1);
  EXPECT_FALSE(driver.IsShown("HistoryPanel"));
}

TEST_F(HistoryRoad, PagesFollowTheCountAndAFailureLeavesNoCounts) {
  auto* manager = GameHistoryManager::Instance();
  std::optional<GameHistory> page;
  // Pages count from 0: with two games a page, page 0 holds the two newest and page 1 the oldest.
  manager->GetGameHistoryByPage("", 1, 2, [&](const GameHistory& h) { page = h; }, {});
  ASSERT_TRUE(RunUntil([&] { return page.has_value(); }));
  EXPECT_EQ(page->count, 3);
  ASSERT_EQ(page->data.size(), 1u) << "the third game on the second page of two";
  EXPECT_EQ(page->data.front().playerTwoUserName, "bob");
  EXPECT_EQ(manager->GetGameCountByPlayer("bob"), 1) << "only the loaded page counts";

  std::optional<std::string> failed;
  // An 80-character first argument makes this load fail. The records of the page loaded above have
  // to go as well, or old counts would stand beside an error.
  manager->GetGameHistoryByPage(std::string(80, 'g'), 0, 10, {}, [&](const std::string& why) { failed = why; });
  ASSERT_TRUE(RunUntil([&] { return failed.has_value(); }));
  EXPECT_TRUE(manager->MatchRecords().empty());
  EXPECT_FALSE(manager->IsBusy());
}

// The reachability probe asks the game server for the wallet every 5 seconds; an
// answer unlocks the reconnect button. A debug probe never does, and a probe once
// disabled stays stopped.
TEST_F(HistoryRoad, TheProbeUnlocksTheReconnectButtonOnAnAnswer) {
  // Two checkers that differ in isDebug, each tied by name through _checker to a button of its
  // own, so one run shows both outcomes.
  engine::ui::Json screen = {
      {"name", "ProbeCanvas"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"name", "Checker"}, {"components", {{{"type", "InternetConnectionChecker"}}}}},
        {{"name", "DebugChecker"}, {"components", {{{"type", "InternetConnectionChecker"}, {"isDebug", true}}}}},
        {{"template", "Button"}, {"name", "Reconnect"}, {"label", "Offline"},
         {"components", {{{"type", "ReconnectView"}, {"_checker", "Checker"}}}}},
        {{"template", "Button"}, {"name", "DebugReconnect"}, {"label", "Offline too"}, {"rect", {{"position", {0, 200}}}},
         {"components", {{{"type", "ReconnectView"}, {"_checker", "DebugChecker"}}}}}}}};
  engine::ui::BuildLayout(screen, nullptr, loop.runtime, "probe");
  Run(1);
  auto* live = driver.FindAny("Reconnect")->GetComponent<ReconnectView>();
  auto* debug = driver.FindAny("DebugReconnect")->GetComponent<ReconnectView>();
  auto* checker = driver.FindAny("Checker")->GetComponent<InternetConnectionChecker>();
  live->button->SetInteractable(false);
  debug->button->SetInteractable(false);
  int probes = 0;
  checker->OnInternetStatusChanged.AddListener([&](bool) { ++probes; });

  RunSeconds(4);
  EXPECT_FALSE(live->button->Interactable()) << "no probe before 5 s";
  ASSERT_TRUE(RunUntil([&] { return probes >= 1; }));
  EXPECT_TRUE(live->button->Interactable());
  EXPECT_EQ(driver.Read("Reconnect"), Localize(ReconnectView::kLabel));
  EXPECT_FALSE(debug->button->Interactable()) << "a debug probe reports no connection";

  checker->Owner().SetActive(false);
  // 100 rounds give a late answer at least 1 s of real time, while the fake clock moves 3.3 s. The
  // count is read after that, so a late answer is not mistaken for a new probe.
  for (int i = 0; i < 100; ++i) {  // an answer on its way still arrives
    Run(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int before = probes;
  checker->Owner().SetActive(true);
  // 11 s would hold two probes at 5 s each if the checker started again.
  RunSeconds(11);
  EXPECT_EQ(probes, before) << "a disabled probe does not come back";
}

TEST_F(HistoryRoad, TheRetryButtonCoolsDownForItsWaitTime) {
  engine::ui::Json screen = {
      {"name", "RetryCanvas"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"template", "Button"}, {"name", "RetryLater"}, {"label", "Retry"},
         {"components", {{{"type", "ButtonRetryDisconnect"}, {"WaitTime", 3}, {"popUpTxt", "RetryNote"}}}}},
        {{"template", "Label"}, {"name", "RetryNote"}, {"rect", {{"position", {0, 150}}}}}}}};
  engine::ui::BuildLayout(screen, nullptr, loop.runtime, "retry");
  Run(1);
  EXPECT_FALSE(driver.IsShown("RetryNote"));
  ASSERT_TRUE(driver.Press("RetryLater"));
  Run(1);
  EXPECT_EQ(driver.Read("RetryNote"), "Retry in 3 seconds");
  auto* button = driver.FindAny("RetryLater")->GetComponent<engine::ui::Button>();
  EXPECT_FALSE(button->Interactable());
  RunSeconds(1);
  EXPECT_EQ(driver.Read("RetryNote"), "Retry in 2 seconds");
  // 2.3 s are 69 frames; with the 31 before them that makes 100 frames, or 3.33 s, just past the
  // WaitTime of 3.
  RunSeconds(2.3);
  EXPECT_TRUE(button->Interactable());
  EXPECT_FALSE(driver.IsShown("RetryNote"));
}

}  // namespace
