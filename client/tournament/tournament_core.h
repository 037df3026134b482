#pragma once
// The tournament subsystem's one long-lived part: it owns the tournament backend
// client, logs the player in there with the game server's session token (never
// logged), keeps the match deadline guard of a tournament match under way (armed at
// the match's start: at the next-game deadline less two minutes the room service ends
// the game as a time-out on both phones; the phone only notes it),
// and brings the player back to the tournament's hub when the match is over, also
// after a restart ("CURRENT_ID" holds the tournament until its hub has opened).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/match/tournament_backend.h"
#include "client/tournament/match_callback_handler.h"
#include "client/tournament/match_hub.h"
#include "client/services/singleton.h"
#include "platform/tournaments/tournament_client.h"

class TournamentCore : public Singleton<TournamentCore>, public TournamentBackend {
 public:
  static constexpr std::string_view kObjectName = "TournamentCore";
  static constexpr std::string_view kCurrentIdKey = "CURRENT_ID";

  tournaments::TournamentClient& Client();
  // Tests hand in a client of their own (the scriptable fake); empty: the HTTP one.
  static void SetClientFactory(std::function<std::unique_ptr<tournaments::TournamentClient>()> factory);

  // Initialises and logs in when needed, then `done(true)`; `done(false)` when either failed.
  void EnsureLoggedIn(std::function<void(bool)> done);

  // TournamentBackend (what the match client asks).
  bool IsLoggedIn() const override;
  std::shared_ptr<engine::AsyncOperation> LoadTournamentList() override;
  std::shared_ptr<engine::AsyncOperation> LogOut() override;
  bool PlayingMatch() const override { return inMatch_; }

  // The match hub and the handler the player joins his match with; they outlive the scene.
  TournamentMatchHub& Hub();
  MatchCallbackHandler& Handler();
  // Joins the player's active match of `t` at its hub: the online match starts (through
  // the handler's onPlay) once the backend opened the session of its next game.
  void JoinActiveMatch(const tournaments::Tournament& t);

  // The start of a tournament match: the hub to come back to, the deadline armed.
  void MatchStarted(std::int64_t tournamentId, std::int64_t deadlineUnix);
  bool DeadlineArmed() const { return deadline_.has_value(); }
  // A replay of the tournament's game is played: its end leads back to the tournament's hub.
  void ReplayStarted(std::int64_t tournamentId);
  // The tournament whose hub opens next (the match just played, or before a restart).
  std::optional<std::int64_t> PendingHub() const;
  void HubOpened();
  // The tournament scene is open again: the match that led there is over.
  void BackInTournamentScene() { inMatch_ = false; }
  // The list page to open when the scene loads (a zone card was picked).
  std::string pendingZone;
  bool openListOnLoad = false;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGameOver();
  void OnMatchIssue();
  void EndMatchNow(const char* why);

  std::unique_ptr<tournaments::TournamentClient> client_;
  std::unique_ptr<TournamentMatchHub> hub_;
  std::unique_ptr<MatchCallbackHandler> handler_;
  bool loggingIn_ = false;
  std::vector<std::function<void(bool)>> waiting_;
  std::optional<std::int64_t> deadline_;
  bool inMatch_ = false;   // from the match's start until the tournament scene is back
  bool watching_ = false;  // the match's end states are registered
};
