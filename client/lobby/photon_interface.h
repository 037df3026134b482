#pragma once
// The one realtime room client of the application. It is made on first use,
// kept across scene loads, serviced once per frame (so every room callback
// arrives on the main loop) and disconnected when it goes.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/rooms/room_client.h"

class PhotonInterface : public engine::Component {
 public:
  // The client of the single instance, made on demand; null without a runtime.
  static rooms::RoomClient* Client();
  static PhotonInterface* Existing();
  // Tests give clients of their own transport; empty: the WebSocket client.
  static void SetClientFactory(std::function<std::unique_ptr<rooms::RoomClient>()> factory);

  // Where the room service is: the game server's host, its "/rooms" path, the
  // same TLS and trust. Nothing when the base address cannot be read.
  static std::optional<rooms::Endpoint> EndpointFor(const std::string& serverBaseUrl, const std::string& trustFile);

  rooms::RoomClient* Get() { return client_.get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<rooms::RoomClient> client_;
};
