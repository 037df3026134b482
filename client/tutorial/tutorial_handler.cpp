/*
 * Steps through _tutorialItem by giving an object its own canvas and hit tester, then destroying
 * both when its turn ends. _current is the index of the item to lift next, so the lifted one sits
 * at _current - 1; both ends of the list need a bounds check for that reason.
 */
#include "client/tutorial/tutorial_handler.h"

#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"

void TutorialHandler::TutorialItem::OnActive(int sortingOrder) {
  engine::GameObject* o = _hightlightObject.Get();
  // An item without an object lifts nothing but still takes its turn in the sequence.
  if (!o) return;
  auto* canvas = o->GetComponent<engine::ui::Canvas>();
  if (!canvas) canvas = o->AddComponent<engine::ui::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = sortingOrder;
  if (!o->GetComponent<engine::ui::GraphicRaycaster>()) o->AddComponent<engine::ui::GraphicRaycaster>();
}

void TutorialHandler::TutorialItem::OnFinished() {
  engine::GameObject* o = _hightlightObject.Get();
  if (!o) return;
  // Gone at the end of the frame; the object is drawn with its parent again from then on.
  if (auto* tester = o->GetComponent<engine::ui::GraphicRaycaster>()) o->GetRuntime().Destroy(tester);
  if (auto* canvas = o->GetComponent<engine::ui::Canvas>()) o->GetRuntime().Destroy(canvas);
}

void TutorialHandler::Start() {
  if (engine::ui::Image* blocker = _imageBlocker.Get()) blocker->Owner().SetActive(false);
}

void TutorialHandler::ShowNextTutorial() {
  const auto count = static_cast<int>(_tutorialItem.size());
  // With two items, the calls lift item 0, swap it for item 1, then put item 1 back, leaving
  // _current at 3. The fourth call finds 3 > 2 and returns.
  if (_current > count) return;
  if (_current > 0) _tutorialItem[static_cast<size_t>(_current - 1)].OnFinished();
  if (_current < count) _tutorialItem[static_cast<size_t>(_current)].OnActive(liftedSortingOrder);
  ++_current;
}

void TutorialHandler::HideTutorial() {
  if (_current < 0 || _current >= static_cast<int>(_tutorialItem.size())) return;
  if (engine::GameObject* o = _tutorialItem[static_cast<size_t>(_current)]._hightlightObject.Get()) o->SetActive(false);
}
