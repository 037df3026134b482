/*
 * Runs the panel of a match whose mode is not GoalToWin. Start picks the settings and, for such a
 * mode, Initialize subscribes to the simulation's events, which then switch the mode's objects,
 * the phase line, the penalty scores and the kick markers. The clock is worked out anew on view
 * updates, using the phase that the last phase event stored. OnDestroy ends the subscriptions.
 */
#include "client/match_play/gameplay_state_handler.h"

#include "client/match/game_manager.h"
#include "client/match_play/match_texts.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "client/services/localized_text.h"
#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/match_model.h"

namespace {

void SetActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetText(engine::ui::Text* t, const std::string& text) {
  if (t) t->SetText(text);
}

}  // namespace

// Sets both images, so a marker shows exactly one of them and can be corrected by a later call; a
// round without a marker is ignored. Reset hides both, which is how a kick not yet taken looks.
void PlayerTurnUI::UpdateTurn(int round, bool isTrue) {
  if (round < 0 || round >= static_cast<int>(turnUIs.size())) return;
  TurnUI& t = turnUIs[static_cast<size_t>(round)];
  SetActive(t.onTrue.Get(), isTrue);
  SetActive(t.onFalse.Get(), !isTrue);
}

void PlayerTurnUI::Reset() {
  for (TurnUI& t : turnUIs) {
    SetActive(t.onTrue.Get(), false);
    SetActive(t.onFalse.Get(), false);
  }
}

void GamePlayStateHandler::Start() {
  // Local play takes its settings from the running simulation, other matches from the last match's
  // record; with neither at hand, the component's own gameplayConfig stands.
  QuantumSimulation* game = QuantumSimulation::Default();
  if (game && game->Mode == TestMode::LocalPlay) gameplayConfig = game->RunningConfig().GameplayConfig;
  else if (GameManager* gm = GameManager::Existing()) gameplayConfig = gm->recentMatch.gameData.gameConfig;
  const Gameplay mode = gameplayConfig.GetGameplay();
  _enable = mode != Gameplay::GoalToWin;
  dflog::Info("gameplay panel " + std::string(_enable ? "on" : "off"));
  if (_enable) Initialize();
  // Played to a goal count, the page's goal line says so: the panel's line stays empty.
  else SetText(_gameplayText.Get(), "");
  for (GameplayObject& g : gameplayObjects)
    if (g.gameplay == mode) SetActive(g.gameObject.Get(), _enable);
  // Comes after Initialize, which may have just shown the rows: they start hidden in every mode
  // until a later SetGameplayObject for Knockout or Penalty shows them.
  for (auto& row : playerTurnUI)
    if (PlayerTurnUI* r = row.Get()) r->Owner().SetActive(false);
}

void GamePlayStateHandler::Initialize() {
  QuantumEvents::SubscribeCallback(this, QuantumEvents::CallbackKind::UpdateView,
                                   [this](QuantumSimulation& game) { OnUpdateView(game); });
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    // Other modes send this event too, but the extra score texts follow the match score during
    // penalties only.
    if (e.Match.GameplayInfo.CurrentMode == Gameplay::Penalty) UpdateScore(e.Match.Players[0].Score, e.Match.Players[1].Score);
  });
  QuantumEvents::Subscribe<EventGameplayChange>(this, [this](const EventGameplayChange& e) {
    dflog::Info("gameplay change");
    SetGameplayObject(e.gameplay);
  });
  QuantumEvents::Subscribe<EventGameplayPhaseChange>(this, [this](const EventGameplayPhaseChange& e) {
    QuantumSimulation* game = QuantumSimulation::Default();
    Frame* f = game ? game->Verified() : nullptr;
    // Without a verified frame the mode is unknown, and the phase text is asked for with None.
    OnGameplayPhaseChange(e.phase, f ? rules::GetMatch(*f).GameplayInfo.CurrentMode : Gameplay::None);
  });
  QuantumEvents::Subscribe<EventPenaltyTurnChange>(this, [this](const EventPenaltyTurnChange& e) {
    OnPenaltyTurnChange(e.turn, e.Player, e.ScoringPlayer);
  });
  if (engine::ui::Text* t = _timerText.Get())
    if (engine::GameObject* parent = t->Owner().Parent()) parent->SetActive(true);
  SetGameplayObject(gameplayConfig.GetGameplay());
}

// The subscribed callbacks hold a plain this, so they must be gone before the component is.
void GamePlayStateHandler::OnDestroy() { QuantumEvents::UnsubscribeOwner(this); }

void GamePlayStateHandler::SetGameplayObject(Gameplay gameplay) {
  for (GameplayObject& g : gameplayObjects) SetActive(g.gameObject.Get(), g.gameplay == gameplay);
  const bool rows = gameplay == Gameplay::Knockout || gameplay == Gameplay::Penalty;
  if (rows) {
    // Clears marks left from an earlier mode before the rows appear. Changing to a mode without
    // rows leaves them as they are.
    ResetTurn();
    for (auto& row : playerTurnUI)
      if (PlayerTurnUI* r = row.Get()) r->Owner().SetActive(_enable);
  }
  if (gameplay == Gameplay::Penalty) {
    for (auto* t : {_p1AdditionalScore.Get(), _p2AdditionalScore.Get()})
      if (t) t->Owner().SetActive(true);
  }
  SetText(_gameplayText.Get(), match_texts::GameplayText(gameplay));
}

void GamePlayStateHandler::UpdateScore(int p1, int p2) {
  dflog::Info("update penalty score: " + std::to_string(p1) + " : " + std::to_string(p2));
  SetText(_p1AdditionalScore.Get(), std::to_string(p1));
  SetText(_p2AdditionalScore.Get(), std::to_string(p2));
}

void GamePlayStateHandler::ResetTurn() {
  for (auto& row : playerTurnUI)
    if (PlayerTurnUI* r = row.Get()) r->Reset();
}

void GamePlayStateHandler::OnGameplayPhaseChange(int phase, Gameplay mode) {
  // Kept for OnUpdateView, which adds the extra time while the phase is 1.
  _phase = phase;
  dflog::Info("gameplay phase " + std::to_string(phase));
  SetText(_phaseText.Get(), match_texts::PhaseText(mode, _phase));
  SetActive(_phasePanel.Get(), true);
}

// The kicker's slot picks the row and the turn picks the marker. If slot 1 kicks and the scoring
// player is slot 0 or invalid, row 1 shows its missed image. Turn 0 marks nothing.
void GamePlayStateHandler::OnPenaltyTurnChange(int turn, PlayerRef player, PlayerRef scoring) {
  if (turn == 0 || !player.IsValid()) return;
  const size_t row = static_cast<size_t>(player.Slot());
  if (row >= playerTurnUI.size()) return;
  if (PlayerTurnUI* r = playerTurnUI[row].Get())
    r->UpdateTurn(match_texts::PenaltyMarker(turn), scoring.IsValid() && scoring == player);
}

void GamePlayStateHandler::OnUpdateView(QuantumSimulation& game) {
  Frame* f = game.Verified();
  if (!f) return;
  const Match& m = rules::GetMatch(*f);
  // Once the mode leaves regular time, the clock keeps its last text.
  if (m.GameplayInfo.CurrentMode != Gameplay::RegularTime) return;
  Fixed limit = gameplayConfig.MatchTimerDuration;
  // The total timer is measured against the sum of both durations. With a limit of 300 and 60
  // extra, a timer at 320 leaves 40.
  if (_phase == 1) {
    if (engine::ui::Text* t = _timerText.Get()) t->color = {1, 0.92156863f, 0.015686275f, 1};
    limit = limit + gameplayConfig.MatchExtraTimeDuration;
  }
  const std::string text = match_texts::PanelClock(limit - rules::GetTotalTimer(*f, m.TurnData));
  // An empty clock text leaves the previous one standing.
  if (!text.empty()) SetText(_timerText.Get(), text);
}
