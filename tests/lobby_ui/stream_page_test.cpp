// The stream page against the room service: the main menu's lobby's running
// matches become streams, an item stays with its match while the match stays
// listed and follows its watchers, the Following tab keeps only the matches of
// followed players, and a match that ends leaves the page.

#include <gtest/gtest.h>

#include <set>

#include "client/friends/stream_page.h"
#include "client/lobby/room_keys.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "tests/lobby_ui/lobby_fixture.h"

namespace {

LiveRoomData Match(const char* room, std::vector<std::string> players) {
  LiveRoomData d;
  d.roomName = room;
  d.playerNames = std::move(players);
  return d;
}

std::vector<std::string> Rooms(const std::vector<LiveRoomData>& streams) {
  std::vector<std::string> out;
  for (const LiveRoomData& d : streams) out.push_back(d.roomName);
  return out;
}

TEST(Streams, TheFollowingTabKeepsTheMatchesOfFollowedPlayers) {
  const std::vector<LiveRoomData> live = {Match("r1", {"ann", "bob"}), Match("r2", {"cai", "dan"}), Match("r3", {"eve", "ann"})};
  const std::set<std::string> none, ann{"ann"}, dan{"dan"}, stranger{"zed"};
  const struct {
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
    Pump(3);
    ASSERT_TRUE(client->JoinLobby(std::string(roomkeys::kPublicLobby)));
    Pump(3);
    UI_Manager::Instance()->GoToPage(Page_ID::StreamMenu);
    Pump(2);
    page = UI_Manager::Instance()->GetPage<StreamPage>();
    ASSERT_NE(page, nullptr);
  }
  void Pump(int frames) {
    for (int i = 0; i < frames; ++i) {
      driver.Frames(1);
      rooms.Pump({client.get(), other.get(), third.get()}, 33, 1);
    }
  }
  // ann and bob in a match room of the public lobby, listed as the live list reads it.
  void Play() {
    rooms::EnterRoomParams params;
    params.RoomName = "match-ann-bob";
    params.Options.Lobby = std::string(roomkeys::kPublicLobby);
    params.Options.Props[std::string(roomkeys::kPlayers)] = std::vector<std::string>{"ann", "bob"};
    params.Options.Props[std::string(roomkeys::kType)] = static_cast<int32_t>(MatchType::pwf);
    params.Options.Listed = {std::string(roomkeys::kPlayers), std::string(roomkeys::kType)};
    ASSERT_TRUE(other->JoinOrCreateRoom(params));
    Pump(3);
    ASSERT_TRUE(third->JoinOrCreateRoom(params));
    Pump(3);
  }

  std::unique_ptr<rooms::RoomClient> third;
  StreamPage* page = nullptr;
};

TEST_F(StreamPageRoad, ARunningMatchIsAStreamUntilItEnds) {
  EXPECT_TRUE(page->Items().empty());
  EXPECT_TRUE(driver.IsShown("No streams right now")) << driver.Screen();
  Play();
  ASSERT_EQ(page->Items().size(), 1u) << driver.Screen();
  StreamPageItem* item = page->Items()[0].Get();
  EXPECT_EQ(item->roomName, "match-ann-bob");
  EXPECT_EQ(item->_streamNameText->GetText(), "ann vs bob");
  EXPECT_EQ(item->_streamDetailText->GetText(), "pwf | Ends: Matchmaking");
  EXPECT_EQ(item->_streamViewerCountText->GetText(), "Watching: 0");
  EXPECT_FALSE(driver.IsShown("No streams right now"));
  EXPECT_TRUE(driver.IsShown("StreamWatch"));

  // A watcher comes: the same item counts it.
  auto watcher = rooms.NewClient();
  ASSERT_TRUE(watcher->Connect(roomstest::LoopRooms::Settings("dan")));
  for (int i = 0; i < 3; ++i) rooms.Pump({watcher.get()}, 33, 1);
  ASSERT_TRUE(watcher->JoinRoom("match-ann-bob"));
  for (int i = 0; i < 3; ++i) {
    rooms.Pump({watcher.get()}, 33, 1);
    Pump(1);
  }
  ASSERT_EQ(page->Items().size(), 1u);
  EXPECT_EQ(page->Items()[0].Get(), item) << "an item stays with its match";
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

}  // namespace
