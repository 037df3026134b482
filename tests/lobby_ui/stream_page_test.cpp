// The stream page against the room service: the main menu's lobby's running
// matches become streams, an item stays with its match while the match stays
// listed and follows its watchers, the Following tab keeps only the matches of
// followed players, and a match that ends leaves the page.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/friends/stream_page.h"
#include "client/menus/client_services.h"
#include "platform/engine/paced_frames.h"
#include "platform/http/curl_http_client.h"
#include "servers/modules/all_modules.h"
#include "client/lobby/live_room_page.h"
#include "client/lobby/room_keys.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/ui_driver.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "tests/lobby_ui/lobby_fixture.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;

// Only the room name and the player names are filled in; every other field keeps its default, so
// the table below depends on those two alone.
LiveRoomData Match(const char* room, std::vector<std::string> players) {
  LiveRoomData d;
  d.roomName = room;
  d.playerNames = std::move(players);
  return d;
}

// Keeps the order of the streams, so a comparison with its result checks the order of the matches
// as well as which ones are left.
std::vector<std::string> Rooms(const std::vector<LiveRoomData>& streams) {
  std::vector<std::string> out;
  for (const LiveRoomData& d : streams) out.push_back(d.roomName);
  return out;
}

TEST(Streams, TheFollowingTabKeepsTheMatchesOfFollowedPlayers) {
  const std::vector<LiveRoomData> live = {Match("r1", {"ann", "bob"}), Match("r2", {"cai", "dan"}), Match("r3", {"eve", "ann"})};
  // These sets need names of their own because the cases below hold pointers to them.
  const std::set<std::string> none, ann{"ann"}, dan{"dan"}, stranger{"zed"};
  const struct {
    // A null pointer means no filter at all, while a pointer to an empty set is a filter that no
    // match passes. With the three matches above, nullptr expects all of them and &none expects
    // none, so the two must not be folded into one case.
    const std::set<std::string>* following;
    std::vector<std::string> rooms;
  } cases[] = {
      {nullptr, {"r1", "r2", "r3"}},  // Live: every match
      {&none, {}},
      {&ann, {"r1", "r3"}},  // either place
      {&dan, {"r2"}},
      {&stranger, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rooms(StreamsOf(live, c.following)), c.rooms);
}

// Drives the page with several room clients at once. The client named cai sits in the public
// lobby, ann and bob play the matches, and fourth and fifth stay null unless a derived fixture
// creates them.
class StreamPageRoad : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    PlayerSettings::Login("cai", "secret1");
    PlayerSettings::SetLocalPlayerID("cai");
    PlayerSettings::SetIsLoggedIn(true);
    Open("MainMenu");
    client = rooms.NewClient();
    other = rooms.NewClient();
    third = rooms.NewClient();
    ASSERT_TRUE(client->Connect(roomstest::LoopRooms::Settings("cai")));
    ASSERT_TRUE(other->Connect(roomstest::LoopRooms::Settings("ann")));
    ASSERT_TRUE(third->Connect(roomstest::LoopRooms::Settings("bob")));
    // Connecting and joining are spread over frames: the connections get three rounds of pumping
    // before the lobby is joined, and the lobby gets three more before the page opens.
    Pump(3);
    ASSERT_TRUE(client->JoinLobby(std::string(roomkeys::kPublicLobby)));
    Pump(3);
    UI_Manager::Instance()->GoToPage(Page_ID::StreamMenu);
    Pump(2);
    page = UI_Manager::Instance()->GetPage<StreamPage>();
    ASSERT_NE(page, nullptr);
  }
  // Each round runs a UI frame first and the rooms second, so news that the rooms deliver in one
  // round reaches the screen in the next round's frame at the earliest. That is why callers pump
  // more than one round before they look at the page. A client that is not in this list, such as a
  // test's own watcher, has to be pumped separately.
  void Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      driver.Frames(1);
      rooms.Pump({client.get(), other.get(), third.get(), fourth.get(), fifth.get()}, 33, 1);
    }
  }
  // Two players in a match room of the public lobby, listed as the live list reads it.
  void Play(rooms::RoomClient& one, rooms::RoomClient& two, const std::string& room = "match-ann-bob") {
    rooms::EnterRoomParams params;
    params.RoomName = room;
    params.Options.Lobby = std::string(roomkeys::kPublicLobby);
    // The order of the ids decides the title of the stream: one is ann and two is bob in the
    // default match, which the page shows as "ann vs bob".
    params.Options.Props[std::string(roomkeys::kPlayers)] = std::vector<std::string>{one.UserId(), two.UserId()};
    params.Options.Props[std::string(roomkeys::kType)] = static_cast<int32_t>(MatchType::pwf);
    params.Options.Listed = {std::string(roomkeys::kPlayers), std::string(roomkeys::kType)};
    // Both players pass the same params, so the first call creates the room and the second joins
    // it; the pumping in between gives the room time to exist. A failed ASSERT here returns from
    // Play only, and the calling test carries on to its own checks.
    ASSERT_TRUE(one.JoinOrCreateRoom(params));
    Pump(3);
    ASSERT_TRUE(two.JoinOrCreateRoom(params));
    Pump(3);
  }
  void Play() { Play(*other, *third); }

  std::unique_ptr<rooms::RoomClient> third, fourth, fifth;
  // Filled at the end of this class's SetUp. StreamFollowing replaces that SetUp without filling
  // it, so its test has to fetch the page before using it.
  StreamPage* page = nullptr;
};

TEST_F(StreamPageRoad, ARunningMatchIsAStreamUntilItEnds) {
  EXPECT_TRUE(page->Items().empty());
  EXPECT_TRUE(driver.IsShown("No streams right now")) << driver.Screen();
  Play();
  ASSERT_EQ(page->Items().size(), 1u) << driver.Screen();
  // Kept as a raw pointer so that the test can later prove that the page updated this very item
  // instead of building a new one.
  StreamPageItem* item = page->Items()[0].Get();
  EXPECT_EQ(item->roomName, "match-ann-bob");
  EXPECT_EQ(item->_streamNameText->GetText(), "ann vs bob");
  EXPECT_EQ(item->_streamDetailText->GetText(), "Play with friends | Matchmaking");
  EXPECT_EQ(item->_streamViewerCountText->GetText(), "Watching: 0");
  EXPECT_EQ(item->_streamThumbnailImage->sprite, "pitch") << "a play-with-friends match";
  EXPECT_EQ(item->_backgroundImage->sprite, "row") << "nobody followed plays";
  EXPECT_FALSE(driver.IsShown("No streams right now"));
  EXPECT_TRUE(driver.IsShown("StreamWatch"));

  // A watcher comes: the same item counts it.
  auto watcher = rooms.NewClient();
  ASSERT_TRUE(watcher->Connect(roomstest::LoopRooms::Settings("dan")));
  // The watcher is not among the clients that Pump serves, so its connection is carried by a loop
  // of its own.
  for (int i = 0; i < 3; ++i) rooms.Pump({watcher.get()}, 33, 1);
  ASSERT_TRUE(watcher->JoinRoom("match-ann-bob"));
  // The watcher's join and the page's frames take turns, so the join goes out through the first
  // call and the changed count comes back through the second.
  for (int i = 0; i < 3; ++i) {
    rooms.Pump({watcher.get()}, 33, 1);
    Pump(1);
  }
  ASSERT_EQ(page->Items().size(), 1u);
  EXPECT_EQ(page->Items()[0].Get(), item) << "an item stays with its match";
  // Three clients are in the room by now, but the two players do not count as watchers, which
  // leaves 1.
  EXPECT_EQ(item->_streamViewerCountText->GetText(), "Watching: 1");

  // Nobody is followed here (no game server answers the friends): Following is empty, Live lists it again.
  ASSERT_TRUE(driver.Press("StreamFollowing"));
  EXPECT_EQ(page->CurrentTab(), StreamPage::Tab::Following);
  EXPECT_TRUE(page->Items().empty());
  EXPECT_TRUE(driver.IsShown("No streams right now"));
  ASSERT_TRUE(driver.Press("StreamLive"));
  EXPECT_EQ(page->Items().size(), 1u);

  // The match ends: its room goes, and so does its stream.
  watcher->LeaveRoom();
  // The players leave as well as the watcher, so nobody is left in the room when the pumping
  // starts.
  other->LeaveRoom();
  third->LeaveRoom();
  for (int i = 0; i < 3; ++i) {
    rooms.Pump({watcher.get()}, 33, 1);
    Pump(1);
  }
  EXPECT_TRUE(page->Items().empty());
  EXPECT_TRUE(driver.IsShown("No streams right now"));

  // Back leads to the main menu page.
  ASSERT_TRUE(driver.Press("StreamBack"));
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::MainMenu);
}

// The cases run one after another with the same two clients, so each has to leave the page empty
// before the next begins. The friends' match with its "pitch" picture is covered by the test
// before this one.
TEST_F(StreamPageRoad, EachKindOfMatchHasItsPicture) {
  const struct {
    MatchType type;
    const char* picture;
  } cases[] = {{MatchType::tournament, "trophy"}, {MatchType::pwfLeague, "star"}, {MatchType::leagueGamePlay, "star"},
               {MatchType::oneononeBet, "pitch"}};
  for (const auto& c : cases) {
    // Adds the match type to any failure message inside the loop, since the checks themselves look
    // the same for every case.
    SCOPED_TRACE(MatchTypeName(c.type));
    // A room name for each type keeps a case from joining the room of the case before it.
    const std::string room = "match-" + std::string(MatchTypeName(c.type));
    rooms::EnterRoomParams params;
    params.RoomName = room;
    params.Options.Lobby = std::string(roomkeys::kPublicLobby);
    params.Options.Props[std::string(roomkeys::kPlayers)] = std::vector<std::string>{"ann", "bob"};
    params.Options.Props[std::string(roomkeys::kType)] = static_cast<int32_t>(c.type);
    params.Options.Listed = {std::string(roomkeys::kPlayers), std::string(roomkeys::kType)};
    ASSERT_TRUE(other->JoinOrCreateRoom(params));
    Pump(3);
    ASSERT_TRUE(third->JoinOrCreateRoom(params));
    Pump(3);
    // This must be an ASSERT, because the next line indexes the first item. A size of exactly one
    // also shows that no stream of an earlier case is still listed.
    ASSERT_EQ(page->Items().size(), 1u) << driver.Screen();
    EXPECT_EQ(page->Items()[0]->_streamThumbnailImage->sprite, c.picture);
    other->LeaveRoom();
    third->LeaveRoom();
    // Gives the page time to drop the finished match; the check that follows stops the test if it
    // is still there.
    Pump(3);
    ASSERT_TRUE(page->Items().empty());
  }
}

// The followed players are the player's friends as the game server keeps them.
// More matches than fit the screen: the streams and the live list each scroll in their box,
// the first rows shown at first, the last one whole once scrolled to the end.
TEST_F(StreamPageRoad, MoreMatchesThanFitScrollInTheirBoxToTheLastRow) {
  constexpr int kMatches = 12;
  std::vector<std::unique_ptr<rooms::RoomClient>> players;
  // The extra players live in a local vector that Pump does not know, so each round services them
  // one by one after the fixture's own clients. Pump alone would leave their connections standing
  // still.
  const auto pumpAll = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Pump(1);
      for (auto& p : players) p->Service();
    }
  };
  for (int i = 0; i < kMatches; ++i) {
    auto one = rooms.NewClient(), two = rooms.NewClient();
    // Names come in pairs, such as p3a and p3b for i = 3, and the vector keeps each pair side by
    // side.
    ASSERT_TRUE(one->Connect(roomstest::LoopRooms::Settings("p" + std::to_string(i) + "a")));
    ASSERT_TRUE(two->Connect(roomstest::LoopRooms::Settings("p" + std::to_string(i) + "b")));
    players.push_back(std::move(one));
    players.push_back(std::move(two));
  }
  pumpAll(3);
  for (int i = 0; i < kMatches; ++i) {
    // Match i takes the clients at 2i and 2i + 1: match 3 is played by entries 6 and 7, which are
    // p3a and p3b.
    rooms::RoomClient& one = *players[static_cast<size_t>(2 * i)];
    rooms::RoomClient& two = *players[static_cast<size_t>(2 * i + 1)];
    rooms::EnterRoomParams params;
    params.RoomName = "match-" + std::to_string(i);
    params.Options.Lobby = std::string(roomkeys::kPublicLobby);
    params.Options.Props[std::string(roomkeys::kPlayers)] = std::vector<std::string>{one.UserId(), two.UserId()};
    params.Options.Props[std::string(roomkeys::kType)] = static_cast<int32_t>(MatchType::pwf);
    params.Options.Listed = {std::string(roomkeys::kPlayers), std::string(roomkeys::kType)};
    ASSERT_TRUE(one.JoinOrCreateRoom(params));
    pumpAll(2);
    ASSERT_TRUE(two.JoinOrCreateRoom(params));
    pumpAll(2);
  }
  pumpAll(3);
  // Shared by both lists. It expects the first row in view and the last one hidden, scrolls to the
  // end, and then expects the reverse. An ASSERT that fails in here leaves only the lambda, not
  // the test.
  const auto scrollsToItsEnd = [&](engine::GameObject& first, engine::GameObject& last) {
    // A row counts as shown as soon as any part of it is inside the box.
    auto shown = [](const engine::GameObject& row) { return !engine::ui::ShownRectOf(row).Empty(); };
    // Only the heights are compared, as the list scrolls vertically: the last row is whole when
    // its visible height equals its full height.
    auto whole = [](const engine::GameObject& row) {
      return engine::ui::ShownRectOf(row).height == engine::ui::WorldRectOf(row).height;
    };
    EXPECT_TRUE(shown(first));
    EXPECT_FALSE(shown(last)) << "not every row fits the box";
    auto* scroll = first.GetComponentInParent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr) << "the list scrolls";
    // Position 0 is the bottom of the list. The frames after it let the rows move before they are
    // measured.
    scroll->SetVerticalNormalizedPosition(0);
    pumpAll(2);
    EXPECT_TRUE(whole(last)) << driver.Screen();
    EXPECT_FALSE(shown(first));
    for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
  };

  ASSERT_EQ(page->Items().size(), static_cast<size_t>(kMatches)) << driver.Screen();
  scrollsToItsEnd(page->Items().front()->Owner(), page->Items().back()->Owner());

  // The live list, as the menu opens it.
  GameStates::SetCurrent_State_TO(GAME_STATE::LIVEROOM);
  pumpAll(2);
  auto* live = UI_Manager::Instance()->GetPage<LiveRoomPage>();
  ASSERT_NE(live, nullptr);
  // The live list may need a while to fill, so this waits for all twelve rows but gives up after
  // 200 rounds; the ASSERT after it then reports the count instead of the test hanging.
  for (int i = 0; i < 200 && live->Rows().size() < static_cast<size_t>(kMatches); ++i) pumpAll(1);
  ASSERT_EQ(live->Rows().size(), static_cast<size_t>(kMatches)) << driver.Screen();
  scrollsToItsEnd(live->Rows().front()->Owner(), live->Rows().back()->Owner());
}

// Adds a real game server, because the list of friends comes from there. Its SetUp calls
// LobbyTest::SetUp directly and skips the parent's, so that the accounts, the friendship and the
// token are all in place before the main menu opens.
class StreamFollowing : public StreamPageRoad {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    // The token is static and outlives a test, so each run starts without one.
    APIManager::ResetToken();
    for (const char* name : {"cai", "ann", "bob", "dan", "eve"}) Register(name);
    const std::string token = LogIn("cai");
    // The friend request names a player by account id, not by user name. Ann is logged in here
    // only to read her id; the request itself carries cai's token, which makes ann a friend of
    // cai.
    const auto me = st::Call(backend.Port(), "GET", "/api/auth/checkAuthentication", "", {{"Authorization", LogIn("ann")}});
    const std::string ann = nlohmann::json::parse(me.body)["data"]["_id"].get<std::string>();
    const auto added = st::Call(backend.Port(), "POST", "/api/PlayWithFriend/addPlayerFriendList",
                                nlohmann::json{{"playerId", ann}}.dump(),
                                {{"Authorization", token}, {"Content-Type", "application/json"}});
    ASSERT_EQ(added.status, 200) << added.body;
    // Both base addresses lead to the test's own server, so requests reach it whichever of the two
    // is used.
    settings.DEV_SERVER_BASEURL = backend.BaseUrl() + "/api";
    settings.PROD_SERVER_BASEURL = backend.BaseUrl() + "/api";
    services = ClientServices::Start(loop.runtime, http, settings);
    PlayerSettings::Login("cai", "secret1");
    PlayerSettings::SetLocalPlayerID("cai");
    PlayerSettings::SetIsLoggedIn(true);
    APIManager::SetToken(token);
    Open("MainMenu");
    client = rooms.NewClient();
    other = rooms.NewClient();
    third = rooms.NewClient();
    fourth = rooms.NewClient();
    fifth = rooms.NewClient();
    const std::pair<rooms::RoomClient*, const char*> who[] = {
        {client.get(), "cai"}, {other.get(), "ann"}, {third.get(), "bob"}, {fourth.get(), "dan"}, {fifth.get(), "eve"}};
    for (const auto& [c, name] : who) ASSERT_TRUE(c->Connect(roomstest::LoopRooms::Settings(name)));
    Pump(3);
    ASSERT_TRUE(client->JoinLobby(std::string(roomkeys::kPublicLobby)));
    Pump(3);
  }
  void TearDown() override {
    loop.runtime.DestroyImmediate(&services->Owner());
    APIManager::ResetToken();
    LobbyTest::TearDown();
  }
  // The name goes into the form body as it is, so it must be free of characters that form encoding
  // would escape. The server's answer is not checked here.
  void Register(const std::string& name) {
    st::Call(backend.Port(), "POST", "/api/auth/registerWithTavrim",
             "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
             {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Returns the complete header value with its prefix, ready to serve both as the Authorization
  // header and as the token given to APIManager.
  std::string LogIn(const std::string& name) {
    const auto r = st::Call(backend.Port(), "POST", "/api/auth/loginwithTavrin",
                            nlohmann::json{{"userName", name}, {"password", "secret1"}}.dump(),
                            {{"Content-Type", "application/json"}});
    return "b " + nlohmann::json::parse(r.body)["data"]["token"].get<std::string>();
  }
  // Lists the titles in page order, so comparisons with it check the order too.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& item : page->Items()) out.push_back(item->_streamNameText->GetText());
    return out;
  }
  // The backend's answers come late on a busy machine: the frames keep to real time.
  bool RunUntil(const std::function<bool()>& done) {
    return engine::FramesUntil(done, [this] { Pump(1); }, 1.0 / 30);
  }

  server::TestServer backend{server::AllModules};
  http::CurlHttpClient http;
  GlobalSettings settings;
  ClientServices* services = nullptr;
};

TEST_F(StreamFollowing, FollowingListsTheMatchesOfTheFriendsOnly) {
  // Both matches are running before the page opens; fourth and fifth exist in this fixture, so
  // Pump serves them as well.
  Play(*other, *third, "match-ann-bob");
  Play(*fourth, *fifth, "match-dan-eve");
  UI_Manager::Instance()->GoToPage(Page_ID::StreamMenu);
  page = UI_Manager::Instance()->GetPage<StreamPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(RunUntil([&] { return page->Items().size() == 2; })) << driver.Screen();
  ASSERT_TRUE(driver.Press("StreamFollowing"));
  // cai follows ann (his one friend): her match alone, once the server has named his friends.
  ASSERT_TRUE(RunUntil([&] { return Shown() == std::vector<std::string>{"ann vs bob"}; })) << driver.Screen();
  // The picture is taken only after the list has settled on the one match; taken earlier, it could
  // show the page without the friends' answer.
  PageShots(loop.runtime).Check("streams_following", [&] { Pump(1); });
  ASSERT_TRUE(driver.Press("StreamLive"));
  // No frames are pumped after the press, so the Live tab has to list both matches again at once.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ann vs bob", "dan vs eve"}));
  // The friend's match stands out on the Live tab.
  std::vector<std::string> rows;
  for (const auto& item : page->Items()) rows.push_back(item->_backgroundImage->sprite);
  // Ann's match gets "row_own" because cai follows her, while the match between dan and eve keeps
  // the plain "row".
  EXPECT_EQ(rows, (std::vector<std::string>{"row_own", "row"}));
}

}  // namespace
