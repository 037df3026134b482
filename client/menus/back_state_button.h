#pragma once
// Put on a button: a click steps back to the previous game state. BackKey is the
// phone's back key: it closes the pop-up or overlay on top, else steps back, and on
// the first screens (main menu, log-in) asks whether to quit.

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class BackStateButton : public engine::Component {
 public:
  static void Back();
  static void BackKey();
  static constexpr const char* kQuitTitle = "Widget.Quit.Title";
  static constexpr const char* kQuitQuestion = "Widget.Quit.Question";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerId listener_ = 0;
};
