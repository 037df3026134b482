/*
 * A single press runs through the whole UI item: OnPointerDown sets onWaiting and starts
 * PointerDown, which waits, presses the button and calls Done. Done reports to the tutorial
 * manager and leaves it to call DestroyHelper a little later. If the item is disabled while a
 * press is pending, OnDisable enters the same path at Done.
 */
#include "client/tutorial/tutorial_raycast_item.h"

#include "client/tutorial/tutorial_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/log/log.h"

void UIObjectRaycast::Start() {
  engine::GameObject& o = Owner();
  auto* canvas = o.GetComponent<engine::ui::Canvas>();
  if (!canvas) {
    canvas = o.AddComponent<engine::ui::Canvas>();
    // Remembered only when added here: DestroyHelper destroys what this holds, but merely turns
    // overrideSorting off on a canvas the object already had.
    addedCanvas_ = canvas;
  }
  canvas->overrideSorting = true;
  if (TutorialManager* m = tutorialManager.Get()) canvas->sortingOrder = m->FullMaskSortingOrder() + 1;
  if (!o.GetComponent<engine::ui::GraphicRaycaster>()) addedTester_ = o.AddComponent<engine::ui::GraphicRaycaster>();
}

void UIObjectRaycast::OnPointerDown(engine::ui::PointerEvent&) {
  // One press at a time: a press while one is handled would press the control twice.
  if (onWaiting) return;
  onWaiting = true;
  StartRoutine(PointerDown());
}

engine::Routine UIObjectRaycast::PointerDown() {
  if (waitResponse) co_await engine::WaitUntil([this] { return !waitResponse; });
  co_await engine::WaitForSeconds(maskDelayEvent);
  onMaskClick.Invoke();
  // Taken before Press, which may destroy this component; afterwards only the local token is read,
  // not a member.
  const engine::LifeToken alive = Token();
  // The control does what it always does (it may load another screen).
  if (auto* button = GetComponent<engine::ui::Button>()) button->Press();
  if (*alive) Done();
}

void UIObjectRaycast::Done() {
  // Cleared first, so an OnDisable that follows from DestroyHelper returns at once and does not
  // call Done again.
  onWaiting = false;
  TutorialManager* manager = tutorialManager.Get();
  if (!manager) {
    DestroyHelper();
    return;
  }
  manager->OnActiveMaskClick();
  engine::Ref<UIObjectRaycast> self = this;
  // The wait runs on the manager because OnDisable stops this component's own routines. The ref is
  // passed as a parameter, which the coroutine frame keeps; a capture would die with the temporary
  // lambda.
  manager->StartRoutine([](engine::Ref<UIObjectRaycast> item) -> engine::Routine {
    co_await engine::WaitForSeconds(kHelperLife);
    if (UIObjectRaycast* i = item.Get()) i->DestroyHelper();
  }(self));
}

void UIObjectRaycast::DestroyHelper() {
  engine::Runtime& runtime = GetRuntime();
  if (engine::Component* tester = addedTester_.Get()) {
    tester->SetEnabled(false);
    runtime.Destroy(tester);
  }
  if (engine::Component* canvas = addedCanvas_.Get()) {
    canvas->SetEnabled(false);
    runtime.Destroy(canvas);
  } else if (auto* own = GetComponent<engine::ui::Canvas>()) {
    own->overrideSorting = false;
  }
  SetEnabled(false);
  runtime.Destroy(this);
}

void UIObjectRaycast::OnDisable() {
  if (!onWaiting) return;
  StopAllRoutines();
  Done();
}

void GameObjectRaycast::OnBeginDrag(engine::ui::PointerEvent&) { dflog::Info("OnBeginDrag"); }

void GameObjectRaycast::OnDrag(engine::ui::PointerEvent&) {
  dflog::Info("OnDrag");
  dflog::Error("OnMouseDrag");
}

void GameObjectRaycast::OnEndDrag(engine::ui::PointerEvent&) { dflog::Info("OnEndDrag"); }
