#pragma once
// Whose turn it is in the match scene, for the views that show it: the turn
// follows the match's start, round and turn phases and goes "between turns" at
// a round's end; listeners hear of it when a disc may be picked and when a
// player becomes ready.

#include "client/services/client_context.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "simulation/state/components.h"

enum class PlayerTurnStatus { p1Turn = 0, p2Turn = 1, betweenTurns = 2 };

class GlobalGameManager : public engine::Component {
 public:
  struct State {
    PlayerTurnStatus CurrentTurn = PlayerTurnStatus::betweenTurns;
  };
  static inline PlayerTurnStatus& CurrentTurn = ClientContext::Part<State>().CurrentTurn;
  static engine::Event<PlayerTurnStatus>& onTurnChanged();

  static constexpr float maxArrowDragDistance = 5;
  static constexpr float minArrowDragDistance = 0.3f;
  static constexpr float minPower = 10;

  MatchPhase Phase() const { return _match.Phase; }
  const Match& LastMatch() const { return _match; }
  bool IsMyTurn() const { return true; }

  void HandleMatchPhaseChange(const Match& m);
  void PlayerReadyEvent(const Match& m);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Match _match;
};
