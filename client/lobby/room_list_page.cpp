/*
 * Turns the room client's lobby listing into plain records for pages that show running matches,
 * passing over rooms that do not yet hold a match. The page half has the session open the live
 * list and reads the listing whenever it is asked.
 */
#include "client/lobby/room_list_page.h"

#include <algorithm>

#include "client/lobby/network_session.h"
#include "client/lobby/room_keys.h"
#include "client/lobby_pages/network_links.h"
#include "platform/log/log.h"

std::vector<LiveRoomData> LiveRooms(const std::map<std::string, rooms::RoomInfo>& listing) {
  std::vector<LiveRoomData> out;
  for (const auto& [name, room] : listing) {
    if (room.Removed || room.PlayerCount < 2) continue;
    const auto players = room.Listed.find(std::string(roomkeys::kPlayers));
    if (players == room.Listed.end()) continue;
    // A property can hold one of several types; get_if gives null for another type, so such a room
    // is skipped without an exception.
    const auto* names = std::get_if<std::vector<std::string>>(&players->second);
    if (!names) continue;
    LiveRoomData d;
    d.roomName = name;
    const auto type = room.Listed.find(std::string(roomkeys::kType));
    if (type != room.Listed.end())
      if (const int32_t* t = std::get_if<int32_t>(&type->second)) d.gameType = static_cast<MatchType>(*t);
    const auto end = room.Listed.find("endTime");
    // A missing endTime, or one that is not text, leaves the pointer null and the row reads
    // "Matchmaking".
    const std::string* endText = end == room.Listed.end() ? nullptr : std::get_if<std::string>(&end->second);
    d.end = endText ? *endText : "Matchmaking";
    // Two members play; every other one watches (the observer has left once the players' names are listed).
    d.spectatorCount = std::max(0, room.PlayerCount - 2);
    // At most two names are kept, to match the two seats: a room of 5 members gives 3 spectators
    // and two names.
    for (size_t i = 0; i < names->size() && i < 2; ++i) d.playerNames.push_back((*names)[i]);
    dflog::Info("name: " + name + " endTime: " + (endText ? "yes" : "no"));
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<LiveRoomData> RoomListPage::Live() {
  rooms::RoomClient* client = NetworkLinks::Client();
  return client ? LiveRooms(client->RoomList()) : std::vector<LiveRoomData>{};
}

void RoomListPage::OnOpening() {
  if (NetworkSession* s = Session()) s->OpenLiveList();
}
