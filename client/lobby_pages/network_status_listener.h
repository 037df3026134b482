#pragma once
// The one long-lived listener that turns the room client's connection and room
// callbacks into two client events: a player of a running online match lost the
// connection, and rejoining the match failed (with a reason). It also retries a
// rejoin the room service refuses while the old place still counts as active, and
// joins by name when the room has no inactive place left for the player.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/rooms/room_client.h"

class NetworkStatusListener : public engine::Component, public rooms::RoomCallbacks {
 public:
  static constexpr int kMaxRejoinIterations = 10;
  static constexpr double kRejoinRetrySeconds = 1;
  static constexpr const char* kActiveJoiner = "JoinFailedFoundActiveJoiner";
  static constexpr const char* kGameDoesNotExist = "GameDoesNotExist";
  static constexpr const char* kTicketExpired = "AuthenticationTicketExpired";

  static NetworkStatusListener* Instance() { return instance_.Get(); }
  // The listener, made on a root object kept across scene loads when there is none.
  static NetworkStatusListener* Ensure();

  engine::Event<> OnPlayerDisconnected;
  engine::Event<const std::string&> OnFailedToRejoinRoom;
  int _rejoinIterations = 0;  // retries after "still active" refusals, since the last room joined

  void OnDisconnectedHandler();
  void JoinOrRejoin(const std::string& roomName, bool rejoin);
  // The room client the listener follows (the session's, through NetworkLinks).
  rooms::RoomClient* Attached() const { return attached_; }

  void OnDisconnected(rooms::DisconnectCause cause) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(int16_t code, const std::string& message) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void Attach(rooms::RoomClient* client);
  engine::Routine RetryRejoin();
  static inline engine::Ref<NetworkStatusListener> instance_;
  rooms::RoomClient* attached_ = nullptr;
  bool duplicate_ = false;
};

const char* DisconnectCauseName(rooms::DisconnectCause cause);
