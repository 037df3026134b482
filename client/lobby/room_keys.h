#pragma once
// The names a room and its members share: room properties, player properties,
// the tags of a member's role and the lobby names. Everyone that reads or writes
// the room uses these, never its own spelling.

#include <string>
#include <string_view>

#include "client/match/match_records.h"

namespace roomkeys {

// Lobby-listed properties of a room made for matchmaking.
inline constexpr std::string_view kMmr = "C0";         // rating band (int)
inline constexpr std::string_view kGame = "C1";        // game id of the offer (text)
inline constexpr std::string_view kPlayerName = "C2";  // creator of a random league room (text)

// Room properties.
inline constexpr std::string_view kSecret = ConstantKey::secretID;
inline constexpr std::string_view kGameConfig = ConstantKey::gameplayConfig;
inline constexpr std::string_view kType = ConstantKey::type;
inline constexpr std::string_view kWeather = ConstantKey::weather;
inline constexpr std::string_view kPlayers = ConstantKey::players;
inline constexpr std::string_view kEndTime = ConstantKey::endTime;
inline constexpr std::string_view kState = ConstantKey::state;
inline constexpr std::string_view kMatchStatus = ConstantKey::matchStatus;
inline constexpr std::string_view kStartTime = "StartTime";
inline constexpr std::string_view kMatchRequest = ConstantKey::matchRequest;
inline constexpr std::string_view kGameData = ConstantKey::gameData;
inline constexpr std::string_view kNewMatch = ConstantKey::newMatch;
inline constexpr std::string_view kCreateMatchFailed = "CreateMatchFailed";

// "matchStatus" values: before the start (or absent), playing, the result being sent.
inline constexpr int kMatchStatusNone = 0;
inline constexpr int kMatchStatusGameplay = 1;
inline constexpr int kMatchStatusFinished = 2;

// Player properties.
inline constexpr std::string_view kTag = "TG";          // role tag (text)
inline constexpr std::string_view kAudioSwitch = "AS";  // voice on (bool)
// The match id a player is ready to play: a member counts as ready for the
// current match only when its own property names that match.
inline constexpr std::string_view kReady = "RD";

// Role tags.
inline constexpr std::string_view kTagPlayer = "player";
inline constexpr std::string_view kTagWatcher = "watcher";
inline constexpr std::string_view kTagSpectator = "spectator";

// The observer service's place in a room, and the id it joins with (the room
// service gives that id to no player).
inline constexpr int kObserverActor = 3;
inline constexpr std::string_view kObserverId = "observer";

inline constexpr std::string_view kDefaultLobby = "lobby";
inline constexpr std::string_view kPublicLobby = "Public";
// A zone's scene has the lobby named after the zone; without a zone, the default one.
inline std::string ZoneLobby(const std::string& zone) { return zone.empty() ? std::string(kDefaultLobby) : zone; }
inline constexpr std::string_view kRoomPlugin = "QuantumPlugin";

// The room properties only the master or the observer may move everyone with.
inline constexpr std::string_view kGuardedKeys[] = {kState, kMatchRequest, kGameData, kNewMatch, kCreateMatchFailed};

}  // namespace roomkeys
