#pragma once
// Values whose names or numbers go over the wire to the game server.

#include <string_view>

enum class MatchType {
  oneononeBet = 0,
  pwf = 1,
  leagueGamePlay = 2,
  passandplay = 3,
  timeChallenge = 4,
  tournament = 5,
  pwfLeague = 6,
  none = 7,
};
std::string_view MatchTypeName(MatchType type);

enum class MatchState { None = 0, Disconnected = 1, KickOff = 2, Playing = 3, SetFormation = 4, ChangeTurn = 5, MatchEnd = 6 };

enum class ChallengeStatus { acceptedByChallenger = 0, accepted = 1, declined = 2 };
std::string_view ChallengeStatusName(ChallengeStatus status);

// The role tag a player carries in a room.
namespace PlayerTag {
inline constexpr std::string_view PLAYER = "player";
inline constexpr std::string_view COMMENTATOR = "spectator";
inline constexpr std::string_view WATCHER = "watcher";
inline constexpr std::string_view OBSERVER = "obs";
}  // namespace PlayerTag
