#pragma once
// The views of the tutorial match's hints. The text view shows a hint's text with
// its animation ("start"); a hint that comes while one plays restarts the animation
// ("reset") and shows the new text 0.05 s later. The object view answers one hint by
// name only. Both go back to idle when their animation says so.

#include <string>

#include "client/tutorial/tutorial_event_controller.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/text.h"

class TutorialEventView : public engine::Component {
 public:
  static constexpr double kResetDelay = 0.05;

  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::Animator> animator;
  engine::Ref<TutorialEventController> controller;
  bool isPlaying = false;
  std::string textToAdd;
  // How long a hint stays before the view goes back to idle by itself (the end of its
  // animation); 0: until something calls _GoBackToIdle.
  double showSeconds = 0;

  void HandleTutorialEvent(const TutorialEventSO& record);
  void _GoBackToIdle();
  engine::Routine WaitToReset();

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetBool(const char* name, bool value);
  double shownFor_ = 0;
};

class TutorialEventViewObject : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<TutorialEventController> controller;
  std::string eventName;
  bool isPlaying = false;
  engine::Event<> onShow;

  void HandleTutorialEvent(const TutorialEventSO& record);
  void GoBackToIdle();
  engine::Routine WaitToReset();

 protected:
  void Start() override;

 private:
  void SetBool(const char* name, bool value);
};
