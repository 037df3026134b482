#pragma once
// The operations that find or make a room for a match. Each builds its request
// (which operation, which lobby, the search filter, the room to create) and
// sends it through the room client; the outcome arrives by the client's
// callbacks. Filters are structured predicates over lobby-listed properties,
// never text made from outside values.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/room_client.h"

namespace rooms {
class RoomClient;
}

class PhotonMatchmaking {
 public:
  static constexpr int32_t kPlayerTtlMs = 450000;
  // Appended to the player id for a quick match's room secret.
  static constexpr std::string_view kQuickSecretSuffix = "-quick";

  enum class Operation { JoinRandomOrCreate, JoinOrCreate, Create };
  struct Request {
    Operation op = Operation::JoinRandomOrCreate;
    rooms::JoinRandomParams search;  // for JoinRandomOrCreate
    rooms::EnterRoomParams create;
  };

  static int32_t GetMmr() { return 0; }
  // (addCount + 2) mod 256: -2 is no limit, 0 a room for two, 1 for three.
  static int32_t MaxPlayers(int32_t addCount);

  static Request FindRandomOrCreateMatchRequest(const std::string& gameID, const std::string& lobby, int32_t mmrRange,
                                                int32_t addCount, const std::string& secret, const std::string& roomName,
                                                const std::string& gameConfig);
  // A named room both sides of an agreed match meet in. It lists no search keys,
  // so no random search can land in it.
  static Request JoinOrCreateMatchRequest(const std::string& gameID, const std::string& lobby, int32_t mmr,
                                          int32_t addCount, const std::string& secret, const std::string& roomName,
                                          const std::string& gameConfig);
  static rooms::EnterRoomParams CreateEnterRoomParams(const std::string& gameID, const std::string& lobby, int32_t mmr,
                                                      int32_t addCount, const std::string& secret,
                                                      const std::string& roomName, const std::string& gameConfig);
  // A random league room in the lobby named by the game, skipping rooms opened by
  // a blocked player; an empty list blocks nobody. None found: a room named
  // by the secret, listing its creator, so a later search or the announced member finds it.
  static Request FindLeagueRandomRequest(const std::string& lobby, const std::string& playerName,
                                         const std::vector<std::string>& blockedPlayers, const std::string& secret = {});
  // A league room for two, named by the secret, so the player it was announced
  // to can join it by name; it lists its creator as the search's room does.
  static Request CreateLeagueRoomRequest(const std::string& lobby, const std::string& secret, int32_t addCount,
                                         const std::string& playerName = {});

  // The players' lobby: one shared room of the default lobby, named so, without a limit,
  // where everyone on the players' lobby page meets. It is never a match's room.
  static constexpr std::string_view kPlayerLobbyRoom = "lobby";
  static Request PlayerLobbyRequest();
  // In a room that is a match's (watched or played): the players' lobby is none, so a
  // player there is free to take a challenge.
  static bool InMatchRoom(const rooms::RoomClient* client);

  static bool Send(rooms::RoomClient& client, const Request& request);
  static bool FindRandomOrCreateMatch(rooms::RoomClient& client, const std::string& gameID, const std::string& lobby,
                                      int32_t mmrRange, int32_t addCount, const std::string& secret,
                                      const std::string& roomName, const std::string& gameConfig);
  static bool JoinOrCreateMatch(rooms::RoomClient& client, const std::string& gameID, const std::string& lobby,
                                int32_t mmr, int32_t addCount, const std::string& secret, const std::string& roomName,
                                const std::string& gameConfig);
  static bool FindLeagueRandom(rooms::RoomClient& client, const std::string& lobby, const std::string& playerName,
                               const std::vector<std::string>& blockedPlayers, const std::string& secret = {});
  static bool CreateLeagueRoom(rooms::RoomClient& client, const std::string& lobby, const std::string& secret,
                               int32_t addCount, const std::string& playerName = {});
};
