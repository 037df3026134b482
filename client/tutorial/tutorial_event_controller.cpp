/*
 * Maps three simulation events to fixed hint names and raises OnShowTutorialEvent with the record
 * of that name. Start copies the records from eventsList into the map that Show searches, so a
 * record added to the list later is not found, and a name without a record shows nothing.
 */
#include "client/tutorial/tutorial_event_controller.h"

#include "client/match_play/quantum_events.h"
#include "simulation/messages/events.h"

void TutorialEventController::Start() {
  QuantumEvents::Subscribe<EventMatchPhaseEnter>(this, [this](const EventMatchPhaseEnter& e) { OnPhaseEnter(e.Match.Phase); });
  QuantumEvents::Subscribe<EventBallTouchingTheWallEvent>(
      this, [this](const EventBallTouchingTheWallEvent& e) { OnBallTouchingTheWall(e.isClose); });
  QuantumEvents::Subscribe<EventDiscCloseToWallSelectedEvent>(
      this, [this](const EventDiscCloseToWallSelectedEvent&) { OnDiscCloseToWallSelected(); });
  // Each name once: a later record of a name already there is left out.
  for (const TutorialEventSO& record : eventsList) events.emplace(record.Name, record);
}

// The handlers capture this, so they must not outlive the component; the owner given in Start
// identifies all three.
void TutorialEventController::OnDestroy() { QuantumEvents::UnsubscribeOwner(this); }

void TutorialEventController::OnPhaseEnter(MatchPhase phase) {
  if (phase == MatchPhase::RoundStart) Show("Foul");
}

void TutorialEventController::OnBallTouchingTheWall(int isClose) {
  if (isClose == 1) Show("CurveShot");
}

void TutorialEventController::OnDiscCloseToWallSelected() { Show("SecondTouchMode"); }

void TutorialEventController::Show(const std::string& name) {
  auto it = events.find(name);
  if (it != events.end()) OnShowTutorialEvent.Invoke(it->second);
}
