#pragma once
// The narrow seams between the game backend and the room service for matches:
// the backend asks who holds a room's two places (a match is made only for
// them), and the settler hands the backend what the server's own replay of a
// room's match decided, or that it could not be settled. Each side could be
// its own process behind these; neither reaches into the other.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class MatchRooms {
 public:
  virtual ~MatchRooms() = default;
  // The accounts in a room's two playing places (0 for an empty place); nothing for no such room.
  virtual std::optional<std::array<std::int64_t, 2>> Players(std::string_view room) = 0;
  // Whether both players have declared the room's match (from then on its steps are the
  // server's to settle); false for no such room.
  virtual bool Begun(std::string_view room) = 0;
};

// Deadlines on rooms' matches from outside them: a tournament game ends at its match's
// deadline less the guard, by the server's clock. The room service asks under its own lock,
// so this never calls into it. Thread-safe.
class MatchDeadlines {
 public:
  virtual ~MatchDeadlines() = default;
  // Seconds from now to the end of the room's match (0 or less: due); nothing: no such deadline.
  virtual std::optional<std::int64_t> SecondsLeft(std::string_view room) = 0;
};

// The game backend's matches by the id its create-match answered, for the modules that
// let only a match's players in (the relay's voice room of a league or tournament match).
class BackendMatches {
 public:
  virtual ~BackendMatches() = default;
  // The accounts of the match's two players; nothing for no such match. Thread-safe.
  virtual std::optional<std::array<std::int64_t, 2>> Players(std::int64_t matchId) = 0;
};

// A room's match as the server's replay of its confirmed inputs ended it.
struct SettledMatch {
  std::string room;
  std::array<std::int64_t, 2> players{};  // the accounts of slots 0 and 1
  std::array<std::int32_t, 2> goals{};
  int winnerSlot = -1;                        // -1: a draw
  std::array<double, 2> turnSeconds{};        // each slot's time on its turns
  double seconds = 0;                         // the match's length: its steps at its step rate
  std::string reason;                         // the simulation's end reason
  std::string line;                           // the result line, as the match runner prints it
  // The input log that was replayed (its byte form), for a ledger that keeps the room's
  // log (KeepsLog); empty otherwise.
  std::vector<std::uint8_t> log;
};

// A room's match that cannot be settled (the room went before the end, the players
// declared different matches, the log cannot be replayed): void, stakes returned.
struct VoidedMatch {
  std::string room;
  std::array<std::int64_t, 2> players{};
  std::string why;
};

class MatchLedger {
 public:
  virtual ~MatchLedger() = default;
  // Each stores once: a second call for the same match changes nothing. Thread-safe.
  virtual void Settle(const SettledMatch& match) = 0;
  virtual void Void(const VoidedMatch& match) = 0;
  // The room went before both players declared its match: the match made for it was never
  // played, whoever its players were. Void, stakes returned.
  virtual void VoidUnplayed(const std::string& room, const std::string& why) = 0;
  // Whether the settlement of the room's match should carry its input log (asked once,
  // as the match begins): only what is kept for watching again is gathered.
  virtual bool KeepsLog(const std::string& /*room*/) { return false; }
};

// One player's figures in a tournament match, summed over the games of it the server settled.
struct PlayerMatchFigures {
  std::string name;
  std::int32_t goalsFor = 0, goalsAgainst = 0;
  std::int64_t points = 0;   // 3 a game won, 1 a game drawn
  std::int64_t seconds = 0;  // time played in those games
};

// A tournament match with at least one settled game, as the tournament service keeps it.
struct TournamentMatchFigures {
  std::int64_t matchId = 0;
  bool finished = false;
  std::array<std::string, 2> names;  // each side's first player
  std::array<std::int32_t, 2> goals{};
  std::string reason;  // how the match ended ("" while it goes on)
  std::int64_t lastGameId = 0;
  std::vector<PlayerMatchFigures> players;
};

// The tournament service's word on its played matches, which the game backend's
// statistics route answers with, and on who has a match of it to play (the tickets).
class TournamentFigures {
 public:
  virtual ~TournamentFigures() = default;
  // Nothing for no such tournament. Thread-safe.
  virtual std::optional<std::vector<TournamentMatchFigures>> PlayedMatches(std::int64_t tournamentId) = 0;
  // Whether the player has a match of the tournament still to play (his entry, paid for
  // at the sign-up, is his ticket for it); nothing for no such tournament. Thread-safe.
  virtual std::optional<bool> HasMatchToPlay(std::int64_t tournamentId, std::int64_t playerId) = 0;
  // Whether `room` is the room of the next game of a match of the tournament, not yet over,
  // between these two players (in either order). Thread-safe.
  virtual bool PlaysRoom(std::int64_t tournamentId, const std::string& room, std::int64_t one, std::int64_t two) = 0;
};

}  // namespace server
