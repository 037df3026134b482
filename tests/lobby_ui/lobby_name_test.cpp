// The lobby name label against the room service: red "not connected" until the
// room client is connected, then the lobby's name in green, back to red when the
// lobby is left or the connection goes; the zone's label names the zone's lobby.

#include <gtest/gtest.h>

#include "client/assets/asset_holder_manager.h"
#include "client/lobby/show_lobby_name.h"
#include "platform/engine/ui/text.h"
#include "tests/lobby_ui/lobby_fixture.h"

namespace {

class LobbyName : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    Open("MainMenu");
    client = rooms.NewClient();
  }
  template <class T = ShowLobbyName>
  T* Label(const std::string& lobbyName = "Public") {
    engine::GameObject* o = loop.runtime.CreateObject("LobbyNameLabel");
    text = o->AddComponent<engine::ui::Text>();
    T* label = o->AddComponent<T>();
    label->lobbyName = lobbyName;
    label->lobbyNameTxt = text;
    return label;
  }
  void Connect() {
    ASSERT_TRUE(client->Connect(roomstest::LoopRooms::Settings("ann")));
    Run(3);
    ASSERT_TRUE(client->IsConnectedAndReady());
  }
  std::string Shown() const { return text->GetText(); }
  bool Green() const { return text->color == ShowLobbyName::kConnected; }
  bool Red() const { return text->color == ShowLobbyName::kDisconnected; }

  engine::ui::Text* text = nullptr;
};

TEST_F(LobbyName, ConnectedBeforeItStartsItIsGreenAtTheFirstLook) {
  Connect();
  Label();
  driver.Frames(1);
  EXPECT_EQ(Shown(), "Public");
  EXPECT_TRUE(Green());
}

TEST_F(LobbyName, ItFollowsTheConnectionAndTheLobby) {
  Label();
  Run(2);
  EXPECT_EQ(Shown(), "not connected");
  EXPECT_TRUE(Red());
  // No connection for longer than the check looks: still red, and the check has stopped.
  RunSeconds(12);
  EXPECT_EQ(Shown(), "not connected");
  // A later connection is still heard.
  Connect();
  EXPECT_EQ(Shown(), "Public");
  EXPECT_TRUE(Green());

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown;
    bool green;
  };
  const Step steps[] = {
      {"lobby joined", [&] { client->JoinLobby("Public"); }, "Public", true},
      {"lobby left", [&] { client->LeaveLobby(); }, "not connected", false},
      {"lobby joined again", [&] { client->JoinLobby("Public"); }, "Public", true},
      {"connection lost", [&] { client->SimulateConnectionLoss(); }, "not connected", false},
      {"connected again", [&] { client->Connect(roomstest::LoopRooms::Settings("ann")); }, "Public", true},
      {"disconnected by the player", [&] { client->Disconnect(); }, "not connected", false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Run(3);
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(Green(), s.green);
    EXPECT_EQ(Red(), !s.green);
  }
}

TEST_F(LobbyName, AZonesLabelNamesTheZonesLobby) {
  const struct {
    const char* zone;
    const char* shown;
  } cases[] = {{"Nairobi Chill", "Nairobi Chill"}, {"", "lobby"}};
  Connect();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    LumoraVessaAssetHolderManager::CurrentAssetLabel = c.zone;
    Label<ShowZoneLobbyName>();
    driver.Frames(1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_TRUE(Green());
  }
}

}  // namespace
