/*
 * Keeps the state of the one match the player has joined and obtains a game session for it when
 * asked. OnJoin sets that state and OnLeave clears it, and both advance generation_, so the answer
 * to a request made before either is dropped. In between, Tick spaces out the status reports.
 * Questions about presence are passed to the controller and answered with false while there is
 * none.
 */
#include "client/tournament/match_callback_handler.h"

#include <algorithm>

#include "platform/log/log.h"

bool MatchCallbackHandler::IsNetworkConnected() { return controller && controller->BackendReached(); }

bool MatchCallbackHandler::IsUserConnected(std::int64_t userId) { return controller && controller->IsUserConnected(userId); }

bool MatchCallbackHandler::IsUserReady(std::int64_t userId) { return controller && controller->IsUserReady(userId); }

void MatchCallbackHandler::OnJoin(const tournaments::Tournament& t, const tournaments::Match& m, TournamentMatchController* c) {
  ++generation_;
  tournament = t;
  match = m;
  controller = c;
  joinedTime = client_.ServerUtcNow();
  gameSession.reset();
  isLoadingGameSession = false;
  lastRefusal.clear();
  const std::int64_t me = ownId ? ownId() : 0;
  isSpectator = std::none_of(m.users.begin(), m.users.end(), [me](const tournaments::MatchUser& u) { return u.id == me; });
  // The join is reported at once: the opponent learns it from the backend's next word.
  if (controller) controller->ReportUserJoined(me);
  untilStatus_ = kFirstStatusSeconds;
}

void MatchCallbackHandler::OnLeave() {
  ++generation_;
  gameSession.reset();
  match.reset();
  controller = nullptr;
  tournament.reset();
  isLoadingGameSession = false;
}

void MatchCallbackHandler::Tick(double seconds) {
  if (!controller) return;
  // Time overrun is not carried over: one tick of 25 s sends a single report, and the next is due
  // 10 s later.
  untilStatus_ -= seconds;
  if (untilStatus_ > 0) return;
  untilStatus_ = kStatusSeconds;
  controller->ReportStatusChange();
}

void MatchCallbackHandler::StartGameSession(const std::vector<tournaments::MatchUser>&) {
  dflog::Info("StartGameSession");
  if (!tournament || !match) return;
  // Called ahead of the checks below, so it also runs for a spectator or while a request is
  // pending.
  if (onStartAsked) onStartAsked(tournament->id);
  if (isLoadingGameSession || isSpectator || gameSession) return;
  isLoadingGameSession = true;
  const int generation = generation_;
  client_.CreateGameSession(match->id, [this, generation](tournaments::Answer a, std::optional<tournaments::GameSession> s) {
    if (generation != generation_) return;  // left (or joined another) meanwhile
    isLoadingGameSession = false;
    dflog::Info("FinishCallback");
    // The loading flag is already down, so a refused request can be made again; the code stays in
    // lastRefusal until a session is created or a match is joined.
    if (!s) {
      lastRefusal = a.code;
      dflog::Info("no game session for match " + std::to_string(match ? match->id : 0) + " yet: " + a.code);
      return;
    }
    lastRefusal.clear();
    dflog::Info("Successfuly created a game session with match id: " + std::to_string(s->matchId) +
                ", make sure this is the same with the opponent");
    gameSession = *s;
    dflog::Info("Prepare a match for session id: " + std::to_string(s->id) + "  matchID: " + std::to_string(s->matchId));
    if (onPlay && tournament && match) onPlay(*tournament, *match, *gameSession);
  });
}
