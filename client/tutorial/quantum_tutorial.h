#pragma once
// The first tutorial's match: a real match on this phone with two local players
// under goal-to-win rules with 99 goals to win. The first player's turns are played
// from the touches; the second player's end a second after they start. The match
// input is switched off at each launch (the tour's steps switch it on again when
// they ask for the next shot); both teams keep their formation between rounds. It runs through the scene's match runner
// (QuantumSimulation), which returns to the main menu at game over.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "simulation/state/runtime_config.h"

class DiscInteractor;
class QuantumSimulation;

class QuantumTutorial : public engine::Component {
 public:
  static constexpr int32_t kSeed = 2024;
  static constexpr double kSecondPlayerTurn = 1.0;

  // The match client's input components of the scene (the disc interactor).
  std::vector<engine::Ref<DiscInteractor>> _inputController;
  bool LogRoomCallbacks = true;

  static GameplayConfig TutorialGameplay();
  // The slot whose turn it is in the running match, -1 for none.
  static int TurnSlot();

  void SkipTurn();
  void OnScoreGoalButtonClick();
  void ToogleInput(bool active);
  void Shutdown();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  QuantumSimulation* Runner() const;
};
