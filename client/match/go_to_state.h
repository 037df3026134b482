#pragma once
// A button component that sets a fixed game state when its button is clicked.

#include "client/services/game_state.h"
#include "platform/engine/component.h"

class GoToState : public engine::Component {
 public:
  GAME_STATE _targetState = GAME_STATE::MAIN_MENU;

 protected:
  void Start() override;
  void OnDestroy() override;
};
