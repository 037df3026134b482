#pragma once
// The client's handler of a tournament match joined at its hub: it reports the player
// at the match, answers the hub's questions from what the backend says of who is
// there, and when the hub asks it to start the game session it has the backend open
// the session of the match's next game (one request at a time, never for a player who
// is not one of the match's) and hands the session to `onPlay`, which starts the
// online match in the session's room.

#include <cstdint>
#include <functional>
#include <optional>

#include "client/tournament/match_hub.h"

class MatchCallbackHandler : public TournamentMatchCallbackHandler {
 public:
  static constexpr double kStatusSeconds = 10;  // the first status change after 1 s, then every 10 s
  static constexpr double kFirstStatusSeconds = 1;

  explicit MatchCallbackHandler(tournaments::TournamentClient& client) : client_(client) {}

  // The player's own backend id and the start of a match for a session: set by the hub's owner.
  std::function<std::int64_t()> ownId;
  std::function<void(const tournaments::Tournament&, const tournaments::Match&, const tournaments::GameSession&)> onPlay;
  // Before a session is asked for: the tournament whose hub opens again after the match.
  std::function<void(std::int64_t tournamentId)> onStartAsked;
  // A played game's replay, on the phone, to be watched: set by the hub's owner.
  std::function<void(const tournaments::GameSession&)> onReplay;

  bool IsNetworkConnected() override;
  bool IsSessionInProgress() override { return gameSession.has_value(); }
  bool IsUserConnected(std::int64_t userId) override;
  bool IsUserReady(std::int64_t userId) override;
  void OnJoin(const tournaments::Tournament& t, const tournaments::Match& m, TournamentMatchController* controller) override;
  void OnLeave() override;
  void StartGameSession(const std::vector<tournaments::MatchUser>& checkedIn) override;
  void ReplayGameSession(const tournaments::GameSession& session) override {
    if (onReplay) onReplay(session);
  }

  // The status change's schedule (the main loop's time).
  void Tick(double seconds);

  std::optional<tournaments::Tournament> tournament;
  std::optional<tournaments::Match> match;
  TournamentMatchController* controller = nullptr;
  std::int64_t joinedTime = 0;  // the backend's clock at the join
  std::optional<tournaments::GameSession> gameSession;
  bool isLoadingGameSession = false;
  bool isSpectator = false;
  // The last refusal of a session request ("opponentAbsent", "matchOver", "network", ...).
  std::string lastRefusal;

 private:
  tournaments::TournamentClient& client_;
  double untilStatus_ = 0;
  int generation_ = 0;
};
