#pragma once
// A button of the tour's own layer that tells the tour something by name (the
// first match's "Skip tutorial" sends "skip").

#include <string>

#include "client/tutorial/tutorial_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class TutorialEventButton : public engine::Component {
 public:
  engine::Ref<TutorialManager> tutorialManager;
  std::string eventName;

 protected:
  // Listening from its waking: the button can be pressed in the frame the screen appears.
  void Awake() override;
};
