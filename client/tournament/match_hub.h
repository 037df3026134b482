#pragma once
// The hub of a tournament's match: the player joins his match there with a callback
// handler, and the hub drives it. It tells the backend the player is at the match
// (at once, then with each status change) and that he left, reloads the match every few seconds to
// learn who else is there, answers the handler's questions on who is connected and
// ready from that word of the backend (never from timers), and once the handler's
// network is up and every side has a user there it asks the handler to start the
// game session with them.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/tournaments/tournament_client.h"

// What the handler reports to and asks of the hub of its joined match.
class TournamentMatchController {
 public:
  virtual ~TournamentMatchController() = default;
  virtual void ReportUserJoined(std::int64_t userId) = 0;
  virtual void ReportStatusChange() = 0;
  virtual bool IsUserConnected(std::int64_t userId) const = 0;
  virtual bool IsUserReady(std::int64_t userId) const = 0;
  // The backend answered the last report or reload.
  virtual bool BackendReached() const = 0;
};

// The client's side of a joined match.
class TournamentMatchCallbackHandler {
 public:
  virtual ~TournamentMatchCallbackHandler() = default;
  virtual bool IsNetworkConnected() = 0;
  virtual bool IsSessionInProgress() = 0;
  virtual bool IsUserConnected(std::int64_t userId) = 0;
  virtual bool IsUserReady(std::int64_t userId) = 0;
  virtual void OnJoin(const tournaments::Tournament& t, const tournaments::Match& m, TournamentMatchController* controller) = 0;
  virtual void OnLeave() = 0;
  virtual void StartGameSession(const std::vector<tournaments::MatchUser>& checkedIn) = 0;
  virtual void ReplayGameSession(const tournaments::GameSession&) {}
};

class TournamentMatchHub : public TournamentMatchController {
 public:
  static constexpr double kReloadSeconds = 3;

  explicit TournamentMatchHub(tournaments::TournamentClient& client) : client_(client) {}

  // Joins `m` of `t` with `handler` (leaving a match joined before).
  void JoinMatch(const tournaments::Tournament& t, const tournaments::Match& m, TournamentMatchCallbackHandler* handler);
  void LeaveMatch();
  bool Joined() const { return handler_ != nullptr; }
  std::int64_t JoinedMatchId() const { return match_ ? match_->id : 0; }
  // The joined match as the backend last told it.
  const std::optional<tournaments::Match>& Match() const { return match_; }
  // The users of each side the handler calls connected and ready (empty while a side has none).
  std::vector<tournaments::MatchUser> ReadyUsers() const;
  // The main loop's time: reloads the match and starts the session when it can.
  void Tick(double seconds);

  void ReportUserJoined(std::int64_t userId) override;
  void ReportStatusChange() override;
  bool IsUserConnected(std::int64_t userId) const override;
  bool IsUserReady(std::int64_t userId) const override;
  bool BackendReached() const override { return reached_; }

 private:
  void Report();
  // The player's comings and goings reach the backend one at a time, in the order he made
  // them: requests under way may be taken in any order, and a report overtaken by a leave
  // would show a player who left as there (a leave overtaken by a report, one there as away).
  struct Presence {
    std::int64_t match = 0;
    bool here = false;
    int generation = 0;
  };
  void Tell(Presence p);
  void TellNext();
  void Keep(const std::optional<tournaments::Match>& m, std::int64_t asked, int generation);
  const tournaments::MatchUser* User(std::int64_t userId) const;

  tournaments::TournamentClient& client_;
  TournamentMatchCallbackHandler* handler_ = nullptr;
  std::optional<tournaments::Match> match_;
  bool reached_ = false, reloading_ = false;
  bool fresh_ = false;  // a word of the backend not yet acted on: one start asked per word
  double sinceReload_ = 0;
  int generation_ = 0;  // a join's number: answers for an earlier join are dropped
  std::deque<Presence> presence_;
  bool telling_ = false;
};
