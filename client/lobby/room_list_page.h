#pragma once
// A page of the lobby's running matches (the live list, the streams): while it is on
// screen it has the network session open the live list and follows the room client's
// listing, at once on a change or when the lobby is joined, and every five seconds.

#include <map>
#include <string>
#include <vector>

#include "client/api/wire_enums.h"
#include "client/lobby/room_following_page.h"
#include "platform/rooms/room_client.h"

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

class RoomListPage : public RoomFollowingPage {
 public:
  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>&) override { Refresh(); }
  void OnJoinedLobby() override { Refresh(); }

 protected:
  // Opening the live list connects the room client when there is none yet.
  void OnOpening() override;
  // The running matches of the room client's listing now.
  static std::vector<LiveRoomData> Live();
};
