#pragma once
// The match's gameplay panel: the mode (regular time with its clock, penalties
// with their score and kick markers, knockout), the phase line ("Last Round",
// "Deciding Winner", "Extra Time") and the time left; nothing when the match is
// played to a goal count (the page's goal line says that). Also the row of
// penalty-kick markers of one player.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"

class QuantumSimulation;

// One player's penalty kicks: a marker per kick round, each with its scored and missed image.
class PlayerTurnUI : public engine::Component {
 public:
  struct TurnUI {
    engine::Ref<engine::GameObject> onTrue;
    engine::Ref<engine::GameObject> onFalse;
  };
  std::vector<TurnUI> turnUIs;

  void UpdateTurn(int round, bool isTrue);
  void Reset();
};

class GamePlayStateHandler : public engine::Component {
 public:
  struct GameplayObject {
    Gameplay gameplay = Gameplay::None;
    engine::Ref<engine::GameObject> gameObject;
  };
  std::vector<GameplayObject> gameplayObjects;
  std::vector<engine::Ref<PlayerTurnUI>> playerTurnUI;
  engine::Ref<engine::ui::Text> _gameplayText, _timerText, _phaseText, _p1AdditionalScore, _p2AdditionalScore;
  engine::Ref<engine::GameObject> _phasePanel;
  GameplayConfig gameplayConfig;

  bool IsEnable() const { return _enable; }
  void SetGameplayObject(Gameplay gameplay);
  void UpdateScore(int player1Score, int player2Score);
  void ResetTurn();
  void OnGameplayPhaseChange(int phase, Gameplay mode);
  void OnPenaltyTurnChange(int turn, PlayerRef player, PlayerRef scoringPlayer);
  void OnUpdateView(QuantumSimulation& game);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Initialize();
  bool _enable = false;
  int _phase = 0;
};
