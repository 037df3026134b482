#pragma once
// Two small status views: the lobby and chat lights (green when connected, red
// otherwise, both red on a disconnection), and the room connection line for
// developers.

#include <string>

#include "client/services/client_context.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace rooms {
class RoomClient;
}

class StatusIndicator : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> lobbyStatusImg, chatStatusImg;

  static engine::Event<bool>& ExecuteChangePwfLobbyStatus();
  static engine::Event<bool>& ExecuteChangePwfChatStatus();
  static void ChangePwfLobbyStatus(bool connected) { ExecuteChangePwfLobbyStatus().Invoke(connected); }
  static void ChangePwfChatStatus(bool connected) { ExecuteChangePwfChatStatus().Invoke(connected); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Disconnected();
  engine::ListenerId lobby_ = 0, chat_ = 0;
};

// For testers (shown with the settings' developer views): the room this client is in, its
// members and whether this client is the master. It starts with the first search for a
// match and then keeps following the room in every state and scene.
class MatchStatusDebug : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> statusText;
  struct State {
    bool _active = false;
  };
  static inline bool& _active = ClientContext::Part<State>()._active;
  // "Connected: True\nRegion: eu\nroom-1 2/3\np[1]: ann vs p[2]: bob vs \nisMaster: True"
  static std::string Status(const rooms::RoomClient& client);

 protected:
  void Update() override;
};

class PhotonNetworkStatus : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _statusText;
  // "Status: <color=green>Connected</color> | InRoom: True | IsMaster: False"
  static std::string StatusLine(const rooms::RoomClient& client);

 protected:
  void Update() override;
};
