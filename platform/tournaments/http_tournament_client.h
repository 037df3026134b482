/*
 * Declares the HTTP client for tournaments together with the state that its calls share. Requests
 * leave through one HTTP client, which Poll drives, and the answers update the members before the
 * caller's callback runs. Initialize and then LoginCustom prepare the settings and the token that
 * the other calls rely on. The getters and lookups read only what earlier answers left behind.
 */
#pragma once
// The tournament backend over HTTP: the tournament service of discfootball-server,
// its routes under "/tournaments", the player named by the game server's token.

#include <chrono>
#include <deque>
#include <memory>

#include "platform/http/http_client.h"
#include "platform/tournaments/tournament_client.h"

namespace tournaments {

class HttpTournamentClient : public TournamentClient {
 public:
  explicit HttpTournamentClient(std::shared_ptr<http::HttpClient> http);

  void Initialize(Settings settings, std::function<void(bool)> done) override;
  // True once the backend's time answer has arrived; a log-out does not undo it.
  bool IsInitialized() const override { return initialized_; }
  // Needs the user and not just a token, as the token is already set while the log-in is still
  // being checked.
  bool IsLoggedIn() const override { return initialized_ && user_.has_value(); }
  std::optional<User> CurrentUser() const override { return user_; }
  void LoginCustom(bool createNew, std::string nick, std::map<std::string, std::string> params,
                   std::function<void(std::optional<LoginResult>)> done) override;
  void ChangeNickname(std::string nick, std::function<void()> done) override;
  void Logout(std::function<void()> done) override;

  void LoadTournamentList(std::function<void(bool)> done) override;
  // A reference to the live list: a reload or a log-out changes it under the caller.
  const std::vector<Tournament>& TournamentList() const override { return list_; }
  void LoadTournament(std::int64_t id, std::function<void(bool)> done) override;
  const Tournament* FindTournament(std::int64_t id) const override;

  void LoadMatchesPage(MatchQuery query, std::function<void(Page<Match>)> done) override;
  void LoadMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) override;
  void CurrentSeason(std::function<void(std::optional<int>)> done) override;
  void LoadSeasonProfile(int season, std::function<void(std::optional<SeasonProfile>)> done) override;
  void LoadGameSessions(std::int64_t matchId, std::function<void(std::optional<std::vector<GameSession>>)> done) override;
  void LoadScoresPage(std::int64_t tournamentId, int phaseId, int perPage, int page, int groupId,
                      std::function<void(Page<Score>)> done) override;
  void DownloadReplay(std::int64_t tournamentId, const GameSession& session, std::function<void(bool)> done) override;
  const std::vector<std::uint8_t>* Replay(std::int64_t sessionId) const override;
  void ReportAtMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) override;
  void LeaveMatch(std::int64_t matchId, std::function<void()> done) override;
  void LoadImage(const std::string& address, std::function<void(const std::vector<std::uint8_t>*)> done) override;
  void CreateGameSession(std::int64_t matchId, std::function<void(Answer, std::optional<GameSession>)> done) override;

  void SignUp(std::int64_t tournamentId, std::function<void(Answer)> done) override;
  void SignOut(std::int64_t tournamentId, std::function<void(Answer)> done) override;
  void CreatePartyCode(std::int64_t tournamentId, std::function<void(Answer)> done) override;
  void AcceptPartyCode(std::int64_t tournamentId, std::string code, std::function<void(Answer)> done) override;
  void RemovePartyUser(std::int64_t tournamentId, std::int64_t userId, std::function<void(Answer)> done) override;
  void CreateInvite(std::int64_t tournamentId, std::string nick, std::int64_t hash, std::function<void(Answer)> done) override;
  void AcceptInvite(std::int64_t inviteId, std::function<void(Answer)> done) override;
  void DeclineInvite(std::int64_t inviteId, std::function<void(Answer)> done) override;
  void LoadNotifications(std::function<void(std::vector<Notification>)> done) override;

  std::int64_t ServerUtcNow() const override;
  void Poll() override { http_->Poll(); }

 private:
  using JsonDone = std::function<void(long status, const nlohmann::json* body)>;
  // `body` may be null for a request without one, and is not kept after the call returns.
  void Call(http::Method method, const std::string& path, const nlohmann::json* body, JsonDone done);
  void Act(const std::string& path, nlohmann::json body, std::function<void(Answer)> done);
  void Keep(const Tournament& t);
  void NoteServerTime(std::int64_t serverNow);

  // Shared, so the owner outside can hold the same client, as the tests do to script it and drain
  // it.
  std::shared_ptr<http::HttpClient> http_;
  // Written by the Initialize that sends the request; every address is built from its baseUrl.
  Settings settings_;
  bool initialized_ = false;
  // Callbacks waiting for the initialisation under way; empty when none runs.
  std::vector<std::function<void(bool)>> initializing_;
  // Empty means requests go out without an Authorization header.
  std::string token_;
  std::optional<User> user_;
  // The whole list as last loaded, replaced in one go.
  std::vector<Tournament> list_;
  // Tournaments loaded one at a time, one entry for each id; FindTournament looks here first.
  std::vector<Tournament> loaded_;
  // The replays brought onto the phone, the latest few (by session id, oldest first).
  static constexpr std::size_t kReplaysKept = 8;
  // A deque, because replays join at the back and give way at the front.
  std::deque<std::pair<std::int64_t, std::vector<std::uint8_t>>> replays_;
  // The pictures loaded, the latest few (by address, oldest first), each at most kMaxImageBytes.
  static constexpr std::size_t kImagesKept = 16;
  // 524288 bytes, so sixteen full pictures take at most 8 MiB.
  static constexpr std::size_t kMaxImageBytes = 512 * 1024;
  std::deque<std::pair<std::string, std::vector<std::uint8_t>>> images_;
  // Unix seconds from the backend's last answer that carried them; 0 until the first one.
  std::int64_t serverNow_ = 0;
  // The steady clock's reading when serverNow_ was set; the two are written together and mean
  // nothing apart.
  std::chrono::steady_clock::time_point serverNowAt_{};
};

}  // namespace tournaments
