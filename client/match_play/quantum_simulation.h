#pragma once
// The component of the match scene that runs the match: it starts the
// deterministic simulation for the recent match with the players' data, steps
// it on the main loop at its own rate from the local players' inputs and
// commands, hands every event and view update to the scene's views
// (QuantumEvents), opens and closes the match's widgets as the phases pass,
// and ends the match with the result page. Every step's inputs are kept as an
// input log, which can be written to a file and replayed by discfootball-sim.
//
// Local play is complete here: against the bot (slot 1 played by the
// simulation's bot) or pass and play (both slots played on this screen). An
// online start is a seam (StartOnline) for the room client to fill.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/api/wire_enums.h"
#include "client/match/local_match.h"
#include "client/match_play/win_loss_data.h"
#include "client/services/client_context.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "simulation/replay/match_runner.h"
#include "simulation/state/runtime_player.h"

class QuantumInput;

enum class TestMode { LocalPlay = 0, Multiplayer = 1, Observer = 2 };

class QuantumSimulation : public engine::Component {
 public:
  TestMode Mode = TestMode::LocalPlay;
  RuntimeConfig Config;
  float _submitDelay = 1.5f;
  // The match's state goes to the game server this often (seconds) while it is played online.
  float _updateMatchStateInterval = 3;
  bool _isUpdateMatchState = true;  // false for the rest of the match after any failed request
  MatchState CurrentMatchState = MatchState::None;
  bool formationSceneOn = false;
  bool matchIsStarted = false;

  // A fixed seed for the next local match (tests, recordings); a fresh one otherwise.
  struct State {
    std::optional<int32_t> NextSeed;
    std::string RecordPath;
    std::optional<TestMode> NextMode;
    std::optional<replay::InputLog> NextReplay;
    bool NextSettledResult = false;
  };
  static inline std::optional<int32_t>& NextSeed = ClientContext::Part<State>().NextSeed;
  // Where the input log of each match is written when it ends (--record); empty: nowhere.
  static inline std::string& RecordPath = ClientContext::Part<State>().RecordPath;
  // The online start, given by the room client; without one an online match is cancelled.
  static inline std::function<bool(QuantumSimulation&)> StartOnline;
  // The mode of the next match scene (the session sets it before loading a room's match).
  static inline std::optional<TestMode>& NextMode = ClientContext::Part<State>().NextMode;
  // A log the next match scene plays back (a tournament game's replay): nobody on this
  // phone plays, its steps go at the match's own rate, and its end shows how it ended.
  static inline std::optional<replay::InputLog>& NextReplay = ClientContext::Part<State>().NextReplay;
  // The next match scene plays nothing: it shows the stored last match as the server settled it
  // (a match left unfinished when the game closed, over by the time it opened again).
  static inline bool& NextSettledResult = ClientContext::Part<State>().NextSettledResult;
  // What a server match's end tells the room (the result is being sent); given with StartOnline.
  static inline std::function<void()> OnServerResultSending;

  // Set by the match test harness: the players' data sent as they are (no recent match,
  // no menus), and its plainer result.
  std::optional<std::array<RuntimePlayer, 2>> harnessPlayers;
  // The rules a scene fixes for its match (the tutorial's), set before the match starts;
  // without them the menus' choices hold.
  struct FixedRules {
    GameplayConfig gameplay;
    std::array<int, 2> formations{0, 1};
    int32_t seed = 0;
  };
  std::optional<FixedRules> fixedRules;

  // Raised once per finished match with the result page's data.
  static engine::Event<const WinLossPageData&>& OnMatchCompletedEvent();

  // The runner of the scene, while there is one.
  static QuantumSimulation* Default();

  bool IsRunning() const { return running_; }
  bool HasGame() const { return runner_ != nullptr; }
  Frame* Verified();
  // Locally there is no prediction: the predicted frame is the verified one.
  Frame* Predicted() { return Verified(); }
  const Match* CurrentMatch();
  int32_t UpdateRate() const { return runner_ ? log_.UpdateRate : 60; }
  const RuntimeConfig& RunningConfig() const { return Config; }
  LocalOpponent Opponent() const { return opponent_; }
  // The stadium the match is played in (an index into the stadium choices).
  int Stadium() const { return stadium_; }

  // A local match's stand-in for the room: its clock (the app's unscaled time in
  // milliseconds, a wrapping 32-bit count, as the room's server time is) and its
  // properties, such as the start time of a timed match.
  int32_t RoomTimestamp() const;
  std::optional<double> RoomProperty(const std::string& key) const;
  void SetRoomProperty(const std::string& key, double value) { roomProperties_[key] = value; }

  // Slots played on this phone (both in local play) and those a person plays.
  bool IsLocalPlayer(int32_t slot) const;
  bool IsHumanPlayer(int32_t slot) const;
  std::vector<int32_t> LocalHumanPlayers() const;

  // Queues a command of `slot` for the next step it can go in (one per step and slot).
  void SendCommand(int32_t slot, sim::DeterministicCommand& command);
  // A command for the player whose turn it is, when a person on this phone plays that side.
  bool SendCommandForTurnPlayer(sim::DeterministicCommand& command);

  static void ApplyFormation(int selected);
  void ApplyFormation(const std::array<int, 2>& selected);

  // The inputs of every step so far (with their checksums).
  const replay::InputLog& Log() const { return log_; }
  uint64_t Checksum() const { return runner_ ? runner_->Checksum() : 0; }
  int32_t StepsDone() const { return runner_ ? runner_->StepsDone() : 0; }

  // Steps the simulation by hand (tests and the bench); Update does this by time.
  void StepOnce();

  // Online: the room's confirmed steps drive the simulation; this phone plays
  // `localSlot` (-1: it watches). Time does not step an online match.
  bool StartOnlineRunner(const replay::InputLog& header, int32_t localSlot);
  bool IsOnline() const { return online_; }
  // The scene plays a log back (no inputs, nothing reported or recorded).
  bool IsReplay() const { return replaying_; }
  int32_t OnlineSlot() const { return onlineSlot_; }
  // The local side's aim now and its next queued command, for the step to send.
  replay::SlotStep TakeLocalInput(int32_t slot);
  // One confirmed step; false (logged) when the simulation refuses it.
  bool ApplyStep(const replay::LoggedStep& step);
  // The server says this phone's simulation went wrong at `step` (this side's checksum of it
  // `mine`, the other side's `theirs`): the room's steps applied so far, replayed afresh,
  // take its place. False (logged) when the replay gives neither checksum: the match cannot
  // be followed here.
  bool ResyncFromLog(int32_t step, uint64_t mine, uint64_t theirs);

  // Reports the state of an online match to the game server (with the turn, goals and times).
  void UpdateState(MatchState state);
  // The state a phase reports (None: the phase reports nothing).
  static MatchState ReportedState(MatchPhase phase);
  // Tells the game server that this match is void (a cancelled match), with the reason.
  void SendInvalidMatch(const std::string& message);
  int StateReportsSent() const { return stateReports_; }

  void Shutdown();
  void OnGameOver();
  void OnMatchIsCanceled(const std::string& reason);
  void OnMatchIsStarted();
  void OnMatchIsFinished();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

 private:
  // The kick-off caption goes where nothing kicks off (a settled result, a called-off match).
  void HideKickOffCaption();
  void StartLocalGame();
  void StartReplay(replay::InputLog log);
  void StepReplay();
  bool StartRunner(const replay::InputLog& header);
  void OnSimulationEvent(const sim::EventBase& e);
  void OnPhaseEnter(const Match& m);
  void OnMatchEnd(const Match& m);
  void ShowHarnessResult(const Match& m);
  void SubmitServerResult(const Match& m, WinLossPageData page);
  void SendResult();
  void ReportStatePeriodically();
  void OnWaitingPlayerData(int32_t countdown);
  // The result the server settled for this match, on the result page (or as void).
  void ShowSettledResult(const std::string& matchId, const std::string& tableId);
  void FormationPhase(const Match& m);
  void SaveRecord();
  void GoToMenu();
  // This step's aim and queued command of one slot (the aim only for a person's slot).
  replay::SlotStep DrainSlot(int32_t slot);
  replay::LoggedStep NextStep();

  std::unique_ptr<replay::MatchRunner> runner_;
  replay::InputLog log_;
  std::array<std::deque<std::vector<uint8_t>>, 2> commands_;
  LocalOpponent opponent_ = LocalOpponent::Bot;
  int stadium_ = 0;
  std::map<std::string, double> roomProperties_;
  bool running_ = false;
  bool ended_ = false;
  bool recordSaved_ = false;
  double pending_ = 0;  // seconds of game time not yet simulated
  bool online_ = false;
  int32_t onlineSlot_ = -1;
  bool replaying_ = false;
  std::vector<replay::LoggedStep> replaySteps_;  // the played-back log's steps
  size_t replayAt_ = 0;                          // the next of them
  // A server result waits _submitDelay seconds of game time before it is sent.
  double submitIn_ = -1;
  std::optional<std::pair<WinLossPageData, MatchEndData>> submission_;
  QuantumInput* input_ = nullptr;
  float currentUpdateStateTime_ = 0;
  int stateReports_ = 0;
  engine::ListenerId requestFailed_ = 0;
  int64_t lastFocusMs_ = -1;
};
