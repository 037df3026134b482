#pragma once
// Put on a button: a click steps back to the previous game state.

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class BackStateButton : public engine::Component {
 public:
  static void Back();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerId listener_ = 0;
};
