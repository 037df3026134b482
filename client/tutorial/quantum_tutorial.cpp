/*
 * Sets up and steers a two-player match on the QuantumSimulation that sits on the same object.
 * Awake hands the runner its players and rules, and Start subscribes to phase changes. From then
 * on the phase handler drives the match by sending commands, cutting the input or shutting the
 * runner down. Runner() looks the component up on each call, so its users check for null.
 */
#include "client/tutorial/quantum_tutorial.h"

#include "client/match_play/disc_interactor.h"
#include "client/match_play/game_page.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"

GameplayConfig QuantumTutorial::TutorialGameplay() {
  GameplayConfig g;
  g.gameID.reset();
  g.Gameplay = static_cast<uint8_t>(Gameplay::GoalToWin);
  g.goalToWin = 99;
  g.MatchTimerDuration = Fixed::FromInt(10);
  g.MatchExtraTimeDuration = Fixed::FromInt(12);
  return g;
}

QuantumSimulation* QuantumTutorial::Runner() const { return GetComponent<QuantumSimulation>(); }

int QuantumTutorial::TurnSlot() {
  // The turn's player as the simulation holds it now (an entered phase's copy may predate it).
  QuantumSimulation* game = QuantumSimulation::Default();
  // Without a simulation, a match or a valid player the answer is -1, which equals neither slot,
  // so callers comparing with 0 or 1 simply do nothing.
  const Match* m = game ? game->CurrentMatch() : nullptr;
  return m && m->TurnData.Player.IsValid() ? m->TurnData.Player.Slot() : -1;
}

void QuantumTutorial::Awake() {
  QuantumSimulation* runner = Runner();
  if (!runner) {
    dflog::Error("the tutorial match needs the match runner on its object");
    return;
  }
  // Two players on this phone, neither a bot, and no identity: a pass-and-play match.
  RuntimePlayer first, second;
  // The players are numbered 1 and 2 here, while the commands below address them as slots 0 and 1.
  first.Player = 1;
  second.Player = 2;
  runner->harnessPlayers = std::array<RuntimePlayer, 2>{first, second};
  runner->fixedRules = QuantumSimulation::FixedRules{TutorialGameplay(), {0, 1}, kSeed};
}

void QuantumTutorial::Start() {
  // The tour's match ends with the tour, never at its goal count: the HUD names none.
  if (GamePage* page = GetRuntime().FindFirstObjectOfType<GamePage>()) page->showGoalCount = false;
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    const Match& m = e.Match;
    switch (m.Phase) {
      case MatchPhase::TurnStart:
        if (TurnSlot() == 1)
          StartRoutine([](QuantumTutorial* self) -> engine::Routine {
            // The object comes in as a parameter, not a capture: the coroutine keeps its
            // parameters, but the lambda itself is gone once the statement ends, and captures
            // would go with it.
            co_await engine::WaitForSeconds(kSecondPlayerTurn);
            self->SkipTurn();
          }(this));
        break;
      case MatchPhase::EndOfRoundFormationSelect: {
        // The tour keeps both teams as they stand: no formation choice between its rounds.
        QuantumSimulation* runner = Runner();
        // Each slot needs its own command; a missing runner ends the loop before the first one.
        for (int32_t slot = 0; runner && slot < 2; ++slot) {
          CommandKeepFormation keep;
          runner->SendCommand(slot, keep);
        }
        break;
      }
      case MatchPhase::DiscLaunch:
        ToogleInput(false);
        break;
      case MatchPhase::MatchEnd:
        Shutdown();
        break;
      default:
        break;
    }
  });
}

void QuantumTutorial::OnDestroy() { QuantumEvents::UnsubscribeOwner(this); }

void QuantumTutorial::SkipTurn() {
  QuantumSimulation* runner = Runner();
  // The call comes a second after the turn began, and the match may have stopped by then.
  if (!runner || !runner->IsRunning()) return;
  CommandSkipTurn skip;
  runner->SendCommand(1, skip);
}

void QuantumTutorial::OnScoreGoalButtonClick() {
  QuantumSimulation* runner = Runner();
  if (!runner || !runner->IsRunning()) return;
  CommandGoalScoredDebug goal;
  runner->SendCommand(0, goal);
}

void QuantumTutorial::ToogleInput(bool active) {
  // References whose component no longer exists are skipped.
  for (auto& input : _inputController)
    if (DiscInteractor* c = input.Get()) c->SetEnabled(active);
}

void QuantumTutorial::Shutdown() {
  if (QuantumSimulation* runner = Runner()) runner->Shutdown();
}
