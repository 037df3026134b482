/*
 * Carries a match from scene start to its result: it builds the configuration, steps the runner,
 * reacts to its events and submits or shows the outcome. A local match is stepped by the clock in
 * Update, a replay feeds logged steps on the same clock, and an online match moves when ApplyStep
 * is handed a step. Commands wait in a queue per slot and leave it one per step. Stepping needs
 * running_, while runner_ outlives the match's end so that the last frame can still be read;
 * OnDestroy releases it.
 */
#include "client/match_play/quantum_simulation.h"

#include <algorithm>
#include <random>
#include <utility>

#include "client/api/api_manager.h"
#include "client/diagnostics/errlog_data.h"
#include "client/match/game_manager.h"
#include "client/match/tournament_backend.h"
#include "client/match_play/formation_widget_mode.h"
#include "client/match_play/game_result_controller.h"
#include "client/match_play/match_texts.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_input.h"
#include "client/match_play/selected_disk_event.h"
#include "client/match_play/win_loss_offline_widget.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/confirm_exit_widget.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "client/widgets/waiting_widget.h"
#include "client/services/known_words.h"
#include "client/services/localized_text.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/match_model.h"
#include "client/services/text_format.h"

namespace {

// A slow frame catches up at most this many steps; the rest of the time is dropped.
constexpr int kMaxStepsPerFrame = 8;
// Set by the newest Awake and cleared in OnDestroy only by the instance it points to, so a late
// teardown of an older scene does not drop a newer match.
QuantumSimulation* gDefault = nullptr;

UI_Manager* Ui() { return UI_Manager::Instance(); }

std::string WinLossMessage(bool winner) { return ::WinLossMessage(winner, false); }

// Name-value records of the error-log service, when its logger is there.
void ErrorLogRecord(const std::string& name, const std::string& value) {
  if (errlogdata* log = errlogdata::errlogdataStatic.Get()) log->logNameValuePair(name, value);
}

// The result page's controller of the scene (on the page's object), made when the layout has none.
GameResultController* ResultController(engine::GameObject& fallback) {
  // The loop returns at its first element: one controller is enough, and an empty result falls
  // through to making one.
  for (GameResultController* c : fallback.GetRuntime().FindObjectsOfType<GameResultController>()) return c;
  return fallback.AddComponent<GameResultController>();
}
// Two people on one phone: "you" would be neither of them, so the line names the player.
std::string SharedScreenMessage(const PlayerWinLossData& line) {
  std::string text = Localize(line.IsWinner ? "Match.Result.PlayerWins" : "Match.Result.PlayerLoses");
  if (const size_t at = text.find("#1"); at != std::string::npos) text.replace(at, 2, line.UserName);
  return text;
}
// A side the match names no one for.
std::string PlayerNumbered(size_t slot) { return Localize(slot == 0 ? "Ui.Player1" : "Ui.Player2"); }

}  // namespace

// The event belongs to the process and not to one match object, so it outlives the match that
// raises it.
engine::Event<const WinLossPageData&>& QuantumSimulation::OnMatchCompletedEvent() {
  static engine::Event<const WinLossPageData&> event;
  return event;
}

QuantumSimulation* QuantumSimulation::Default() { return gDefault; }

Frame* QuantumSimulation::Verified() { return runner_ ? &runner_->Current() : nullptr; }

const Match* QuantumSimulation::CurrentMatch() { return runner_ ? &runner_->CurrentMatch() : nullptr; }

// Online, the one local slot is onlineSlot_, and a negative value there means nobody plays here.
// In local play both slots are local, the bot's included. A replay runs in Observer mode, so
// neither slot is.
bool QuantumSimulation::IsLocalPlayer(int32_t slot) const {
  if (runner_ == nullptr) return false;
  if (online_) return slot >= 0 && slot == onlineSlot_;
  return Mode == TestMode::LocalPlay && (slot == 0 || slot == 1);
}

// Narrows IsLocalPlayer to sides a person plays on this phone. Against the bot that is slot 0
// alone; in pass and play it is both. Input, formations and the result texts all depend on this
// answer.
bool QuantumSimulation::IsHumanPlayer(int32_t slot) const {
  if (!IsLocalPlayer(slot)) return false;
  if (online_) return true;
  return slot == 0 || opponent_ == LocalOpponent::SecondPlayer;
}

std::vector<int32_t> QuantumSimulation::LocalHumanPlayers() const {
  std::vector<int32_t> out;
  for (int32_t slot = 0; slot < 2; ++slot)
    if (IsHumanPlayer(slot)) out.push_back(slot);
  return out;
}

// Encodes the command and queues it; nothing is applied yet. DrainSlot takes one command per step,
// so three commands sent together for a slot leave over three steps. Without a running match, or
// with a slot other than 0 or 1, the command is dropped.
void QuantumSimulation::SendCommand(int32_t slot, sim::DeterministicCommand& command) {
  if (!running_ || slot < 0 || slot > 1) return;
  commands_[static_cast<size_t>(slot)].push_back(replay::EncodeCommand(command));
}

// Returns false when no player is on turn or when the turn belongs to the bot or to a remote
// player. True means the command was passed to SendCommand, which still drops it if the match is
// not running.
bool QuantumSimulation::SendCommandForTurnPlayer(sim::DeterministicCommand& command) {
  const Match* m = CurrentMatch();
  if (!m || !m->TurnData.Player.IsValid()) return false;
  const int32_t slot = m->TurnData.Player.Slot();
  if (!IsHumanPlayer(slot)) return false;
  SendCommand(slot, command);
  return true;
}

// Gives the same formation to each person playing on this phone. It can be called without an
// instance at hand, and does nothing when no match scene exists.
void QuantumSimulation::ApplyFormation(int selected) {
  QuantumSimulation* game = Default();
  if (!game) return;
  for (int32_t slot : game->LocalHumanPlayers()) {
    CommandSelectFormation command;
    command.FormationSelection = selected;
    game->SendCommand(slot, command);
  }
}

// The array is indexed by slot, so in pass and play each side gets its own choice. Online, a phone
// playing slot 1 sends selected[1] alone.
void QuantumSimulation::ApplyFormation(const std::array<int, 2>& selected) {
  for (int32_t slot : LocalHumanPlayers()) {
    CommandSelectFormation command;
    command.FormationSelection = selected[static_cast<size_t>(slot)];
    dflog::Info("formation " + std::to_string(command.FormationSelection) + " for player " + std::to_string(slot));
    SendCommand(slot, command);
  }
}

void QuantumSimulation::Awake() {
  gDefault = this;
  input_ = GetComponent<QuantumInput>();
  // After a failed API request the periodic state reports stop, while the match itself goes on.
  // The listener captures this, so its handle is kept for OnDestroy to remove it.
  if (APIManager* api = APIManager::Instance())
    requestFailed_ = api->aPIHandler.OnRequestFailed.AddListener([this](const std::string&) { _isUpdateMatchState = false; });
}

// Maps the simulation's phase to the coarser state the server is told. Phases without a
// counterpart give None, which ReportStatePeriodically takes as nothing to send.
MatchState QuantumSimulation::ReportedState(MatchPhase phase) {
  switch (phase) {
    case MatchPhase::MatchStart:
      return MatchState::KickOff;
    case MatchPhase::TurnStart:
      return MatchState::ChangeTurn;
    case MatchPhase::DiscSelect:
    case MatchPhase::DiscPrime:
    case MatchPhase::DiscLaunch:
      return MatchState::Playing;
    case MatchPhase::EndOfRoundFormationSelect:
      return MatchState::SetFormation;
    default:
      return MatchState::None;
  }
}

void QuantumSimulation::ReportStatePeriodically() {
  if (!_isUpdateMatchState || !online_) return;
  currentUpdateStateTime_ += engine::Time::DeltaTime();
  if (currentUpdateStateTime_ <= _updateMatchStateInterval) return;
  // Reset before the phase is looked at, so a phase with nothing to report also waits a whole
  // interval. The overshoot is not carried over, which makes the interval a minimum.
  currentUpdateStateTime_ = 0;
  if (const Match* m = CurrentMatch())
    if (const MatchState state = ReportedState(m->Phase); state != MatchState::None) UpdateState(state);
}

void QuantumSimulation::UpdateState(MatchState state) {
  // Stored before the checks, so the local state changes even when no report goes out. The report
  // itself needs an online player's slot, a server connection and a match type other than pass and
  // play.
  CurrentMatchState = state;
  GameManager* gm = GameManager::Instance();
  if (!online_ || onlineSlot_ < 0 || !GameManager::ConnectedServer() || gm->recentMatch.gameData.matchType == MatchType::passandplay)
    return;
  const Frame* f = Verified();
  const Match* m = CurrentMatch();
  APIManager* api = APIManager::Instance();
  if (!f || !m || !api) return;
  // Both players' data must be in the match (actors 1 and 2).
  for (int32_t slot = 0; slot < 2; ++slot)
    if (!GetPlayerData(*f, slot)) return;
  // TurnDuration is counted in simulation steps, so dividing by the update rate gives seconds: at
  // 60 steps a second, 900 steps are 15 seconds.
  const float rate = static_cast<float>(UpdateRate());
  const float p1 = static_cast<float>(m->Players[0].TurnDuration) / rate;
  const float p2 = static_cast<float>(m->Players[1].TurnDuration) / rate;
  ++stateReports_;
  api->UpdateMatchState<JSONNode>(state, m->TurnData.Number, m->Players[0].Score, m->Players[1].Score, p1, p2, p1 + p2,
                                  [](const JSONNode& answer) { dflog::Info("match state reported: " + answer.ToString()); });
}

// The first positive countdown opens the waiting widget and later ones change its text in place,
// so it is not reopened at each count. Zero or less closes it.
void QuantumSimulation::OnWaitingPlayerData(int32_t countdown) {
  UI_Manager* ui = Ui();
  if (!ui) return;
  if (countdown <= 0) {
    ui->RemoveWidget(Widget_ID::WaitingWidget, {});
    return;
  }
  const std::string text = Localize("IG.WaitingOpponent") + " \n" + std::to_string(countdown);
  if (ui->OpenWidgets.count(Widget_ID::WaitingWidget) == 0) {
    ui->AddWidget(Widget_ID::WaitingWidget, WaitingWidget::RefData{text, WaitingWidget::LoadingType::WaitingOpponent});
  } else if (auto* waiting = ui->GetWidget<WaitingWidget>()) {
    waiting->ChangeLoadingMessage(text);
  }
}

void QuantumSimulation::OnApplicationFocus(bool focused) {
  // Unscaled time goes on while the game's time scale is changed, so the absence is measured in
  // real milliseconds.
  const auto now = static_cast<int64_t>(GetRuntime().Time().unscaledTime * 1000);
  if (!focused) {
    lastFocusMs_ = now;
    ErrorLogRecord("LeaveApp", "time: " + std::to_string(now / 1000) + "s");
    return;
  }
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
  // A negative stamp gives no start to measure from, so no duration is logged. Leaving at 12000 ms
  // and returning at 17500 ms logs 5s, because the division drops the remainder.
  if (GameManager::Instance()->recentMatch.gameData.matchType == MatchType::passandplay || lastFocusMs_ < 0) return;
  ErrorLogRecord("BackToApp", "duration: " + std::to_string((now - lastFocusMs_) / 1000) + "s");
}

// Registers the state handlers and the exit widget's hooks first, because StartRunner moves to
// STARTMATCH before it returns. Then it takes one of four ways: a settled result page, a replay, a
// local match or an online one. The NextMode, NextReplay and NextSettledResult requests are
// cleared as they are taken, so the next match scene does not repeat them.
void QuantumSimulation::Start() {
  GameManager* gm = GameManager::Instance();
  dflog::Info("match scene: mode " + std::to_string(static_cast<int>(Mode)) + " match " + gm->recentMatch.matchId);
  gm->activeScene = GameManager::ActiveScene::InGameScene;
  GameStates::RegisterStates(GAME_STATE::STARTMATCH, CurrentState(this, &QuantumSimulation::OnMatchIsStarted));
  GameStates::RegisterStates(GAME_STATE::CANCELMATCH, CurrentState([this] { OnMatchIsCanceled("Player Connection"); }));
  GameStates::RegisterStates(GAME_STATE::MATCHFINISH, CurrentState(this, &QuantumSimulation::OnMatchIsFinished));
  for (GAME_STATE s : {GAME_STATE::GAMEOVER, GAME_STATE::MAIN_MENU})
    GameStates::RegisterStates(s, CurrentState([this] {
                                 OnGameOver();
                                 GoToMenu();
                               }));
  GameStates::RegisterStates(GAME_STATE::TAVRINLOGIN, CurrentState([] { GameManager::Instance()->Logout(); }));

  ConfirmExitWidget::Session& exit = ConfirmExitWidget::session();
  // The hooks ask Default() at the time of the call instead of holding this object, and a missing
  // match counts as not running.
  exit.simulationRunning = [] { return Default() && Default()->IsRunning(); };
  exit.forfeitFirstLocalPlayer = [] {
    QuantumSimulation* game = Default();
    if (!game) return;
    // The list is in slot order, so with two people on one phone slot 0 forfeits, whoever is on
    // turn.
    const std::vector<int32_t> locals = game->LocalHumanPlayers();
    if (locals.empty()) return;
    CommandForfeit forfeit;
    game->SendCommand(locals.front(), forfeit);
  };

  // This request wins over a replay or a mode, and the return leaves runner_ empty, so Update has
  // no match to step.
  if (std::exchange(NextSettledResult, false)) {
    NextMode.reset();
    // Nothing kicks off here: the scene only carries the result page.
    HideKickOffCaption();
    ShowSettledResult(gm->recentMatch.matchId, gm->recentMatch.gameData.gameID);
    return;
  }
  if (NextReplay) {
    // The log is moved out before NextReplay is reset, since resetting it first would destroy the
    // steps.
    replay::InputLog log = std::move(*NextReplay);
    NextReplay.reset();
    NextMode.reset();
    StartReplay(std::move(log));
    return;
  }
  if (NextMode) {
    Mode = *NextMode;
    NextMode.reset();
  }
  // A pass-and-play match needs no room, so a scene set to Multiplayer falls back to local play
  // for it.
  if (Mode == TestMode::Multiplayer && gm->recentMatch.gameData.matchType == MatchType::passandplay)
    Mode = TestMode::LocalPlay;
  if (Mode == TestMode::LocalPlay) {
    StartLocalGame();
  } else {
    // An unset StartOnline and one that returns false are treated alike: the match is called off.
    if (!StartOnline || !StartOnline(*this)) OnMatchIsCanceled("no connection to the match room");
  }
}

void QuantumSimulation::HideKickOffCaption() {
  if (engine::GameObject* caption = GetRuntime().FindObject("KickOffCaption")) caption->SetActive(false);
}

// Milliseconds cut to their low 32 bits, so the value wraps: 2147483647 is followed by
// -2147483648, after about 24.9 days. Two stamps are therefore compared by their difference and
// not by which is larger.
int32_t QuantumSimulation::RoomTimestamp() const {
  const auto ms = static_cast<int64_t>(GetRuntime().Time().unscaledTime * 1000);
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

std::optional<double> QuantumSimulation::RoomProperty(const std::string& key) const {
  auto it = roomProperties_.find(key);
  if (it == roomProperties_.end()) return std::nullopt;
  return it->second;
}

// Builds the configuration in layers, the later ones winning: the stadium's defaults, the choices
// in LocalMatch, then fixedRules and harnessPlayers when they are set. The match type becomes
// passandplay even against the bot, which keeps local matches out of the state reports and the
// result submission.
void QuantumSimulation::StartLocalGame() {
  GameManager* gm = GameManager::Instance();
  gm->recentMatch.gameData.matchType = MatchType::passandplay;
  opponent_ = LocalMatch::NextOpponent;
  const RuntimeConfig stadium = replay::StadiumRuntimeConfig();
  Config.Map = stadium.Map;
  Config.SimulationConfig = stadium.SimulationConfig;
  Config.Formations = stadium.Formations;
  Config.GameplayConfig.gameID.reset();
  // RegularTime is the one mode taken over as chosen; any other value of NextMode is played as
  // GoalToWin.
  Config.GameplayConfig.Gameplay = static_cast<uint8_t>(
      LocalMatch::NextMode == Gameplay::RegularTime ? Gameplay::RegularTime : Gameplay::GoalToWin);
  stadium_ = LocalMatch::NextStadium;
  Config.GameplayConfig.goalToWin = 3;
  Config.GameplayConfig.MatchTimerDuration = Fixed::FromInt(60);
  Config.GameplayConfig.MatchExtraTimeDuration = Fixed::FromInt(12);
  // A given seed lets a match be repeated with the same random course; without one the seed
  // differs from match to match.
  if (NextSeed) {
    Config.Seed = *NextSeed;
  } else {
    std::random_device random;
    Config.Seed = static_cast<int32_t>(random());
  }
  // Pass and play: both sides are people here. Against the bot the second side's
  // data asks the simulation to play it.
  std::vector<RuntimePlayer> players(2);
  // Player numbers count from 1 while slots and indexes count from 0, so slot 0 is player 1.
  players[0].Player = 1;
  players[1].Player = 2;
  players[1].IsBot = opponent_ == LocalOpponent::Bot;
  // Against the bot the page and the result name the player and the bot; pass and play
  // has two people on one phone, "Player 1" and "Player 2".
  if (players[1].IsBot) {
    const std::string me = PlayerSettings::LocalPlayerID();
    if (!me.empty()) players[0].Nickname = me;
    players[1].Nickname = "Bot";
  }
  // Replaces the whole gameplay configuration, including the goal and timer values set above, and
  // its seed overrides NextSeed as well.
  if (fixedRules) {
    Config.GameplayConfig = fixedRules->gameplay;
    Config.Seed = fixedRules->seed;
  }
  // The list must hold at least two players, because the second one decides here whether the
  // opponent is a bot.
  if (harnessPlayers) {
    players.assign(harnessPlayers->begin(), harnessPlayers->end());
    opponent_ = players[1].IsBot ? LocalOpponent::Bot : LocalOpponent::SecondPlayer;
  }
  // On failure StartRunner has already called the match off and shown why, so nothing more is done
  // here.
  if (!StartRunner(replay::NewInputLog(Config, players))) return;
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
}

// The common start of local, replayed and online matches. The caller sets the mode, slot and
// opponent beforehand, because event handlers reached from here on ask IsHumanPlayer. A header the
// runner refuses cancels the match and returns false.
bool QuantumSimulation::StartRunner(const replay::InputLog& header) {
  std::string error;
  runner_ = replay::MatchRunner::Create(header, error);
  if (!runner_) {
    dflog::Error("the match cannot start: " + error);
    OnMatchIsCanceled("the match could not start");
    return false;
  }
  // Keeps the configuration and players but drops the steps and checksums, so the log holds just
  // what this runner has really played.
  log_ = header;
  log_.Steps.clear();
  log_.Checksums.clear();
  // Set before the events are wired up and GameStarted is raised, since SendCommand drops commands
  // while this is false.
  running_ = true;
  // This object handles an event before it is passed on, so the views find widgets and flags as
  // the handler has left them.
  runner_->Session().Events().Subscribe(-1, [this](const sim::EventBase& e) {
    OnSimulationEvent(e);
    QuantumEvents::Raise(e);
  });
  dflog::Info("game started: local play, seed " + std::to_string(Config.Seed));
  QuantumEvents::RaiseCallback(QuantumEvents::CallbackKind::GameStarted, *this);
  GameStates::SetCurrent_State_TO(GAME_STATE::STARTMATCH);
  return true;
}

// Takes one slot's input for one step. The aim is read afresh each time and goes to the slots
// people play here, so in pass and play both slots carry the same aim. The command is removed from
// the queue, oldest first, and the rest wait for later steps.
replay::SlotStep QuantumSimulation::DrainSlot(int32_t slot) {
  replay::SlotStep s;
  if (IsHumanPlayer(slot) && input_) {
    s.Angle = input_->AngleBits();
    s.Power = input_->PowerBits();
  }
  auto& queue = commands_[static_cast<size_t>(slot)];
  if (!queue.empty()) {
    s.Command = std::move(queue.front());
    queue.pop_front();
  }
  return s;
}

replay::LoggedStep QuantumSimulation::NextStep() {
  replay::LoggedStep step;
  for (int32_t slot = 0; slot < 2; ++slot) step[static_cast<size_t>(slot)] = DrainSlot(slot);
  return step;
}

// Plays one step of a local match from this phone's own queues. A failed step stops the match and
// is not logged, so Steps and Checksums stay the same length.
void QuantumSimulation::StepOnce() {
  if (!running_) return;
  const replay::LoggedStep step = NextStep();
  std::string error;
  // Events raised during the step can reach OnMatchEnd and clear running_, which is why it is
  // tested again once the step is logged.
  if (!runner_->Step(step, error)) {
    dflog::Error("the match cannot go on: " + error);
    running_ = false;
    return;
  }
  log_.Steps.push_back(step);
  log_.Checksums.push_back(runner_->Checksum());
  // A match that ended in this step is written with the step that ended it.
  if (!running_) SaveRecord();
}

// Observer mode leaves no local player, so a replay sends no formations, input or commands of its
// own. The spectating flag selects neutral result texts and keeps a broken-off replay from being
// reported as a void match. The old checksums are dropped, as the replay computes its own.
void QuantumSimulation::StartReplay(replay::InputLog log) {
  Mode = TestMode::Observer;
  replaying_ = true;
  opponent_ = LocalOpponent::SecondPlayer;
  GameManager::Instance()->recentMatch.isSpectating = true;
  replaySteps_ = std::move(log.Steps);
  replayAt_ = 0;
  log.Checksums.clear();
  if (!StartRunner(log)) return;
  dflog::Info("replay: " + std::to_string(replaySteps_.size()) + " steps");
}

// The log's steps as time passes; a log that stops before the match's end cannot show it.
void QuantumSimulation::StepReplay() {
  // Time collects in pending_ and is spent in whole steps: at 60 steps a second, 40 ms plays two
  // steps and leaves about 6.7 ms for the next frame.
  pending_ += engine::Time::DeltaTime();
  const double step = 1.0 / UpdateRate();
  int steps = 0;
  while (pending_ >= step && running_ && !ended_ && replayAt_ < replaySteps_.size() && steps < kMaxStepsPerFrame) {
    pending_ -= step;
    ApplyStep(replaySteps_[replayAt_++]);
    ++steps;
  }
  if (steps == kMaxStepsPerFrame) pending_ = std::min(pending_, step);
  // The last logged step may itself have ended the match, so running_ and ended_ are tested after
  // the loop and only a match still open is called off.
  if (running_ && !ended_ && replayAt_ >= replaySteps_.size()) {
    dflog::Warning("replay: the log ends before the match did");
    OnMatchIsCanceled("the replay ends before the match did");
  }
}

// The slot is stored before the runner starts, so formations and input go to the right side from
// the first event. A negative localSlot makes this phone a spectator. Nothing moves after the
// start until ApplyStep is called.
bool QuantumSimulation::StartOnlineRunner(const replay::InputLog& header, int32_t localSlot) {
  online_ = true;
  onlineSlot_ = localSlot;
  opponent_ = LocalOpponent::SecondPlayer;
  if (!StartRunner(header)) return false;
  dflog::Info("online match: this phone plays slot " + std::to_string(localSlot));
  return true;
}

// Takes the front command out of the queue, so call it once for each step that is really sent;
// dropping the answer loses the command. A slot not played here gives an empty step.
replay::SlotStep QuantumSimulation::TakeLocalInput(int32_t slot) {
  if (!running_ || !IsHumanPlayer(slot)) return {};
  return DrainSlot(slot);
}

// Plays a step that already holds both slots' input, as the room or a replay log supplies it; this
// phone's queues are not touched. The step that ends the match still returns true, and the next
// call returns false.
bool QuantumSimulation::ApplyStep(const replay::LoggedStep& step) {
  if (!running_) return false;
  std::string error;
  if (!runner_->Step(step, error)) {
    dflog::Error("the match cannot go on: " + error);
    running_ = false;
    return false;
  }
  log_.Steps.push_back(step);
  log_.Checksums.push_back(runner_->Checksum());
  if (!running_) SaveRecord();
  return true;
}

// Settles a checksum mismatch by running the logged steps once more. With mine 10 and theirs 20, a
// replay that gives 10 or 20 is accepted, while 15 agrees with neither side and returns false.
// False also means that there is no runner or that the steps could not be replayed.
bool QuantumSimulation::ResyncFromLog(int32_t step, uint64_t mine, uint64_t theirs) {
  if (!runner_) return false;
  uint64_t replayed = 0;
  std::string error;
  std::vector<uint64_t> checksums;
  if (!runner_->Resync(log_.Steps, step, replayed, error, &checksums)) {
    dflog::Error("the room's steps cannot be replayed: " + error);
    return false;
  }
  if (replayed != mine && replayed != theirs) {
    dflog::Error("this phone cannot follow the match: its replay of the room's steps differs at step " + std::to_string(step));
    return false;
  }
  // The steps stay as they are, being the input of both runs; the checksums are exchanged so that
  // the log matches the new run.
  log_.Checksums = std::move(checksums);
  // A replay that agrees with this side: the mismatch was the other side's.
  if (replayed == theirs)
    dflog::Warning("this phone's simulation went wrong at step " + std::to_string(step) + ": it follows the room's steps again");
  return true;
}

void QuantumSimulation::Update() {
  // Counted down before the running_ test, because the match is already shut down while its result
  // waits. A negative submitIn_ means nothing is waiting, so crossing below zero sends the result
  // once.
  if (submitIn_ >= 0) {
    submitIn_ -= engine::Time::DeltaTime();
    if (submitIn_ < 0) SendResult();
  }
  if (!running_) return;
  if (replaying_) return StepReplay();
  if (online_) {
    // The room's confirmed steps move an online match, not the clock.
    ReportStatePeriodically();
    if (const Match* m = CurrentMatch()) FormationPhase(*m);
    return;
  }
  pending_ += engine::Time::DeltaTime();
  const double step = 1.0 / UpdateRate();
  int steps = 0;
  // running_ is tested before each step because the step just played may have ended the match.
  while (pending_ >= step && running_ && steps < kMaxStepsPerFrame) {
    pending_ -= step;
    StepOnce();
    ++steps;
  }
  // After a long frame at most one step of time is kept. At 60 steps a second, a frame of 0.5 s
  // holds about 30 steps: 8 are played, one step's time is kept and the other 21 or so are
  // dropped, so the match slows down instead of falling further behind.
  if (steps == kMaxStepsPerFrame) pending_ = std::min(pending_, step);
  if (const Match* m = CurrentMatch()) FormationPhase(*m);
}

// Runs after Update, so the views draw the state left by the frame's last step. It goes on after
// the match has ended, for as long as the runner is kept.
void QuantumSimulation::LateUpdate() {
  if (runner_) QuantumEvents::RaiseCallback(QuantumEvents::CallbackKind::UpdateView, *this);
}

// Looks at the phase once per frame instead of following the events, so a formation phase that
// starts and ends within one frame's steps shows nothing. formationSceneOn keeps the widget from
// being added or removed again each frame.
void QuantumSimulation::FormationPhase(const Match& m) {
  UI_Manager* ui = Ui();
  if (!ui) return;
  if (m.Phase == MatchPhase::EndOfRoundFormationSelect && !formationSceneOn && running_) {
    formationSceneOn = true;
    ui->AddWidget(Widget_ID::Formation, FormationButtonMode::None);
  } else if (m.Phase != MatchPhase::EndOfRoundFormationSelect && formationSceneOn) {
    formationSceneOn = false;
    ui->RemoveWidget(Widget_ID::Formation, {});
  }
}

void QuantumSimulation::OnSimulationEvent(const sim::EventBase& e) {
  if (e.KindId() == EventWaitingPlayerData::kKindId) {
    // The countdown is not a phase event, so it ends here and never reaches the cast to
    // EventMatchPhase below.
    OnWaitingPlayerData(static_cast<const EventWaitingPlayerData&>(e).countdown);
    return;
  }
  const bool entered = e.KindId() == EventMatchPhaseEnter::kKindId;
  if (!entered && e.KindId() != EventMatchPhaseExit::kKindId) return;
  const Match& m = static_cast<const EventMatchPhase&>(e).Match;
  // Comes before the relays are told, so on a match end they hear of the phase after the result
  // has been dealt with.
  if (entered) OnPhaseEnter(m);
  // The screens' relays of the disc selection (the tutorial's mask) follow the phases.
  const Match& now = runner_->CurrentMatch();
  // Between turns there may be no valid player, and slot 0 is passed then.
  const int turn = now.TurnData.Player.IsValid() ? now.TurnData.Player.Slot() : 0;
  for (SelectedDiskEvent* relay : GetRuntime().FindObjectsOfType<SelectedDiskEvent>())
    if (relay->IsActiveAndEnabled()) relay->OnMatchPhase(entered, m.Phase, turn, now.TurnData.DiscSelection, nullptr);
}

void QuantumSimulation::OnPhaseEnter(const Match& m) {
  UI_Manager* ui = Ui();
  switch (m.Phase) {
    case MatchPhase::SetupComplete:
      // The first source that applies wins: fixed rules, then one choice for each of two people
      // here, then the single stored choice. Without a local player the loops in ApplyFormation
      // run over nothing, so a spectator sends no command.
      if (fixedRules) {
        ApplyFormation(fixedRules->formations);
      } else if (LocalHumanPlayers().size() == 2) {
        ApplyFormation(GameManager::selectedFormationsLocalMode);
      } else if (m.GameplayInfo.CurrentMode == Gameplay::GoalToWin || m.GameplayInfo.CurrentMode == Gameplay::RegularTime) {
        ApplyFormation(GameManager::selectedFormation);
      }
      break;
    case MatchPhase::MatchStart:
      matchIsStarted = true;
      if (ui) ui->RemoveWidget(Widget_ID::WaitingWidget, {});
      break;
    case MatchPhase::Penalty:
      dflog::Info("penalty mode is active");
      break;
    case MatchPhase::MatchEnd:
      OnMatchEnd(m);
      break;
    default:
      break;
  }
}

// Handles the end of a match once and picks its way out: a cancelled match, the harness page, the
// server's result or a page built here. The local page is filled while the match data is at hand,
// then listeners are told, the page is opened and the match is shut down.
void QuantumSimulation::OnMatchEnd(const Match& m) {
  if (ended_) return;
  dflog::Info(std::string("match end: ") + std::string(rules::NameOf(m.EndReason)));
  // Handled before ended_ is set, because OnMatchIsCanceled reports a void match to the server
  // only while ended_ is false.
  if (m.EndReason == MatchEndReason::NotReady) {
    OnMatchIsCanceled("One player is unable to join the game");
    return;
  }
  ended_ = true;
  if (harnessPlayers) {
    ShowHarnessResult(m);
    return;
  }
  GameManager* gm = GameManager::Instance();
  if (online_ && gm->recentMatch.gameData.matchType != MatchType::passandplay) {
    WinLossPageData page;
    SubmitServerResult(m, page);
    return;
  }
  WinLossPageData data;
  PlayerWinLossData* lines[2] = {&data.PlayerData1, &data.PlayerData2};
  const int extra[2] = {m.GameplayInfo.P1Score, m.GameplayInfo.P2Score};
  for (size_t i = 0; i < 2; ++i) {
    PlayerWinLossData& line = *lines[i];
    const MatchPlayer& p = m.Players[i];
    line.Score = p.Score;
    // The names the match was played under (the player and "Bot"), as the HUD showed them.
    const RuntimePlayer* who = runner_ ? GetPlayerData(runner_->Current(), static_cast<int32_t>(i)) : nullptr;
    line.UserName = who && who->Nickname && !who->Nickname->empty() ? *who->Nickname : PlayerNumbered(i);
    // An invalid winner means a draw, so neither line is marked as the winner's. The validity test
    // has to come first, before the slot is read.
    line.IsWinner = m.Winner.IsValid() && m.Winner.Slot() == p.PlayerRef;
    line.Message = GameManager::Instance()->recentMatch.isSpectating ? Localize("Match.Result.Over") : WinLossMessage(line.IsWinner);
    line.IsLocal = IsHumanPlayer(static_cast<int32_t>(i));
    line.Prize = 0;
    line.ExtraScore = extra[i];
  }
  if (data.PlayerData1.IsLocal && data.PlayerData2.IsLocal && !GameManager::Instance()->recentMatch.isSpectating)
    for (PlayerWinLossData* line : lines) line->Message = SharedScreenMessage(*line);
  // Depends on the order of the Gameplay enum: modes placed after RegularTime count as extra play.
  data.ExtraGameplay = m.GameplayInfo.CurrentMode > Gameplay::RegularTime;
  data.DisconnectReason = match_texts::EndReasonText(m.EndReason);
  if (UI_Manager* ui = Ui()) {
    ui->RemoveWidget(Widget_ID::WaitingWidget, {});
    ui->RemoveWidget(Widget_ID::Formation, {});
    formationSceneOn = false;
  }
  OnMatchCompletedEvent().Invoke(data);
  UI_Manager* ui = Ui();
  // Two people on this phone: the one-phone result with its Play again.
  const bool onePhone = data.PlayerData1.IsLocal && data.PlayerData2.IsLocal && !gm->recentMatch.isSpectating;
  if (ui && onePhone && ui->GetWidget(Widget_ID::WinLossOffline)) {
    // Picks the line whose message names the outcome. When slot 1 did not win, the first line is
    // taken; on a draw its message is replaced by the word Draw.
    const PlayerWinLossData& shown = data.PlayerData2.IsWinner ? data.PlayerData2 : data.PlayerData1;
    ui->AddWidget(Widget_ID::WinLossOffline,
                  WinLossOfflineWidget::Result{data.PlayerData1.Score, data.PlayerData2.Score,
                                               data.Draw() ? std::string("Draw") : shown.Message});
  } else if (ui) {
    ui->GoToPage(Page_ID::WinLossScreen, data);
  }
  Shutdown();
}

// Fills its own copy of the page data and decides what becomes of it. A spectator gets the page at
// once and sends nothing. A player's result is stored with the page, and Update sends both when
// the delay has run out.
void QuantumSimulation::SubmitServerResult(const Match& m, WinLossPageData data) {
  CurrentMatchState = MatchState::MatchEnd;
  GameManager* gm = GameManager::Instance();
  const RecetMatch& match = gm->recentMatch;
  const Frame& f = runner_->Current();
  PlayerWinLossData* lines[2] = {&data.PlayerData1, &data.PlayerData2};
  const int extra[2] = {m.GameplayInfo.P1Score, m.GameplayInfo.P2Score};
  for (size_t i = 0; i < 2; ++i) {
    const RuntimePlayer* p = GetPlayerData(f, static_cast<int32_t>(i));
    if (!p) {
      dflog::Error("the match ended without both players' data");
      return;
    }
    PlayerWinLossData& line = *lines[i];
    line.Score = m.Players[i].Score;
    line.UserName = p->Nickname.value_or(PlayerNumbered(i));
    line.IsWinner = m.Winner.IsValid() && m.Winner.Slot() == m.Players[i].PlayerRef;
    line.Message = match.isSpectating ? Localize("Match.Result.Over") : WinLossMessage(line.IsWinner);
    line.IsLocal = IsHumanPlayer(static_cast<int32_t>(i));
    line.Prize = p->Prize;
    line.ExtraScore = extra[i];
  }
  data.ExtraGameplay = m.GameplayInfo.CurrentMode > Gameplay::RegularTime;
  data.DisconnectReason = match_texts::EndReasonText(m.EndReason);
  if (UI_Manager* ui = Ui()) {
    ui->RemoveWidget(Widget_ID::WaitingWidget, {});
    ui->RemoveWidget(Widget_ID::Formation, {});
    formationSceneOn = false;
  }
  // A spectator has no result of his own to send, so the page opens without waiting for the
  // server.
  if (match.isSpectating || onlineSlot_ < 0) {
    data.ExtraGameplay = false;
    if (UI_Manager* ui = Ui()) {
      ui->GoToPage(Page_ID::WinLossScreen, data);
      ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    }
    Shutdown();
    return;
  }
  MatchEndData result;
  result.senderId = PlayerSettings::LocalPlayerID();
  result.roomName = match.roomName;
  result.matchId = match.matchId;
  // The server gets the fixed word DRAW or a player's name, not a text in the phone's language.
  result.winnerName = m.Winner.IsValid() ? (m.Winner.Slot() == 0 ? data.PlayerData1.UserName : data.PlayerData2.UserName) : "DRAW";
  result.playerOneUserName = data.PlayerData1.UserName;
  result.playerTwoUserName = data.PlayerData2.UserName;
  result.playerOneGoal = m.Players[0].Score;
  result.playerTwoGoal = m.Players[1].Score;
  const float rate = static_cast<float>(UpdateRate());
  result.playerOneMatchDuration = static_cast<float>(m.Players[0].TurnDuration) / rate;
  result.playerTwoMatchDuration = static_cast<float>(m.Players[1].TurnDuration) / rate;
  result.matchDuration = result.playerOneMatchDuration + result.playerTwoMatchDuration;
  result.isGameValid = true;
  result.reason = std::string(rules::NameOf(m.EndReason));
  Shutdown();
  // A time challenge sends no result from here: the return comes before submission_ is set, so the
  // countdown in Update never starts for it.
  if (match.gameData.matchType == MatchType::timeChallenge) return;
  // The room hears that the result is on its way; the result goes after a short pause.
  if (OnServerResultSending) OnServerResultSending();
  result.oneonone = match.gameData.gameID;
  // Page and result are kept as copies, so the delayed sending does not depend on the Match
  // reference of this call.
  submission_ = std::make_pair(data, result);
  submitIn_ = _submitDelay;
}

// Empties submission_ before anything else happens, so a second call finds nothing to send. The
// page does not open here but in the answer's callback, with the saving overlay shown until then.
void QuantumSimulation::SendResult() {
  if (!submission_) return;
  auto page = submission_->first;
  auto result = submission_->second;
  submission_.reset();
  OnMatchCompletedEvent().Invoke(page);
  UI_Manager* ui = Ui();
  if (ui)
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{"Widget.Warning.SavingTheResult", LoadingWidget::LoadingType::Connection, "", {}});
  APIManager* api = APIManager::Instance();
  if (!api) return;
  const bool atDisconnectTime = result.reason == rules::NameOf(MatchEndReason::DisconnectTime);
  const std::string matchId = result.matchId, tableId = result.oneonone;
  // The answer can come after this object is gone, so the callbacks hold a Ref and test Get()
  // instead of capturing this.
  engine::Ref<QuantumSimulation> self(this);
  // Kept in the outbox until the server accepts it; a miss is sent again later.
  api->UpdateOneOnOneResultRequest<JSONNode>(
      result,
      [self, page, atDisconnectTime, matchId, tableId](const JSONNode& answer) {
        dflog::Info("MatchComplete " + answer.ToString());
        // The server settles the match from the room's inputs: a void match, or one that ended
        // while a player was away, shows the server's own record of it.
        if (atDisconnectTime || answer["isGameValid"].AsBool() == false) {
          if (QuantumSimulation* game = self.Get()) game->ShowSettledResult(matchId, tableId);
          return;
        }
        if (UI_Manager* ui = Ui()) {
          ui->GoToPage(Page_ID::WinLossScreen, page);
          ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
        }
      },
      [self, matchId, tableId](const std::string& why) {
        dflog::Error("the result was not accepted: " + why);
        // Refused (still being settled, or not what the server saw): what the server settled is shown.
        if (why != Localize("Api.BackendFailed")) {
          if (QuantumSimulation* game = self.Get()) game->ShowSettledResult(matchId, tableId);
          return;
        }
        // Reached when the backend-failed text came back. No settled record is asked for then, and
        // OK leads to the main menu.
        UI_Manager* ui = Ui();
        if (!ui) return;
        ui->RemoveWidget(Widget_ID::Information, {});
        InformationWidget::Info info;
        info.title = Localize("Match.ResultError");
        info.content = Localize("Api.BackendFailed");
        info.onClickOk = [] { GameManager::LoadScene("MainMenu", true); };
        ui->AddWidget(Widget_ID::Information, info);
      });
}

// Leaves the result page to the scene's controller, or to one added to this object, which looks
// the match up by its two ids.
void QuantumSimulation::ShowSettledResult(const std::string& matchId, const std::string& tableId) {
  GameResultController* controller = ResultController(Owner());
  controller->_settleTries = 40;
  controller->GetLastPlayedMatchDetails(matchId, tableId);
}

void QuantumSimulation::ShowHarnessResult(const Match& m) {
  // Without a room every player is named by its place; the first line is the first local player's.
  WinLossPageData data;
  PlayerWinLossData* lines[2] = {&data.PlayerData1, &data.PlayerData2};
  for (size_t i = 0; i < 2; ++i) {
    lines[i]->Score = m.Players[i].Score;
    lines[i]->UserName = "Player " + std::to_string(i + 1);
    lines[i]->IsWinner = m.Winner.IsValid() && m.Winner.Slot() == m.Players[i].PlayerRef;
    lines[i]->IsLocal = IsHumanPlayer(static_cast<int32_t>(i));
  }
  data.ExtraGameplay = false;
  // Cleared directly instead of through Shutdown, so a harness match does not move to the
  // MATCHFINISH state. StepOnce sees the change and writes the log.
  running_ = false;
  if (UI_Manager* ui = Ui()) ui->GoToPage(Page_ID::WinLossScreen, data);
}

// Called when a step ends the match and again from OnDestroy, which covers a match left halfway.
// The flag is set before writing, so a write that fails is not tried again.
void QuantumSimulation::SaveRecord() {
  if (recordSaved_ || RecordPath.empty() || !runner_) return;
  recordSaved_ = true;
  std::string error;
  if (replay::SaveInputLog(RecordPath, log_, error)) dflog::Info("input log written to " + RecordPath);
  else dflog::Error("the input log cannot be written: " + error);
}

// Stops the stepping but keeps runner_, because the views and the result code still read the last
// frame. When there is neither a running match nor a runner, the game state is left alone.
void QuantumSimulation::Shutdown() {
  if (!running_ && !runner_) return;
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHFINISH);
  running_ = false;
}

void QuantumSimulation::OnGameOver() {
  GameManager::Instance()->ClearLastMatch();
  Shutdown();
}

void QuantumSimulation::OnMatchIsStarted() {
  if (UI_Manager* ui = Ui()) {
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    ui->RemoveWidget(Widget_ID::WaitingWidget, {});
  }
}

// The end is an ordinary command in slot 0's queue, so it takes effect only if another step is
// played, and it then enters the log like any input.
void QuantumSimulation::OnMatchIsFinished() {
  // The last step's command: a match still running is ended by score.
  if (!running_) return;
  CommandEndMatch end;
  SendCommand(0, end);
}

namespace {

// A match is called off for a reason reported to the server in these words; the player
// reads it in their own language.
std::string CancelReasonShown(const std::string& reported) {
  // The words on the left have to match the reasons passed to OnMatchIsCanceled exactly, so a
  // changed or new reason needs its entry here too.
  static constexpr KnownWords kKeys[] = {
      {"Player Connection", "Match.Reason.PlayerConnection"},
      {"no connection to the match room", "Match.Reason.NoRoom"},
      {"the match could not start", "Match.Reason.NotStarted"},
      {"the replay ends before the match did", "Match.Reason.ReplayShort"},
      {"One player is unable to join the game", "Match.Reason.PlayerAbsent"},
  };
  return LocalizeKnown(reported, kKeys);
}

}  // namespace

// Calls the match off for a reason given in fixed English words, which go to the server unchanged
// and are translated for the player. The order matters: clear the screen, report the void match,
// end the game, then add the notice, which would be lost if the widgets were cleared after it.
void QuantumSimulation::OnMatchIsCanceled(const std::string& reason) {
  UI_Manager* ui = Ui();
  if (ui) {
    ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    ui->RemoveWidget(Widget_ID::ReconnectingPopUp, {});
    ui->RemoveWidget(Widget_ID::WaitingWidget, {});
    ui->ClearAllWidgets();
  }
  // A match called off never kicked off, or kicks off no more.
  HideKickOffCaption();
  GameManager* gm = GameManager::Instance();
  // A copy, so the texts chosen after OnGameOver do not depend on what ClearLastMatch does to the
  // manager's record.
  const RecetMatch match = gm->recentMatch;
  // A played match of the game server is void: the server hears why, and the stakes stay unused.
  // A match that reached its end is not cancelled after it: its result stands (and is kept to send).
  const bool played = !ended_ && !match.isSpectating && Mode == TestMode::Multiplayer && !match.matchId.empty() &&
                      match.gameData.matchType != MatchType::passandplay;
  // Sent before OnGameOver, because SendInvalidMatch fills its message from recentMatch.
  if (played) SendInvalidMatch(reason);
  OnGameOver();
  if (!ui) return;
  InformationWidget::Info info;
  info.title = Localize("Match.Canceled");
  // A player's online match that cannot begin here lost its room on the way or could not be
  // set up from it: what he can mend is his connection.
  const bool couldNotStart = Mode == TestMode::Multiplayer && !match.isSpectating && !replaying_ &&
                             (reason == "the match could not start" || reason == "no connection to the match room");
  // The first case that fits wins. A tournament match whose opponent never joined did start here
  // and counts as played, so it passes the first two cases and gets the restart text; a replay
  // that stops short is spectated and gets the plain cancelled text.
  if (couldNotStart) {
    info.content = Localize("Match.CanceledConnection");
  } else if (match.isSpectating || !played) {
    info.content = FormatText(Localize("Match.CanceledDueTo"), {CancelReasonShown(reason)});
  } else if (match.gameData.matchType == MatchType::tournament) {
    info.title = Localize("Match.Restart");
    info.content = FormatText(Localize("Match.RestartTournament"), {CancelReasonShown(reason)});
  } else {
    info.content = FormatText(Localize("Match.CanceledDueToBetUnused"), {CancelReasonShown(reason)});
  }
  info.onClickOk = [this] { GoToMenu(); };
  ui->AddWidget(Widget_ID::Information, info);
}

// Tells the server that the match is void: no winner, isGameValid false and the reason as given.
// The overlay shown meanwhile is removed on success, on failure and when there is no API manager.
void QuantumSimulation::SendInvalidMatch(const std::string& message) {
  UI_Manager* ui = Ui();
  if (ui)
    ui->AddWidget(Widget_ID::LoadingOverlay, LoadingWidget::LoadingData{"Widget.Loading.SendingMatchInvalidData",
                                                                          LoadingWidget::LoadingType::WaitingOpponent, "", {}});
  const RecetMatch& match = GameManager::Instance()->recentMatch;
  MatchEndData result;
  result.senderId = PlayerSettings::LocalPlayerID();
  result.roomName = match.roomName;
  result.matchId = match.matchId;
  result.winnerName = "";
  // The names come from the match request, not from the simulation, since a match can be void
  // before a runner exists. With fewer than two players in the request they are not filled in.
  if (match.matchRequest && match.matchRequest->players.size() >= 2) {
    result.playerOneUserName = match.matchRequest->players[0].userName;
    result.playerTwoUserName = match.matchRequest->players[1].userName;
  }
  result.isGameValid = false;
  result.reason = message;
  result.oneonone = match.gameData.gameID;
  APIManager* api = APIManager::Instance();
  // Without an API manager no callback will come, so the overlay has to be taken down here.
  if (!api) {
    if (ui) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
    return;
  }
  // Neither callback captures this object, so an answer that arrives after the scene has changed
  // does not need it.
  api->UpdateOneOnOneResultRequest<JSONNode>(
      result,
      [](const JSONNode& answer) {
        ErrorLogRecord("Invalid", answer.ToString());
        if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
      },
      [](const std::string& why) {
        dflog::Warning("the void match was not taken: " + why);
        if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
      });
}

void QuantumSimulation::GoToMenu() {
  GameManager* gm = GameManager::Instance();
  // Cleared on the way out, so that the next match is not taken for a watched one.
  gm->recentMatch.isSpectating = false;
  // A tournament's match goes back to its hub in the tournament scene.
  const TournamentBackend* tournament = TournamentBackend::Current();
  if (tournament && tournament->PlayingMatch()) {
    gm->activeScene = GameManager::ActiveScene::Tournament;
    GameManager::LoadScene("Tournament", true);
    return;
  }
  gm->activeScene = GameManager::ActiveScene::MainMenu;
  GameManager::LoadScene("MainMenu", true);
}

// Saves first, because SaveRecord does nothing once runner_ is gone. Then it withdraws what was
// registered with objects that outlive this one, before the runner is released.
void QuantumSimulation::OnDestroy() {
  SaveRecord();
  // The listener captures this, so it must not stay registered after the object is destroyed.
  if (APIManager* api = APIManager::Instance(); api && requestFailed_) api->aPIHandler.OnRequestFailed.RemoveListener(requestFailed_);
  QuantumEvents::UnsubscribeOwner(this);
  ConfirmExitWidget::Session& exit = ConfirmExitWidget::session();
  exit.simulationRunning = nullptr;
  exit.forfeitFirstLocalPlayer = nullptr;
  if (gDefault == this) gDefault = nullptr;
  running_ = false;
  runner_.reset();
  // The handlers registered in Start refer to this object, so the states are reset along with it.
  GameStates::Reset();
}
