#pragma once
// The tournament service's state and every rule that changes it: sign-ups with their
// fee taken once through the wallet, parties by code and by invitation, the start
// (or the cancellation, fees returned), the rounds of each phase, the matches'
// games as the server's referee settled them from the room's inputs, the deadlines,
// and the prizes. A player is the verified id of a session token; what a client
// claims never decides a result. Thread-safe (one lock); saved after each change.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "servers/core/match_services.h"
#include "servers/core/module.h"
#include "servers/core/purse.h"
#include "servers/tournaments/tournament.h"

namespace tournamentsrv {

using Json = nlohmann::json;

struct BookOptions {
  std::function<std::int64_t()> now;                  // unix seconds
  std::shared_ptr<server::Purse> purse;              // none: fees and prizes are refused
  std::shared_ptr<server::MatchRooms> rooms;         // who holds a match room's places
  std::string stateFile;                             // "" keeps the state in memory only
  std::function<std::string()> makeKey;              // a match's shared key (random by default)
  // A party's code (random by default; a test run's scripts name theirs: a code that is
  // not well formed, or one another party of the tournament holds, gives a random one).
  std::function<std::string()> makeCode;
  // Where a tournament's picture is looked for by its file name, in order.
  std::vector<std::string> imageFolders;
};

// What a party or sign-up request came to: "ok" or the refusal's word, and what to show.
struct Outcome {
  std::string code = "ok";
  std::string message;
  Json data = Json::object();
  bool Ok() const { return code == "ok"; }
};

// A game's replay as asked for: its input log's byte form, or the refusal (and the HTTP
// status that goes with it).
struct ReplayAnswer {
  Outcome outcome;
  int status = 200;
  std::vector<std::uint8_t> log;
};

class Book {
 public:
  explicit Book(BookOptions options);

  // A tournament from a definition; a definition with a key already made gives that one's id.
  std::int64_t Create(const Definition& def);
  // Due starts, round changes and deadlines up to now (each request runs it too).
  void Advance();

  Json List(const server::Identity& caller);
  std::optional<Json> Get(const server::Identity& caller, std::int64_t tournamentId);
  std::optional<Json> MatchesPage(const server::Identity& caller, std::int64_t tournamentId, int phase, int fromRound, int toRound,
                                  int perPage, int page, bool onlyInProgress, int group);
  std::optional<Json> ScoresPage(const server::Identity& caller, std::int64_t tournamentId, int phase, int perPage, int page, int group);
  std::optional<Json> GetMatch(const server::Identity& caller, std::int64_t matchId);
  Json Notifications(const server::Identity& caller);
  // A season is a calendar year (UTC) of tournament starts.
  static int SeasonOf(std::int64_t unix);
  int CurrentSeason() const { return SeasonOf(Now()); }
  // The caller's own record of a season: tournaments played and won, games played, goals
  // and the prizes won; nothing for a season out of range.
  std::optional<Json> SeasonProfile(const server::Identity& caller, int season);
  // Per match with a game the referee settled, its goals and each player's figures, in
  // match order; nothing for no such tournament.
  std::optional<std::vector<server::TournamentMatchFigures>> PlayedMatches(std::int64_t tournamentId);
  // Whether the player plays in a match of the tournament that is not over; nothing for
  // no such tournament.
  std::optional<bool> HasMatchToPlay(std::int64_t tournamentId, std::int64_t playerId);
  // Whether `room` is the next game's room of the tournament's match of these two, not over.
  bool PlaysRoom(std::int64_t tournamentId, const std::string& room, std::int64_t one, std::int64_t two);

  // Whether the player is signed up (confirmed) for the tournament.
  bool IsRegistered(std::int64_t playerId, std::int64_t tournamentId);

  Outcome SignUp(const server::Identity& caller, std::int64_t tournamentId);
  Outcome SignOut(const server::Identity& caller, std::int64_t tournamentId);
  Outcome PartyCode(const server::Identity& caller, std::int64_t tournamentId);
  Outcome JoinByCode(const server::Identity& caller, std::int64_t tournamentId, const std::string& code);
  Outcome RemoveFromParty(const server::Identity& caller, std::int64_t tournamentId, std::int64_t playerId);
  Outcome Invite(const server::Identity& caller, std::int64_t tournamentId, const std::string& nick, std::int64_t hash);
  Outcome AcceptInvite(const server::Identity& caller, std::int64_t inviteId);
  Outcome DeclineInvite(const server::Identity& caller, std::int64_t inviteId);

  // The match hub: a player of the match says he is at it (again every few seconds; after
  // kHubSeconds unheard he is gone), and the session of the match's next game is opened
  // once every side of the match is at the hub (asked again, the same session).
  static constexpr std::int64_t kHubSeconds = 30;
  // The room service ends a tournament game as a time-out this long before the match's deadline
  // (the phones count down to it); the slack covers a phone's forfeit sent at its own count's end
  // by an older game, behind the server's clock.
  static constexpr std::int64_t kGuardSeconds = 120;
  static constexpr std::int64_t kGuardSlackSeconds = 30;
  Outcome JoinMatch(const server::Identity& caller, std::int64_t matchId);
  // The player went away from his match's hub: he is away at once, not after kHubSeconds.
  Outcome LeaveMatch(const server::Identity& caller, std::int64_t matchId);
  Outcome OpenGameSession(const server::Identity& caller, std::int64_t matchId);

  // The referee's word on a room's game (rooms of no tournament match are passed over).
  // The game's input log, when the settlement carries it, is kept to be watched again.
  void Settled(const server::SettledMatch& match);
  // Whether the room is where a tournament match's next game is played.
  bool PlaysGame(const std::string& room);
  // Seconds from now until the game in the room is ended as a time-out (its match's deadline
  // less kGuardSeconds); nothing for a room of no match under way. Takes no lock of the book's
  // own: the room service asks under its lock, and the book asks the rooms under the book's.
  std::optional<std::int64_t> GameSecondsLeft(const std::string& room) const;
  // The input log of game `game` (from 0) of a finished match of the tournament, for a
  // player signed up for it; a match still under way shows none of its games.
  ReplayAnswer GameReplay(const server::Identity& caller, std::int64_t tournamentId, std::int64_t matchId, int game);
  // A tournament's picture: its PNG file's bytes, or a refusal (none named, or the file
  // missing, too large or no PNG of a size the phones show).
  static constexpr std::uintmax_t kMaxImageBytes = 512 * 1024;
  static constexpr std::uint32_t kMaxImageSide = 1024;
  ReplayAnswer Image(std::int64_t tournamentId);
  // The address the phones load a tournament's picture from ("" for none).
  static std::string ImageAddress(const Tournament& t);
  void Voided(const server::VoidedMatch& match);

  std::int64_t Now() const { return options_.now(); }
  // Counts for the bench and the tests.
  std::size_t MatchCount(std::int64_t tournamentId);

 private:
  Tournament* Find(std::int64_t id);
  void AdvanceLocked(std::int64_t now);
  void AdvanceOne(Tournament& t, std::int64_t now);
  void Start(Tournament& t, std::int64_t now);
  void StartPhase(Tournament& t, int phaseIndex, std::vector<int> teams, std::int64_t now);
  bool StartRound(Tournament& t, Phase& phase, std::int64_t now);
  void FinishTournament(Tournament& t);
  void CancelTournament(Tournament& t, const std::string& why);
  void ResolveAtDeadline(Tournament& t, Match& m);
  void FinishMatch(Tournament& t, Match& m, int winnerSide, const std::string& reason);
  std::vector<const Match*> PhaseMatches(const Tournament& t, int phase) const;
  int SideOf(const Tournament& t, const Match& m, std::int64_t playerId) const;
  bool InRoom(const Match& m, std::int64_t playerId) const;
  bool AtHub(const Match& m, std::int64_t playerId) const;
  // Still at the match's hub as its deadline came (heard within kHubSeconds before it, and not gone since).
  bool CameBefore(const Match& m, std::int64_t playerId) const;
  // The caller's match that is still to be played; or a refusal.
  std::pair<Tournament*, Match*> PlayersMatch(const server::Identity& caller, std::int64_t matchId, Outcome& refusal);
  // The same, with the caller now at its hub.
  std::pair<Tournament*, Match*> ArriveAtMatch(const server::Identity& caller, std::int64_t matchId, Outcome& refusal);
  void Refund(Tournament& t, Entry& e);
  Team& SoloTeam(Tournament& t, Entry& e);
  void LeaveTeam(Tournament& t, Entry& e);
  Outcome Join(Tournament& t, Entry& e, Team& team);
  Outcome SignUpLocked(Tournament& t, const server::Identity& caller);

  Json TournamentJson(const Tournament& t, const server::Identity& caller, bool full) const;
  Json MatchJson(const Tournament& t, const Match& m, const server::Identity& caller) const;
  Json TeamJson(const Tournament& t, int teamId) const;
  void Save();
  void Load();
  // Where a game's log is kept: a file beside the state, or memory when there is no state file.
  std::string ReplayFile(std::int64_t matchId, std::size_t game) const;
  bool KeepReplay(std::int64_t matchId, std::size_t game, const std::vector<std::uint8_t>& log);
  std::optional<std::vector<std::uint8_t>> ReadReplay(std::int64_t matchId, std::size_t game) const;

  BookOptions options_;
  mutable std::mutex mutex_;
  std::vector<Tournament> tournaments_;
  std::int64_t nextTournamentId_ = 1, nextMatchId_ = 1, nextInviteId_ = 1;
  std::map<std::string, std::int64_t> matchOfRoom_;  // "{sharedKey}_{n}" of a match's next game -> match id
  // The game in a match's room (changed with matchOfRoom_) and its match; the end of its time.
  void OpenRoom(const Match& m);
  void CloseRoom(const Match& m);
  mutable std::mutex endsMutex_;
  std::map<std::string, std::int64_t> endOfRoom_;  // room -> unix seconds
  std::map<std::int64_t, std::int64_t> tournamentOfMatch_;
  std::map<std::pair<std::int64_t, std::size_t>, std::vector<std::uint8_t>> replays_;  // without a state file
};

// A definition from its JSON form (the seed file's and the admin command's); throws
// std::invalid_argument with what is wrong. `now` places relative times.
Definition ReadDefinition(const Json& j, std::int64_t now);
// A picture's file name as a definition may give it: letters, digits, '-' and '_', ".png".
bool IsImageName(const std::string& name);

}  // namespace tournamentsrv
