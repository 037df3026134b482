/*
 * Wakes, registers, shows and hides full screens. Awake registers the page with the UI manager,
 * runs the subclass's OnAwake and then hides the page unless it is the starting one. Toggle is the
 * path that also tells the subclass through OnToggle.
 */
#include "client/services/page.h"

#include "client/services/ui_manager.h"
#include "platform/log/log.h"

void Page::Awake() {
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  UI_Manager* manager = UI_Manager::Instance();
  if (!manager) {
    // Without a manager the page still runs OnAwake, but it is neither registered nor hidden.
    dflog::Error("Page " + Owner().Name() + " woke without a UI manager");
    OnAwake();
    return;
  }
  manager->RegisterPage(PageID, this);
  OnAwake();
  // The starting page is only recorded as open and keeps its canvas group as it was; the others
  // are hidden through InternalToggle, so OnToggle is not called while waking.
  if (PageID == manager->StartingPage) manager->OpenPage = PageID;
  else InternalToggle(false);
}

void Page::InternalToggle(bool on) {
  engine::CanvasGroup* group = _canvasGroup.Get();
  if (!group) {
    dflog::Error("Page " + Owner().Name() + " has no canvas group to show or hide");
    return;
  }
  group->SetShown(on);
}

void Page::Toggle(bool on, const StateData& state) {
  InternalToggle(on);
  OnToggle(on, state);
}
