#pragma once
// The touch coach of the tutorial match: it watches the fingers while a disc is
// primed and the match's phases, decides whether the lesson of the step was passed
// (first a shot with one finger, then one with a second finger on the screen while
// priming) and tells the tour's graph: "onefinger", "multiFinger", "failed_2finger",
// "failed" and "finish". A touch while priming also reports "next" (the step's mask goes).
// The lesson reached is kept for the whole run of the client.

#include <memory>
#include <string>
#include <vector>

#include "client/match_play/touch_tracker.h"
#include "client/services/client_context.h"
#include "client/tutorial/tutorial_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "simulation/state/enums.h"

class CustomObjectRaycast : public engine::Component {
 public:
  static constexpr double kRetryDelay = 2.0;

  engine::Ref<TutorialManager> tutorialManager;
  match_play::FrameTouch firstTouch{0, engine::ui::TouchPhase::Ended, {}, {}};
  match_play::FrameTouch secondTouch{1, engine::ui::TouchPhase::Ended, {}, {}};
  bool secondTouchModeEnabled = false;
  bool _shoot = false;
  bool _success = false;
  struct State {
    int _step = 0;
  };
  static inline int& _step = ClientContext::Part<State>()._step;

  void Done();
  engine::Routine SetEvent(std::string eventName, double delayTime);

  // One frame of touches while the match is in `phase` (public for tests).
  void OnTouches(const std::vector<match_play::FrameTouch>& touches, MatchPhase phase);
  // A phase entered on the turn of `turnSlot` (public for tests).
  void OnPhaseEnter(MatchPhase phase, int turnSlot);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Fire(const std::string& eventName, double delay);
  std::unique_ptr<match_play::TouchTracker> tracker_;
};
