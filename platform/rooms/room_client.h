#pragma once
// The realtime room service client. Requests return whether they were sent;
// their outcome arrives through the callbacks, and every callback fires only
// from Service(), called once per frame on the main loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/rooms/room_types.h"
#include "platform/rooms/transport.h"

namespace rooms {

struct ConnectSettings {
  Endpoint Server;
  std::string UserId;  // the player id; also the nickname
  std::string Token;   // the game backend's session token for that player
  std::string AppVersion;
  int32_t TimeoutMs = 10000;  // nothing heard for this long: disconnected with Timeout
  int32_t PingEveryMs = 1000;
};

class RoomCallbacks {
 public:
  virtual ~RoomCallbacks() = default;
  virtual void OnConnected() {}
  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause) {}
  virtual void OnRegionList(const std::string& /*region*/, int32_t /*pingMs*/) {}
  virtual void OnJoinedLobby() {}
  virtual void OnLeftLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>&) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(int16_t /*code*/, const std::string&) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(int16_t /*code*/, const std::string&) {}
  virtual void OnJoinRandomFailed(int16_t /*code*/, const std::string&) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const Player&) {}
  virtual void OnPlayerLeftRoom(const Player&) {}
  virtual void OnRoomPropertiesUpdate(const Properties& /*changed*/) {}
  // The same update with the actor who wrote it, as the server stamps it (0: the server).
  virtual void OnRoomPropertiesUpdateFrom(int32_t /*sender*/, const Properties& /*changed*/) {}
  virtual void OnPlayerPropertiesUpdate(const Player&, const Properties& /*changed*/) {}
  virtual void OnPropertiesFailed(int16_t /*code*/, const std::string&) {}
  virtual void OnMasterClientSwitched(const Player&) {}
  virtual void OnFriendListUpdate(const std::vector<FriendInfo>&) {}
  // Lockstep: confirmed steps first, first+1, ... in order, the log first after a (re)join.
  virtual void OnSteps(int32_t /*first*/, std::span<const proto::ConfirmedStep>) {}
  virtual void OnDesync(int32_t /*step*/, uint64_t /*slot0*/, uint64_t /*slot1*/) {}
  virtual void OnRequestRefused(proto::Operation, int16_t /*code*/, const std::string&) {}
};

enum class ClientState { Disconnected, Connecting, Authenticating, ConnectedToMaster, Joining, Joined, Leaving };

class RoomClient {
 public:
  using Clock = std::function<int64_t()>;  // monotonic milliseconds
  // Without a factory the client speaks WebSocket; tests give their own.
  explicit RoomClient(std::function<std::unique_ptr<Transport>()> transports = {}, Clock clock = {});
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  void AddCallbackTarget(RoomCallbacks* target);
  void RemoveCallbackTarget(RoomCallbacks* target);

  // False (refused) when already connected or without a player id.
  bool Connect(const ConnectSettings& settings);
  void Disconnect(DisconnectCause cause = DisconnectCause::ClientLogic);
  bool ReconnectToMaster();
  // Connects again and takes back the place in the last room.
  bool ReconnectAndRejoin();
  void Service();

  ClientState State() const { return state_; }
  bool IsConnected() const { return state_ != ClientState::Disconnected && state_ != ClientState::Connecting && state_ != ClientState::Authenticating; }
  bool IsConnectedAndReady() const { return state_ == ClientState::ConnectedToMaster || state_ == ClientState::Joined; }
  bool InLobby() const { return inLobby_; }
  // The lobby last joined (its room list is RoomList()); empty while in none.
  const std::string& LobbyName() const { return lobbyName_; }
  bool InRoom() const { return state_ == ClientState::Joined && room_.has_value(); }
  const Room* CurrentRoom() const { return InRoom() ? &*room_ : nullptr; }
  const Player* LocalPlayer() const;
  Player* LocalPlayer();
  // The local member's tag: this device's alone, never sent; kept across rooms and rejoins.
  void SetLocalTag(std::optional<std::string> tag);
  // That tag, in a room or between rooms (a watcher is tagged before the room takes him).
  std::optional<std::string> LocalTag() const;
  const std::string& CloudRegion() const { return region_; }
  const std::string& UserId() const { return settings_.UserId; }
  int32_t RoundTripMs() const { return rttMs_; }
  DisconnectCause LastCause() const { return lastCause_; }
  // The room server's wrapping millisecond clock, the same for every member.
  int32_t ServerTimestamp() const;
  const std::map<std::string, RoomInfo>& RoomList() const { return roomList_; }

  bool JoinLobby(const std::string& name = {}, LobbyType type = LobbyType::Default);
  bool LeaveLobby();
  bool CreateRoom(const EnterRoomParams& params);
  bool JoinRoom(const std::string& name);
  bool JoinOrCreateRoom(const EnterRoomParams& params);
  bool RejoinRoom(const std::string& name);
  bool JoinRandomRoom(const JoinRandomParams& params);
  bool JoinRandomOrCreateRoom(const JoinRandomParams& params, const EnterRoomParams& create);
  bool LeaveRoom(bool becomeInactive = false);
  bool FindFriends(const std::vector<std::string>& ids);

  // One atomic update, delivered in order to every member, this one included.
  // Compare-and-set: every `expected` key must hold its value and no `expectedAbsent`
  // key may be set, or nothing is written and OnPropertiesFailed gets kStaleValue
  // (so of two members writing a key "only if absent", exactly one wins).
  bool SetRoomProperties(const Properties& props, const Properties& expected = {});
  bool SetRoomProperties(const Properties& props, const Properties& expected, const std::vector<std::string>& expectedAbsent);
  bool SetLocalPlayerProperties(const Properties& props, const Properties& expected = {});
  bool SetLocalPlayerProperties(const Properties& props, const Properties& expected,
                                const std::vector<std::string>& expectedAbsent);
  bool SetPropertiesListedInLobby(const std::vector<std::string>& keys);
  bool SetRoomOpen(bool open);
  bool SetRoomVisible(bool visible);

  // Lockstep: this member's input for a future step (its slot is its place in the room).
  bool SendInput(int32_t step, uint32_t input, uint8_t flags = 0, std::vector<uint8_t> payload = {});
  // The inputs of steps first, first+1, ... in one message (at most 1 + kMaxInputsAhead).
  bool SendInputs(int32_t first, std::vector<proto::SlotStep> inputs);
  // A checksum rides on the next input (one message a step instead of two); one that no
  // input follows goes out alone at the second Service() after it.
  bool SendChecksum(int32_t step, uint64_t checksum);

  // Fault injection for tests.
  struct Faults {
    bool DropNow = false;                 // lose the connection at the next Service()
    int32_t DelayMs = 0;                  // hold every incoming message this long
    std::optional<int16_t> RefuseNextJoin;  // the next room entry fails with this code, unsent
  };
  Faults& InjectFaults() { return faults_; }
  void SimulateConnectionLoss() { faults_.DropNow = true; }

 private:
  bool Send(const proto::Message& m);
  bool Enter(proto::Operation op, proto::Message m);
  void Take(TransportEvent& e, int64_t now);
  void Handle(proto::Message& m);
  void Lose(DisconnectCause cause, bool notify = true);
  void StartConnect(bool rejoin);
  void SendHeldChecksums();
  template <class F>
  void Each(F&& f);
  int64_t Now() const { return clock_(); }

  std::function<std::unique_ptr<Transport>()> transports_;
  Clock clock_;
  std::unique_ptr<Transport> transport_;
  std::vector<RoomCallbacks*> targets_;
  ConnectSettings settings_;
  bool haveSettings_ = false;
  ClientState state_ = ClientState::Disconnected;
  DisconnectCause lastCause_ = DisconnectCause::None;
  bool inLobby_ = false;
  std::string lobbyName_;
  std::optional<Room> room_;
  int32_t localActor_ = 0;
  std::string lastRoom_;
  std::optional<std::string> lastTag_;  // the local tag, kept while in no room
  bool rejoinOnConnect_ = false;
  proto::Operation pendingOp_ = proto::Operation::Join;
  std::string region_;
  std::map<std::string, RoomInfo> roomList_;
  int64_t lastHeard_ = 0, lastPing_ = 0;
  int32_t rttMs_ = 0;
  int64_t serverBaseLocal_ = 0;
  int32_t serverBase_ = 0;
  Faults faults_;
  struct Held {
    int64_t Due;
    TransportEvent Event;
  };
  std::vector<Held> held_;
  std::vector<TransportEvent> polled_;  // Poll's list, kept for its room
  // Checksums of steps checksumsFrom_, +1, ... waiting for the next input; Service() calls since.
  int32_t checksumsFrom_ = 0;
  std::vector<uint64_t> checksums_;
  int checksumWaits_ = 0;
  std::vector<std::function<void()>> localEvents_;
};

}  // namespace rooms
