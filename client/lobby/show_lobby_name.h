#pragma once
// The lobby name label: the lobby's name in green while the realtime room client is
// connected, "not connected" in red once a connection failed or was lost. Before the
// room service is needed (a league lobby connects only for its search) or while the
// client is connected outside the lobby, the name stands in a neutral grey: nothing
// is wrong there. It follows the client's connection events; when it starts it also
// looks at once and then once a second for up to ten seconds, for a connection made
// before it was there to hear it.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"
#include "platform/rooms/room_client.h"

class ShowLobbyName : public engine::Component, public rooms::RoomCallbacks {
 public:
  static constexpr int kMaxChecks = 9;  // further looks after the first, a second apart
  static constexpr engine::ui::Color kConnected{0, 1, 0, 1}, kDisconnected{1, 0, 0, 1},
                                         kNeutral{0.8f, 0.8f, 0.8f, 1};

  std::string lobbyName = "lobby";
  std::string disconnectName = "not connected";
  engine::Ref<engine::ui::Text> lobbyNameTxt;
  int maxCheck = 0;

  virtual std::string GetLobbyName() const { return lobbyName; }
  void ShowLobbyname(bool show, const std::string& name);
  // Starts the connection check.
  void SetLobby();

  void OnConnected() override;
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnLeftLobby() override;
  void OnDisconnected(rooms::DisconnectCause cause) override;
  // Whether the label shows the name as connected (else the neutral name or the
  // disconnection text).
  bool ShowsName() const { return showsName_; }
  // Whether it shows the disconnection text.
  bool ShowsLoss() const { return lost_ && !showsName_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Listen();
  engine::Routine Check();
  rooms::RoomClient* client_ = nullptr;
  bool showsName_ = false;
  bool started_ = false;
  bool lost_ = false;  // a connection failed or went since the label last showed the name
};

// In a zone's scene: the zone's lobby.
class ShowZoneLobbyName : public ShowLobbyName {
 public:
  std::string GetLobbyName() const override;
};

// A layout type of a lobby name label (fields lobbyNameTxt, lobbyName, disconnectName).
template <class T>
void RegisterLobbyNameType(const char* type) {
  engine::ui::RegisterComponentType(type, [](engine::GameObject& o, const engine::ui::Json& p, engine::ui::LayoutBinder& b) {
    auto* label = o.AddComponent<T>();
    label->lobbyName = engine::ui::Read<std::string>(p, "lobbyName", label->lobbyName);
    label->disconnectName = engine::ui::Read<std::string>(p, "disconnectName", label->disconnectName);
    b.Bind(p, "lobbyNameTxt", label->lobbyNameTxt);
  });
}

// The layout types "ShowLobbyName" and "ShowZoneLobbyName".
void RegisterLobbyNameTypes();
