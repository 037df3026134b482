// The lobby name label against the room service: the lobby's name in grey until the
// room client is connected, then in green; grey again when the lobby is left while
// connected, red "not connected" when the connection goes or cannot be made; the
// zone's label names the zone's lobby.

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
  bool Grey() const { return text->color == ShowLobbyName::kNeutral; }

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
  // Nothing has failed yet: the room service is just not in use.
  EXPECT_EQ(Shown(), "Public");
  EXPECT_TRUE(Grey());
  // No connection for longer than the check looks: still grey, and the check has stopped.
  RunSeconds(12);
  EXPECT_EQ(Shown(), "Public");
  EXPECT_TRUE(Grey());
  // A later connection is still heard.
  Connect();
  EXPECT_EQ(Shown(), "Public");
  EXPECT_TRUE(Green());

  enum Colour { kGreen, kGrey, kRed };
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shown;
    Colour colour;
  };
  const Step steps[] = {
      {"lobby joined", [&] { client->JoinLobby("Public"); }, "Public", kGreen},
      {"lobby left, still connected", [&] { client->LeaveLobby(); }, "Public", kGrey},
      {"lobby joined again", [&] { client->JoinLobby("Public"); }, "Public", kGreen},
      {"connection lost", [&] { client->SimulateConnectionLoss(); }, "not connected", kRed},
      {"connected again", [&] { client->Connect(roomstest::LoopRooms::Settings("ann")); }, "Public", kGreen},
      {"disconnected by the player", [&] { client->Disconnect(); }, "not connected", kRed},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Run(3);
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(Green(), s.colour == kGreen);
    EXPECT_EQ(Grey(), s.colour == kGrey);
    EXPECT_EQ(Red(), s.colour == kRed);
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
