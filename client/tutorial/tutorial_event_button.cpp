/*
 * Turns a press of the button on the same object into eventName, sent to the linked or existing
 * manager.
 */
#include "client/tutorial/tutorial_event_button.h"

#include "platform/engine/ui/button.h"

void TutorialEventButton::Awake() {
  auto* button = GetComponent<engine::ui::Button>();
  if (!button) return;
  button->onClick.AddListener([this] {
    TutorialManager* m = tutorialManager.Get();
    if (!m) m = TutorialManager::Existing();
    if (m) m->TriggerEvent(eventName);
  });
}
