/*
 * Turns touches and match phases into the lesson's events. Update feeds OnTouches, which during
 * DiscPrime leaves its findings in _shoot, _success and secondTouchModeEnabled; OnPhaseEnter reads
 * them later. A pass is decided at EndOfRoundFormationSelect and reported at the next TurnStart of
 * slot 0, while phases of other turns are ignored.
 */
#include "client/tutorial/custom_object_raycast.h"

#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_simulation.h"
#include "client/tutorial/quantum_tutorial.h"
#include "platform/engine/runtime.h"
#include "simulation/messages/events.h"
#include "simulation/rules/match_model.h"

void CustomObjectRaycast::Awake() { tracker_ = std::make_unique<match_play::TouchTracker>(); }

void CustomObjectRaycast::Start() {
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) {
    OnPhaseEnter(e.Match.Phase, QuantumTutorial::TurnSlot());
  });
}

void CustomObjectRaycast::OnDestroy() {
  QuantumEvents::UnsubscribeOwner(this);
  tracker_.reset();
}

void CustomObjectRaycast::Update() {
  if (!tracker_) return;
  // Taken before the match check, so touches from a frame without a match are dropped instead of
  // being judged.
  std::vector<match_play::FrameTouch> touches = tracker_->TakeFrame();
  QuantumSimulation* game = QuantumSimulation::Default();
  Frame* f = game && game->HasGame() ? game->Verified() : nullptr;
  if (!f) return;
  OnTouches(touches, rules::GetMatch(*f).Phase);
}

void CustomObjectRaycast::OnTouches(const std::vector<match_play::FrameTouch>& touches, MatchPhase phase) {
  if (touches.empty() || phase != MatchPhase::DiscPrime) return;
  firstTouch = touches[0];
  // Exactly two touches count. The flag then stays set, even if the second finger lifts, until
  // slot 0's next TurnStart clears it.
  if (touches.size() == 2) {
    secondTouch = touches[1];
    secondTouchModeEnabled = true;
  }
  if (TutorialManager* m = tutorialManager.Get()) m->OnActiveMaskClick();
  // Rewritten by each priming frame that has touches, so the last such frame decides whether a
  // shot was made.
  _shoot = firstTouch.phase == engine::ui::TouchPhase::Ended;
  _success = false;
}

void CustomObjectRaycast::OnPhaseEnter(MatchPhase phase, int turnSlot) {
  if (turnSlot != 0) return;
  switch (phase) {
    case MatchPhase::EndOfRoundFormationSelect:
      if (_step == 1) {
        _success = secondTouchModeEnabled;
        // Leaves _step at 1, so the next TurnStart fires "failed_2finger" and the lesson repeats;
        // with a second finger _step becomes 2 and "finish" follows.
        if (!_success) return;
      } else {
        _success = true;
      }
      ++_step;
      break;
    case MatchPhase::TurnEnd:
      if (_shoot && !_success) Fire("failed", 0);
      break;
    case MatchPhase::TurnStart:
      secondTouchModeEnabled = false;
      if (_success && _step == 2) Fire("finish", 0);
      else if (_success && _step == 1) Fire("multiFinger", 0);
      else if (!_success && _step == 1) Fire("failed_2finger", kRetryDelay);
      else if (!_success && _step == 0) Fire("onefinger", kRetryDelay);
      break;
    default:
      break;
  }
}

void CustomObjectRaycast::Fire(const std::string& eventName, double delay) {
  if (delay <= 0) {
    if (TutorialManager* m = tutorialManager.Get()) m->TriggerEvent(eventName);
    return;
  }
  // SetEvent takes the name by value because the coroutine outlives the caller's reference.
  StartRoutine(SetEvent(eventName, delay));
}

void CustomObjectRaycast::Done() {
  if (TutorialManager* m = tutorialManager.Get()) m->OnActiveMaskClick();
}

engine::Routine CustomObjectRaycast::SetEvent(std::string eventName, double delayTime) {
  co_await engine::WaitForSeconds(delayTime);
  if (TutorialManager* m = tutorialManager.Get()) m->TriggerEvent(eventName);
}
