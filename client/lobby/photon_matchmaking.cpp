/*
 * Turns the ways of entering a room into Request values and hands them to the room client. The
 * Request functions only fill in data; the functions that take a client build the matching request
 * and pass it to Send, which picks the client call from the operation. A search and the room
 * created when it finds nothing are described together, so the new room can be found by the next
 * player's search. That works only while the properties a search tests are also in the room's
 * Listed keys and both name the same lobby and lobby type.
 */
#include "client/lobby/photon_matchmaking.h"

#include <cstdlib>

#include "client/lobby/room_keys.h"
#include "client/match_play/small_match_widgets.h"
#include "platform/log/log.h"
#include "platform/rooms/room_client.h"

namespace {

std::string Key(std::string_view k) { return std::string(k); }

rooms::Predicate Equals(std::string_view key, rooms::PropertyValue value) {
  return {Key(key), rooms::Predicate::Op::Equals, {std::move(value)}};
}

}  // namespace

// Two players plus the extra places, wrapped into 0 to 255 also for negative sums: 0 gives 2, 3
// gives 5 and -3 gives 255.
int32_t PhotonMatchmaking::MaxPlayers(int32_t addCount) { return ((addCount + 2) % 256 + 256) % 256; }

// Shared by the random and the agreed match, so both kinds of room start with the same properties.
// The rating is stored as given; callers make it non-negative where they need that.
rooms::EnterRoomParams PhotonMatchmaking::CreateEnterRoomParams(const std::string& gameID, const std::string& lobby,
                                                                int32_t mmr, int32_t addCount, const std::string& secret,
                                                                const std::string& roomName,
                                                                const std::string& gameConfig) {
  dflog::Info("match rules: " + gameConfig);
  rooms::EnterRoomParams p;
  p.RoomName = roomName;
  rooms::RoomOptions& o = p.Options;
  o.Lobby = lobby;
  o.Type = rooms::LobbyType::Default;
  o.MaxPlayers = MaxPlayers(addCount);
  o.PlayerTtlMs = kPlayerTtlMs;
  o.Props[Key(roomkeys::kMmr)] = mmr;
  o.Props[Key(roomkeys::kGame)] = gameID;
  o.Props[Key(roomkeys::kSecret)] = secret;
  o.Props[Key(roomkeys::kGameConfig)] = gameConfig;
  // The start is fixed later by compare-and-set against this 0.
  o.Props[Key(roomkeys::kStartTime)] = 0.0;
  o.Props[TimeBasedGameplay::timeKey] = 0.0;  // the start of a match against the clock, fixed the same way
  // Only these two keys are listed for the lobby, and they are the ones the random search tests.
  // The secret and the match rules are set as room properties but are not listed.
  o.Listed = {Key(roomkeys::kMmr), Key(roomkeys::kGame)};
  o.Plugins = {Key(roomkeys::kRoomPlugin)};
  return p;
}

PhotonMatchmaking::Request PhotonMatchmaking::FindRandomOrCreateMatchRequest(
    const std::string& gameID, const std::string& lobby, int32_t mmrRange, int32_t addCount, const std::string& secret,
    const std::string& roomName, const std::string& gameConfig) {
  dflog::Info("FindOrCreateMatch with matchrules: " + gameConfig);
  const int32_t mmr = GetMmr();
  // A negative range would put the lower bound above the upper one.
  mmrRange = std::abs(mmrRange);
  Request r;
  r.op = Operation::JoinRandomOrCreate;
  r.search.Lobby = lobby;
  r.search.Type = rooms::LobbyType::Default;
  // Both conditions apply: with a rating of 1000 and a range of 50, a room fits if its rating lies
  // between 950 and 1050 and its game is the same.
  r.search.Where = {{Key(roomkeys::kMmr), rooms::Predicate::Op::Range, {mmr - mmrRange, mmr + mmrRange}},
                    Equals(roomkeys::kGame, gameID)};
  // The room carries the searcher's own rating, the middle of the range above, so players of
  // similar rating can find it.
  r.create = CreateEnterRoomParams(gameID, lobby, mmr, addCount, secret, roomName, gameConfig);
  return r;
}

PhotonMatchmaking::Request PhotonMatchmaking::JoinOrCreateMatchRequest(const std::string& gameID,
                                                                       const std::string& lobby, int32_t mmr,
                                                                       int32_t addCount, const std::string& secret,
                                                                       const std::string& roomName,
                                                                       const std::string& gameConfig) {
  dflog::Info("JoinOrCreateMatch: " + gameConfig);
  Request r;
  r.op = Operation::JoinOrCreate;
  // There is no search part here: both players have to pass the same room name to meet, and the
  // rating plays no part in it.
  r.create = CreateEnterRoomParams(gameID, lobby, std::abs(mmr), addCount, secret, roomName, gameConfig);
  // Found by its name alone: a room of an agreed match is never a random search's.
  r.create.Options.Listed.clear();
  return r;
}

// Looks for a league room whose stored player name is not among the blocked ones, and otherwise
// opens a room under this player's name. The name has to be stored and listed, since the next
// searcher's filter tests that very key.
PhotonMatchmaking::Request PhotonMatchmaking::FindLeagueRandomRequest(const std::string& lobby,
                                                                      const std::string& playerName,
                                                                      const std::vector<std::string>& blockedPlayers,
                                                                      const std::string& secret) {
  std::string blocked;
  // This quoted list is only for the log: names a and b give 'a','b'. The filter itself takes the
  // names as separate values below, so quotes or commas in a name can't change it.
  for (const std::string& b : blockedPlayers) blocked += (blocked.empty() ? "'" : ",'") + b + "'";
  dflog::Info("FindLeagueRandom blocked: " + blocked + " lobby: " + lobby);
  Request r;
  r.op = Operation::JoinRandomOrCreate;
  r.search.Lobby = lobby;
  r.search.Type = rooms::LobbyType::Sql;
  r.search.Mode = rooms::MatchMode::Serial;
  rooms::Predicate notIn{Key(roomkeys::kPlayerName), rooms::Predicate::Op::NotIn, {}};
  for (const std::string& b : blockedPlayers) notIn.Values.emplace_back(b);
  r.search.Where = {notIn};
  rooms::RoomOptions& o = r.create.Options;
  o.Lobby = lobby;
  o.Type = rooms::LobbyType::Sql;
  o.PlayerTtlMs = kPlayerTtlMs;
  o.Props[Key(roomkeys::kPlayerName)] = playerName;
  o.Listed = {Key(roomkeys::kPlayerName)};
  o.Plugins = {Key(roomkeys::kRoomPlugin)};
  o.IsVisible = true;
  o.IsOpen = true;
  // No limit: a searcher who got in late leaves again (the session sees to it).
  o.MaxPlayers = 0;
  // The secret serves as the room's name here and is not stored as a property, unlike in
  // CreateEnterRoomParams.
  r.create.RoomName = secret;
  return r;
}

// Opens a league room without searching first. It uses the same lobby type and lists the same
// player name key as FindLeagueRandomRequest, so a random league search in that lobby can test it;
// unlike the room made there, its size is limited through MaxPlayers.
PhotonMatchmaking::Request PhotonMatchmaking::CreateLeagueRoomRequest(const std::string& lobby, const std::string& secret,
                                                                      int32_t addCount, const std::string& playerName) {
  dflog::Info("CreateRoom for League lobby: " + lobby);
  Request r;
  r.op = Operation::Create;
  r.create.RoomName = secret;
  rooms::RoomOptions& o = r.create.Options;
  o.Lobby = lobby;
  o.Type = rooms::LobbyType::Sql;
  o.MaxPlayers = MaxPlayers(addCount);
  o.Props[Key(roomkeys::kMmr)] = 3;
  o.Props[Key(roomkeys::kPlayerName)] = playerName;
  o.PlayerTtlMs = kPlayerTtlMs;
  o.Listed = {Key(roomkeys::kMmr), Key(roomkeys::kPlayerName)};
  o.IsOpen = true;
  o.Plugins = {Key(roomkeys::kRoomPlugin)};
  o.IsVisible = true;
  return r;
}

// The name is fixed, so everyone who sends this request asks for the same room, and whoever comes
// first creates it. It sets no properties, listed keys or plugins, which the match rooms do have.
PhotonMatchmaking::Request PhotonMatchmaking::PlayerLobbyRequest() {
  Request r;
  r.op = Operation::JoinOrCreate;
  r.create.RoomName = std::string(kPlayerLobbyRoom);
  rooms::RoomOptions& o = r.create.Options;
  o.Lobby = std::string(roomkeys::kDefaultLobby);
  o.Type = rooms::LobbyType::Default;
  o.MaxPlayers = 0;
  o.PlayerTtlMs = kPlayerTtlMs;
  return r;
}

// False for a null client, outside a room and in the players' lobby room. Being in a room is
// therefore not enough to count as being in a match.
bool PhotonMatchmaking::InMatchRoom(const rooms::RoomClient* client) {
  const rooms::Room* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
  return room && room->Name != kPlayerLobbyRoom;
}

// The search part is read only for JoinRandomOrCreate; the other operations use the create part
// alone. The result is the client's own answer to the call, while the outcome of entering a room
// arrives later through the room callbacks.
bool PhotonMatchmaking::Send(rooms::RoomClient& client, const Request& request) {
  switch (request.op) {
    case Operation::JoinRandomOrCreate:
      return client.JoinRandomOrCreateRoom(request.search, request.create);
    case Operation::JoinOrCreate:
      return client.JoinOrCreateRoom(request.create);
    case Operation::Create:
      return client.CreateRoom(request.create);
  }
  // Reached only if op holds none of the three values above.
  return false;
}

bool PhotonMatchmaking::FindRandomOrCreateMatch(rooms::RoomClient& client, const std::string& gameID,
                                                const std::string& lobby, int32_t mmrRange, int32_t addCount,
                                                const std::string& secret, const std::string& roomName,
                                                const std::string& gameConfig) {
  return Send(client, FindRandomOrCreateMatchRequest(gameID, lobby, mmrRange, addCount, secret, roomName, gameConfig));
}

bool PhotonMatchmaking::JoinOrCreateMatch(rooms::RoomClient& client, const std::string& gameID, const std::string& lobby,
                                          int32_t mmr, int32_t addCount, const std::string& secret,
                                          const std::string& roomName, const std::string& gameConfig) {
  return Send(client, JoinOrCreateMatchRequest(gameID, lobby, mmr, addCount, secret, roomName, gameConfig));
}

bool PhotonMatchmaking::FindLeagueRandom(rooms::RoomClient& client, const std::string& lobby,
                                         const std::string& playerName, const std::vector<std::string>& blockedPlayers,
                                         const std::string& secret) {
  return Send(client, FindLeagueRandomRequest(lobby, playerName, blockedPlayers, secret));
}

bool PhotonMatchmaking::CreateLeagueRoom(rooms::RoomClient& client, const std::string& lobby, const std::string& secret,
                                         int32_t addCount, const std::string& playerName) {
  return Send(client, CreateLeagueRoomRequest(lobby, secret, addCount, playerName));
}
