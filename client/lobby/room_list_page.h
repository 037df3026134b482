#pragma once
// A page of the lobby's running matches (the live list, the streams): while it is on
// screen it has the network session open the live list and follows the room client's
// listing, at once on a change or when the lobby is joined, and every few seconds.

#include <map>
#include <string>
#include <vector>

#include "client/api/wire_enums.h"
#include "client/services/page.h"
#include "platform/rooms/room_client.h"

class NetworkSession;

struct LiveRoomData {
  std::string roomName;
  MatchType gameType = MatchType::oneononeBet;
  std::string end;
  int32_t spectatorCount = 0;
  std::vector<std::string> playerNames;
  bool operator==(const LiveRoomData&) const = default;
};

// The rooms of a lobby listing that hold a match: two members or more and the players' names.
std::vector<LiveRoomData> LiveRooms(const std::map<std::string, rooms::RoomInfo>& listing);

class RoomListPage : public Page, public rooms::RoomCallbacks {
 public:
  static constexpr double kRefreshSeconds = 5;

  void OnToggle(bool on, const StateData& state) override;
  // Reads the room client's listing again and shows it.
  virtual void Refresh() = 0;

  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>&) override { Refresh(); }
  void OnJoinedLobby() override { Refresh(); }

 protected:
  // The page has come on screen and the live list is asked for.
  virtual void OnShown() = 0;
  bool Shown() const { return shown_; }
  // The running matches of the room client's listing now.
  static std::vector<LiveRoomData> Live();
  static NetworkSession* Session();

  void Update() override;
  void OnDestroy() override;

 private:
  void Listen(bool on);

  rooms::RoomClient* listening_ = nullptr;
  bool shown_ = false;
  double sinceRefresh_ = 0;
};
