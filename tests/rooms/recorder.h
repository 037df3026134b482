/*
 * A test attaches a Recorder to a client, runs the client, then checks what was heard. Callbacks
 * append to lines in the order they arrive, so the list also shows sequence, and the texts are a
 * fixed vocabulary that the tests match word for word. Confirmed steps and the last desync step
 * are kept as values too, since tests compute with them.
 */
#pragma once
// Writes every callback a room client makes as one short line, for tests.

#include <string>
#include <vector>

#include "platform/rooms/room_client.h"

namespace roomstest {

std::string ValueText(const rooms::PropertyValue& v);

// The constructor registers this object with the client and the destructor removes it again, so
// the client must outlive the recorder. Create it before the call whose callbacks matter, because
// earlier ones are not caught up.
class Recorder : public rooms::RoomCallbacks {
 public:
  explicit Recorder(rooms::RoomClient& c) : client_(c) { c.AddCallbackTarget(this); }
  ~Recorder() override { client_.RemoveCallbackTarget(this); }

  std::vector<std::string> lines;
  std::vector<rooms::proto::ConfirmedStep> steps;  // every confirmed step, by number
  // Stays -1 until a desync is reported; a later report overwrites an earlier one.
  int32_t desyncStep = -1;

  bool Has(const std::string& line) const;
  // Lines starting with `prefix`, in order.
  std::vector<std::string> With(const std::string& prefix) const;

  void OnConnectedToMaster() override { lines.push_back("master"); }
  void OnDisconnected(rooms::DisconnectCause c) override { lines.push_back("disconnected " + std::to_string(int(c))); }
  void OnJoinedLobby() override { lines.push_back("lobby"); }
  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>& rooms) override;
  void OnCreatedRoom() override { lines.push_back("created"); }
  // The message text is dropped here and in the other failure handlers, so tests depend on the
  // code alone.
  void OnCreateRoomFailed(int16_t code, const std::string&) override { lines.push_back("create failed " + std::to_string(code)); }
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(int16_t code, const std::string&) override { lines.push_back("join failed " + std::to_string(code)); }
  void OnJoinRandomFailed(int16_t code, const std::string&) override { lines.push_back("random failed " + std::to_string(code)); }
  void OnLeftRoom() override { lines.push_back("left"); }
  void OnPlayerEnteredRoom(const rooms::Player& p) override { lines.push_back("entered " + std::to_string(p.ActorNumber)); }
  // Worded apart from the plain "left" of OnLeftRoom, so a With search for "left" finds this
  // client's own leaving and not another member's.
  void OnPlayerLeftRoom(const rooms::Player& p) override { lines.push_back("member left " + std::to_string(p.ActorNumber)); }
  void OnRoomPropertiesUpdate(const rooms::Properties& changed) override;
  void OnPlayerPropertiesUpdate(const rooms::Player& p, const rooms::Properties& changed) override;
  void OnPropertiesFailed(int16_t code, const std::string&) override { lines.push_back("props failed " + std::to_string(code)); }
  void OnMasterClientSwitched(const rooms::Player& p) override { lines.push_back("master is " + std::to_string(p.ActorNumber)); }
  void OnFriendListUpdate(const std::vector<rooms::FriendInfo>& friends) override;
  void OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> s) override;
  void OnDesync(int32_t step, uint64_t, uint64_t) override {
    desyncStep = step;
    lines.push_back("desync " + std::to_string(step));
  }
  // Both the operation and the code are written as numbers, so an expected line has to convert the
  // enum value with int() as well.
  void OnRequestRefused(rooms::proto::Operation op, int16_t code, const std::string&) override {
    lines.push_back("refused " + std::to_string(int(op)) + " " + std::to_string(code));
  }

 private:
  rooms::RoomClient& client_;
};

}  // namespace roomstest
