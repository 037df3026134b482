#pragma once
// The client's session with the room service: it turns the game state
// MATCHMAKING into a room search, follows who is in the room and the room's
// shared properties, has the match created once both players are in, waits
// until both are ready and moves everyone into the match; it cancels a match
// that has not started, and reconnects and rejoins after a lost connection.
//
// The session works on a world (the game states, the match in hand, the game
// server, the screens) given to it, so two sessions can meet in one test.
// Time passes only through Tick (frame time), so every limit is testable
// without waiting.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/match/match_records.h"
#include "client/services/game_state.h"
#include "platform/rooms/room_client.h"

class SessionWorld {
 public:
  virtual ~SessionWorld() = default;
  // The game-state hub: setting a state runs its handlers (the session's among them).
  virtual GAME_STATE State() const = 0;
  virtual GAME_STATE PreviousState() const = 0;
  virtual void SetState(GAME_STATE state) = 0;

  virtual RecetMatch& Match() = 0;
  virtual void SetPlayMatch() = 0;  // stores the match in hand as the last match
  virtual void ClearLastMatch() = 0;
  virtual bool IsMatchActive() = 0;  // a last match is stored (and loaded into Match())
  virtual bool Rematch() const { return false; }

  virtual std::string LocalPlayerId() const = 0;
  virtual rooms::ConnectSettings ConnectSettings() const = 0;
  virtual bool ObserverActive() const { return false; }
  virtual std::string ObserverHost() const { return {}; }
  virtual bool Offline() const { return false; }
  // Rated games against each opponent in the last page of game history loaded.
  virtual std::map<std::string, int> OpponentCounts() const { return {}; }

  // The game server.
  using Failed = std::function<void(const std::string&)>;
  virtual void CreateNewMatch(const std::string& p1, const std::string& p2, const std::string& secret,
                              const std::string& roomName, bool rematch, MatchType type, const std::string& gameId,
                              std::function<void(const APIResponse::CreateMatchResponse&)> done, Failed failed) = 0;
  virtual void CallObserver(const std::string& url, const std::string& body, Failed failed) = 0;
  // Whether the game server answers (the wallet is asked).
  virtual void CheckWallet(std::function<void(bool answered)> done) = 0;

  // Screens.
  virtual void Inform(const std::string& title, const std::string& text, std::function<void()> onOk,
                      const std::string& tag = {}) = 0;
  virtual std::string OpenInformationTag() const { return {}; }
  virtual void Toast(const std::string& key) = 0;
  virtual void ShowLoading(const std::string& key, const std::string& tag) = 0;
  virtual void HideLoading(const std::string& tag) = 0;
  virtual void RemoveAllWidgets() {}
  virtual void ShowNoInternet(bool show) = 0;
  virtual void MainMenuEvent(const std::string& event) = 0;
  virtual void ReloadFirstScene() = 0;
  virtual void LoadScene(const std::string& name) = 0;
  // The formation widget with its apply button and timer, and the timer's text.
  virtual void ShowFormation(bool show) = 0;
  virtual void FormationTimerText(const std::string& text) = 0;
  // The remote error log (values are already free of secrets).
  virtual void RemoteLog(const std::string& name, const std::string& value) = 0;
  // The match scene is about to load for this room.
  virtual void EnterMatch(bool spectating) { (void)spectating; }
  // The stored last match cannot be played on: its result page, as the server settled it.
  virtual void ShowSettledResult() {}
};

class NetworkSession : public rooms::RoomCallbacks {
 public:
  static constexpr double kReconnectLimitSeconds = 20;
  static constexpr double kFormationCountDown = 15;

  NetworkSession(SessionWorld& world, rooms::RoomClient& client);
  ~NetworkSession() override;
  NetworkSession(const NetworkSession&) = delete;
  NetworkSession& operator=(const NetworkSession&) = delete;

  // Fields the screens read.
  int totalPlayer = 2;
  bool isLeaving = false;
  bool isQuickMatch = false;
  bool _callingObserver = false;
  bool isReconnecting = false;
  bool inRoom = false;
  bool started = false;
  bool isRejoin = false;
  std::string lobby = "lobby";
  // The live match chosen to watch: joined by name once the search state comes.
  std::string selectedRoom;

  rooms::RoomClient& Client() { return client_; }

  // Starts the connection; false when it could not even be started.
  bool Connect();
  // Every state the hub enters reaches the session here.
  void OnStateEntered(GAME_STATE state);
  // Once per frame with the frame's game time.
  void Tick(double deltaSeconds);

  bool CancelMatch();
  // The live list: the lobby `lobby` is joined (connecting first when needed) and its rooms are kept by the client.
  void OpenLiveList();
  // Watches the live match in `roomName` with the tag "watcher" (or "spectator" for a commentator).
  void Watch(const std::string& roomName, MatchType type, const std::string& tag);
  bool Watching() const;
  // The players' lobby page: its shared room is joined (connecting first when needed), and
  // left again. The session takes that room for no match: none of its match rules run there.
  void OpenPlayerLobby();
  void ClosePlayerLobby();
  bool InPlayerLobby() const;
  // The players' lobby's room turned the player away (it was full) at the last ask.
  bool PlayerLobbyRefused() const { return playerLobbyRefused_; }
  // Back in the menu after watching: the room is left and the next room is played in.
  void StopWatching();
  void LeaveRoom();
  void OnGameFault();
  void HandleInternetStatusChanged(bool isConnected);
  void HandleRetryReconnect();
  bool Reconnect();
  // The formation widget applied the local choice before any room: the search starts.
  void OnFormationApplied();
  // The match has ended and its result is on its way: the room hears it, and is left.
  void MatchOver();
  // True while the session itself raises the reachability event.
  bool RaisingStatus() const { return raising_; }

  double StartTime();
  double TimeRemaining(double countDown, double startTime) const;
  bool IsMaster() const;
  bool IsPlayer(const rooms::Player& player) const;
  // Members that count as ready for this room's match.
  int ReadyPlayers() const;
  // The guarded properties as accepted from the master or the observer.
  const rooms::Properties& Trusted() const { return trusted_; }
  bool GoToGameRunning() const { return goToGame_; }
  bool ReconnectRunning() const { return reconnect_.active; }

  // Room callbacks.
  void OnConnectedToMaster() override;
  void OnDisconnected(rooms::DisconnectCause cause) override;
  void OnJoinedLobby() override;
  void OnCreatedRoom() override;
  void OnCreateRoomFailed(int16_t code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(int16_t code, const std::string& message) override;
  void OnJoinRandomFailed(int16_t code, const std::string& message) override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const rooms::Player& player) override;
  void OnRoomPropertiesUpdateFrom(int32_t sender, const rooms::Properties& changed) override;
  void OnMasterClientSwitched(const rooms::Player& player) override;
  void OnSteps(int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) override;
  void OnRequestRefused(rooms::proto::Operation operation, int16_t code, const std::string& message) override;

  // The room's confirmed steps in order from the first, kept from the moment the
  // room is entered (the match scene may still be loading when they begin).
  const std::vector<rooms::proto::ConfirmedStep>& ConfirmedSteps() const { return steps_; }

 private:
  void Search();
  void OnInRoom();
  void ReEnter();
  void PrepareForAMatch();
  void CreateObserver();
  MatchRequest CreateMatchData() const;
  void SetMatchData(MatchRequest request);
  void SetMatchDetails(const std::string& json);
  void ReplaceGameData(const std::string& json);
  void RejoinMatch();
  void SetRejoinOrWatcher(const std::string& label, bool rejoin);
  void StartGoToGame();
  void GoToGameCheck();
  void StartFormationTimer();
  void FormationTimerCheck();
  void StopRoutines();
  void Rejoin();
  // At the first main menu of a run: a match left unfinished when the game closed is
  // gone back to, or its settled result shown.
  void ResumeStoredMatch();
  bool Obeys(int32_t sender, const rooms::Properties& changed) const;
  bool IsObserver(int32_t actor) const;
  bool LateToARandomRoom() const;
  void TrustRoomSnapshot();
  std::optional<std::string> TrustedText(std::string_view key) const;
  void UpdateCurrentLocalState(GAME_STATE state);
  std::string ReadyToken() const;

  SessionWorld& world_;
  rooms::RoomClient& client_;
  void RaiseInternetStatus(bool on);
  void ForgetRoom();

  bool pendingSearch_ = false;
  bool playerLobby_ = false;         // the players' lobby page wants its room
  bool joiningPlayerLobby_ = false;  // asked for that room, no answer yet
  bool playerLobbyRefused_ = false;
  void JoinPlayerLobby();
  // The room in hand is the players' lobby (wanted or not): no match is played there.
  bool PlayerLobbyRoom() const;
  bool wantLobby_ = false;
  bool lobbyPending_ = false;  // asked for the live list's lobby, not in it yet
  bool toMaster_ = false;      // the reconnection in hand goes to the master server, not a room
  bool pendingWatch_ = false;
  void JoinWatchedRoom();
  void JoinLobby();
  // The live list's lobby cannot be joined: its light goes red and the player is told.
  void OnCannotJoinLobby();
  void KeepMatch();
  // The room's lobby listing: `current` (without the random searches' keys unless `searchKeys`)
  // and the keys the live list reads.
  static std::vector<std::string> LobbyListing(const std::vector<std::string>& current, bool searchKeys);
  void WriteEndTime();
  void OnWatchFailed(int16_t code, const std::string& message);
  // The room in hand came from a random search: once its two players are in, no
  // other searcher may take a place in it, and a searcher who got in late leaves.
  bool randomSearch_ = false;
  // A league search (its room is announced when this player opens it), and an announced room being joined.
  bool leagueSearch_ = false;
  bool answering_ = false;
  bool searchAgain_ = false;
  bool raising_ = false;
  bool goToGame_ = false;
  bool formationTimer_ = false;
  bool wroteReady_ = false;
  bool enteredMatch_ = false;
  bool resumeChecked_ = false, resumingStored_ = false;
  rooms::Properties trusted_;
  std::vector<rooms::proto::ConfirmedStep> steps_;
  std::string stepsRoom_;
  struct Reconnecting {
    bool active = false;
    bool waitingRoomOrLobby = false;
    double elapsed = 0;
  } reconnect_;
};

// The opponents a random league search keeps out: met `maxChallenge` times or more
// (no limit when the offer sets none).
std::vector<std::string> BlockedOpponents(const std::map<std::string, int>& counts, int maxChallenge);

