#pragma once
// The tournament backend client the game calls. Every operation is asynchronous:
// it starts at once and its callback runs from a later Poll() on the main loop.
// The player is known to the backend by the game server's session token, handed
// in at the custom log-in; the token is never logged.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/tournaments/tournament_records.h"

namespace tournaments {

struct Settings {
  std::string gameId;   // the application id of the game on the backend
  std::string baseUrl;  // where the backend answers ("http://127.0.0.1:port")
};

struct LoginResult {
  bool isError = false;
  std::string message;
  std::string rawJson;  // kept for the caller; never written to a log
};

struct MatchQuery {
  std::int64_t tournamentId = 0;
  int phaseId = 1, fromRound = 0, toRound = 0, perPage = 100, page = 0, groupId = 0;
  bool onlyInProgress = false;
};

class TournamentClient {
 public:
  virtual ~TournamentClient() = default;

  // One initialisation at a time: a second call while one runs waits for its answer.
  virtual void Initialize(Settings settings, std::function<void(bool)> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<User> CurrentUser() const = 0;
  // No result at all (the backend did not answer) comes as nullopt.
  virtual void LoginCustom(bool createNew, std::string nick, std::map<std::string, std::string> params,
                           std::function<void(std::optional<LoginResult>)> done) = 0;
  virtual void ChangeNickname(std::string nick, std::function<void()> done) = 0;
  virtual void Logout(std::function<void()> done) = 0;

  virtual void LoadTournamentList(std::function<void(bool)> done) = 0;
  virtual const std::vector<Tournament>& TournamentList() const = 0;
  virtual void LoadTournament(std::int64_t id, std::function<void(bool)> done) = 0;
  virtual const Tournament* FindTournament(std::int64_t id) const = 0;

  virtual void LoadMatchesPage(MatchQuery query, std::function<void(Page<Match>)> done) = 0;
  virtual void LoadMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) = 0;
  // The games of a match played so far (with their replays' state); none when the backend could not say.
  virtual void LoadGameSessions(std::int64_t matchId, std::function<void(std::optional<std::vector<GameSession>>)> done) = 0;
  // Brings a game's replay (the input log the server settled the game from) onto the
  // phone: `done(true)` once it is here, and from then on the session reads as loaded.
  // A failure leaves it not loaded.
  virtual void DownloadReplay(std::int64_t tournamentId, const GameSession& session, std::function<void(bool)> done) = 0;
  // The replay downloaded for a session (by its id); none before, or once it gave way to newer ones.
  virtual const std::vector<std::uint8_t>* Replay(std::int64_t sessionId) const = 0;
  // The match hub: the player says he is at his match (again every few seconds, or he is
  // gone); the match as the backend sees it then, none on a refusal or no answer.
  virtual void ReportAtMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) = 0;
  // The player went away from his match's hub: the others see him away at once. `done` once
  // the backend answered (or could not be reached).
  virtual void LeaveMatch(std::int64_t matchId, std::function<void()> done) = 0;
  // A tournament's picture by its address (the tournament's `image`): the phone's copy, else
  // loaded from the tournament server (and only from it: the address is a path there); the
  // file's bytes, or none when it could not be had.
  virtual void LoadImage(const std::string& address, std::function<void(const std::vector<std::uint8_t>*)> done) = 0;
  // The session of the match's next game, opened once every side is at the hub (asked
  // again, the same one); on a refusal none, with the refusal's answer.
  virtual void CreateGameSession(std::int64_t matchId, std::function<void(Answer, std::optional<GameSession>)> done) = 0;
  virtual void LoadScoresPage(std::int64_t tournamentId, int phaseId, int perPage, int page, int groupId,
                              std::function<void(Page<Score>)> done) = 0;

  virtual void SignUp(std::int64_t tournamentId, std::function<void(Answer)> done) = 0;
  virtual void SignOut(std::int64_t tournamentId, std::function<void(Answer)> done) = 0;
  virtual void CreatePartyCode(std::int64_t tournamentId, std::function<void(Answer)> done) = 0;
  virtual void AcceptPartyCode(std::int64_t tournamentId, std::string code, std::function<void(Answer)> done) = 0;
  virtual void RemovePartyUser(std::int64_t tournamentId, std::int64_t userId, std::function<void(Answer)> done) = 0;
  virtual void CreateInvite(std::int64_t tournamentId, std::string nick, std::int64_t hash, std::function<void(Answer)> done) = 0;
  virtual void AcceptInvite(std::int64_t inviteId, std::function<void(Answer)> done) = 0;
  virtual void DeclineInvite(std::int64_t inviteId, std::function<void(Answer)> done) = 0;
  virtual void LoadNotifications(std::function<void(std::vector<Notification>)> done) = 0;

  // The backend's season now, and the logged-in player's record of a season (none on a failure).
  virtual void CurrentSeason(std::function<void(std::optional<int>)> done) = 0;
  virtual void LoadSeasonProfile(int season, std::function<void(std::optional<SeasonProfile>)> done) = 0;

  // The backend's clock (unix seconds), as of its last answer plus the time since.
  virtual std::int64_t ServerUtcNow() const = 0;
  virtual void Poll() = 0;
};

// "ann#12" -> {"ann", 12}: split at the last '#'; nothing when either side is empty
// or the part after it is not a whole number.
std::optional<std::pair<std::string, std::int64_t>> SplitNickHash(std::string_view text);
// A party code as the backend takes it: exactly six letters or digits, upper case.
bool IsPartyCode(std::string_view code);

}  // namespace tournaments
