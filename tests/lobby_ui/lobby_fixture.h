#pragma once
// The online screens as a player meets them: the client's scenes with the lobby's
// layout types, a room client talking to the real room service in process (on the
// test's fake clock), and helpers that run frames with the room client serviced.

#include <memory>
#include <string>

#include "client/lobby_pages/lobby_ui_types.h"
#include "client/lobby_pages/network_links.h"
#include "client/lobby_pages/network_status_listener.h"
#include "client/match/game_manager.h"
#include "client/match_play/match_scene.h"
#include "client/match_play/quantum_simulation.h"
#include "client/services/ui_manager.h"
#include "tests/menu_support/menu_test_support.h"
#include "tests/menus/page_shots.h"
#include "tests/rooms/loop_rooms.h"

class LobbyTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    RegisterLobbyUi();
    RegisterMatchScene(loop.runtime);
    NetworkLinks::Reset();
    NetworkLinks::roomClient = [this] { return client.get(); };
    QuantumSimulation::NextSeed = 7;
  }
  void TearDown() override {
    for (auto* root : loop.runtime.DontDestroyOnLoadScene().RootObjects()) loop.runtime.DestroyImmediate(root);
    NetworkLinks::Reset();
    MenuTest::TearDown();
  }

  // Frames of 1/30 s; the room service and both clients run each frame.
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      driver.Frames(1);
      rooms.Pump({client.get(), other.get()}, 33, 1);
    }
  }
  void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 30 + 0.5)); }

  // Both players connected and in the room `name`.
  void MeetInRoom(const std::string& name = "r1", int32_t ttlMs = 60000) {
    client = rooms.NewClient();
    other = rooms.NewClient();
    ASSERT_TRUE(client->Connect(roomstest::LoopRooms::Settings("ann")));
    ASSERT_TRUE(other->Connect(roomstest::LoopRooms::Settings("bob")));
    Run(3);
    rooms::EnterRoomParams params;
    params.RoomName = name;
    params.Options.MaxPlayers = 2;
    params.Options.PlayerTtlMs = ttlMs;
    ASSERT_TRUE(client->JoinOrCreateRoom(params));
    Run(3);
    ASSERT_TRUE(other->JoinOrCreateRoom(params));
    Run(3);
    ASSERT_TRUE(client->InRoom() && other->InRoom());
  }

  // The match scene with a running match, the recent match marked as a server match
  // in the room `room` (the online session's part, which is not under test here).
  void StartMatch(const std::string& room = "r1") {
    Open("InGame", 3);
    GameManager& gm = *GameManager::Instance();
    gm.recentMatch.gameData.gameID = "g1";
    gm.recentMatch.gameData.matchType = MatchType::oneononeBet;
    gm.recentMatch.roomName = room;
    Run(3);
    ASSERT_TRUE(QuantumSimulation::Default() && QuantumSimulation::Default()->IsRunning());
  }

  template <class T>
  T* Widget() const {
    return UI_Manager::Instance()->GetWidget<T>();
  }
  bool Open(Widget_ID id) const { return UI_Manager::Instance()->OpenWidgets.count(id) > 0; }
  using MenuTest::Open;

  roomstest::LoopRooms rooms;
  std::unique_ptr<rooms::RoomClient> client, other;
};
