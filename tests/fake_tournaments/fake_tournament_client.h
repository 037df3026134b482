#pragma once
// The tournament backend as a test sets it up: the tournaments and matches it holds,
// its clock, and per operation a refusal or no answer at all. Answers arrive from
// Poll(), as the real client's do; every call is kept in `calls` ("ReportAtMatch 7").

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/tournaments/tournament_client.h"

namespace tournaments {

class FakeTournamentClient : public TournamentClient {
 public:
  // What the backend holds and says.
  std::int64_t now = 1'900'000'000;
  std::optional<User> user = User{1, "ann"};
  std::vector<Tournament> tournaments;
  std::map<std::int64_t, Match> matches;
  // Operations named here answer as failed ("network"), or never answer at all.
  std::set<std::string> failing, silent;
  // Each Poll takes the requests made since the last one last first, as a backend reached
  // over several connections may.
  bool lastFirst = false;
  // The replays the backend holds, by game session id; those downloaded so far.
  std::map<std::int64_t, std::vector<std::uint8_t>> replays, downloaded;
  // The pictures the backend serves, by address.
  std::map<std::string, std::vector<std::uint8_t>> images;
  std::vector<std::string> calls;

  // A session opens when every side has a user the match says is connected, as the backend does.
  bool SessionWouldOpen(const Match& m) const;

  void Initialize(Settings settings, std::function<void(bool)> done) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsLoggedIn() const override { return initialized_ && loggedIn_; }
  std::optional<User> CurrentUser() const override { return loggedIn_ ? user : std::nullopt; }
  void LoginCustom(bool createNew, std::string nick, std::map<std::string, std::string> params,
                   std::function<void(std::optional<LoginResult>)> done) override;
  void ChangeNickname(std::string nick, std::function<void()> done) override;
  void Logout(std::function<void()> done) override;

  void LoadTournamentList(std::function<void(bool)> done) override;
  const std::vector<Tournament>& TournamentList() const override { return tournaments; }
  void LoadTournament(std::int64_t id, std::function<void(bool)> done) override;
  const Tournament* FindTournament(std::int64_t id) const override;

  void LoadMatchesPage(MatchQuery query, std::function<void(Page<Match>)> done) override;
  void LoadMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) override;
  void LoadGameSessions(std::int64_t matchId, std::function<void(std::optional<std::vector<GameSession>>)> done) override;
  void DownloadReplay(std::int64_t tournamentId, const GameSession& session, std::function<void(bool)> done) override;
  const std::vector<std::uint8_t>* Replay(std::int64_t sessionId) const override;
  void ReportAtMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) override;
  void LeaveMatch(std::int64_t matchId, std::function<void()> done) override;
  void LoadImage(const std::string& address, std::function<void(const std::vector<std::uint8_t>*)> done) override;
  void CreateGameSession(std::int64_t matchId, std::function<void(Answer, std::optional<GameSession>)> done) override;
  void LoadScoresPage(std::int64_t tournamentId, int phaseId, int perPage, int page, int groupId,
                      std::function<void(Page<Score>)> done) override;

  void SignUp(std::int64_t tournamentId, std::function<void(Answer)> done) override;
  void SignOut(std::int64_t tournamentId, std::function<void(Answer)> done) override;
  void CreatePartyCode(std::int64_t tournamentId, std::function<void(Answer)> done) override;
  void AcceptPartyCode(std::int64_t tournamentId, std::string code, std::function<void(Answer)> done) override;
  void RemovePartyUser(std::int64_t tournamentId, std::int64_t userId, std::function<void(Answer)> done) override;
  void CreateInvite(std::int64_t tournamentId, std::string nick, std::int64_t hash, std::function<void(Answer)> done) override;
  void AcceptInvite(std::int64_t inviteId, std::function<void(Answer)> done) override;
  void DeclineInvite(std::int64_t inviteId, std::function<void(Answer)> done) override;
  void LoadNotifications(std::function<void(std::vector<Notification>)> done) override;

  void CurrentSeason(std::function<void(std::optional<int>)> done) override;
  void LoadSeasonProfile(int season, std::function<void(std::optional<SeasonProfile>)> done) override;

  std::int64_t ServerUtcNow() const override { return now; }
  // Delivers every answer queued so far (answers queued by those wait for the next Poll).
  void Poll() override;
  // How many calls of one operation were made.
  int Count(const std::string& operation) const;

 private:
  // Keeps the call; queues `answer` unless the operation is silent; `fail` instead when it fails.
  void Queue(const std::string& operation, std::int64_t arg, std::function<void()> answer, std::function<void()> fail);
  static Answer Refusal(const std::string& code);

  bool initialized_ = false, loggedIn_ = false;
  std::deque<std::function<void()>> queued_;
};

}  // namespace tournaments
