#pragma once
// What the client knows of its room: the members (actors numbered from 1) with
// their properties, the room's properties and settings, and the lobby's view.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms_protocol/messages.h"
#include "platform/rooms_protocol/types.h"

namespace rooms {

using proto::FriendInfo;
using proto::RoomInfo;

struct Player {
  int32_t ActorNumber = 0;
  std::string UserId;
  std::string NickName;  // the player id
  bool IsActive = true;
  bool IsLocal = false;
  Properties CustomProperties;
  std::optional<std::string> TagObject;  // local only, never sent
};

struct Room {
  std::string Name;
  int32_t MaxPlayers = 0;
  int32_t PlayerTtlMs = 0;
  bool IsOpen = true, IsVisible = true;
  Properties CustomProperties;
  std::vector<std::string> PropertiesListedInLobby;
  std::map<int32_t, Player> Players;
  int32_t MasterClientId = 0;

  // Active members.
  int32_t PlayerCount() const {
    int32_t n = 0;
    for (const auto& [a, p] : Players) n += p.IsActive ? 1 : 0;
    return n;
  }
  const Player* Get(int32_t actor) const {
    const auto it = Players.find(actor);
    return it == Players.end() ? nullptr : &it->second;
  }
};

// What to create when nothing is found or the name is free.
struct EnterRoomParams {
  std::string RoomName;  // empty: the server names it
  RoomOptions Options;
};

struct JoinRandomParams {
  std::string Lobby;
  LobbyType Type = LobbyType::Default;
  Filter Where;
  MatchMode Mode = MatchMode::FillRoom;
};

}  // namespace rooms
