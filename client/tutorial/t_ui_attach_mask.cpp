/*
 * Places a tour's mask over its target and routes presses to the right object. Attach registers
 * the mask with the manager, makes the target clickable, copies its anchors and then positions the
 * mask; Update repeats only the positioning. T_Find_Gameobject puts a delay, an optional wait and
 * a search in front of the same Attach. UI targets are measured through their canvas rectangles,
 * sprites through the match camera.
 */
#include "client/tutorial/t_ui_attach_mask.h"

#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_simulation.h"
#include "client/tutorial/coach_pointer.h"
#include "client/tutorial/tutorial_raycast_item.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

void T_UIAttachMask::Attach() {
  if (TutorialManager* m = _tutorialManager.Get()) m->ActiveMask(&Owner(), false);
  SetTargetClickable();
  _myRect = &Owner();
  auto* mine = GetComponent<engine::ui::RectTransform>();
  engine::GameObject* t = target.Get();
  // Anchors and pivot are taken over before SetPosition, which measures the mask's present
  // rectangle and would otherwise work from the old layout. A target without a RectTransform
  // leaves them unchanged.
  if (auto* theirs = t ? t->GetComponent<engine::ui::RectTransform>() : nullptr; mine && theirs) {
    mine->geometry.anchorMin = theirs->geometry.anchorMin;
    mine->geometry.anchorMax = theirs->geometry.anchorMax;
    mine->geometry.pivot = theirs->geometry.pivot;
  }
  SetPosition();
}

void T_UIAttachMask::SetTargetClickable() {
  // With selfEvent the mask itself is registered for presses, otherwise the target is.
  engine::GameObject* clickable = selfEvent ? &Owner() : target.Get();
  if (TutorialManager* m = _tutorialManager.Get()) m->AddGraphicsRaycast(clickable, _targetType);
  if (engine::GameObject* t = target.Get())
    if (auto* item = t->GetComponent<TutorialRaycastItem>()) {
      item->maskDelayEvent = _maskDelayEvent;
      if (waitForResponse) {
        item->waitResponse = true;
        StartRoutine(WaitResponse(item));
      }
    }
  // Presses fall through the mask onto the target, unless the mask itself takes them.
  for (auto* image : Owner().GetComponents<engine::ui::Image>()) image->raycastTarget = selfEvent;
}

void T_UIAttachMask::SetPosition() {
  engine::GameObject* t = target.Get();
  auto* mine = GetComponent<engine::ui::RectTransform>();
  if (!t || !mine || !Owner().Parent()) return;
  // A GameObject target without a sprite falls through to the rectangle route below.
  if (_targetType == TargetType::GameObject)
    if (auto* sprite = t->GetComponent<engine::fx::SpriteRenderer>()) return PlaceOverWorld(*sprite);
  // Canvas space stands for the screen here: the mask's centre goes on the target's,
  // its offset from the parent's centre scaled by the ratio.
  engine::ui::Canvas::ForceUpdateCanvases();
  const engine::ui::Rect there = engine::ui::WorldRectOf(*t);
  const engine::ui::Rect parent = engine::ui::WorldRectOf(*Owner().Parent());
  const engine::ui::Rect now = engine::ui::WorldRectOf(Owner());
  // With the parent's centre at 400, the target's at 500 and a ratio of 0.5, the offset is 50 and
  // the mask's centre belongs at 450.
  const engine::ui::Vec2 offset{(there.x + there.width / 2 - (parent.x + parent.width / 2)) * ratio.x,
                                (there.y + there.height / 2 - (parent.y + parent.height / 2)) * ratio.y};
  const engine::ui::Vec2 centre{parent.x + parent.width / 2 + offset.x, parent.y + parent.height / 2 + offset.y};
  engine::ui::Rect local = mine->LocalRect();
  // Only the difference is added: a mask centred at 420 that belongs at 450 moves by 30. The size
  // stays, and a repeated call with nothing changed adds zero.
  local.x += centre.x - (now.x + now.width / 2);
  local.y += centre.y - (now.y + now.height / 2);
  mine->SetLocalRect(local);
}

// A scene object lies in the stadium's world: through the match camera onto the
// screen's canvas, scaled from the screen's centre by the ratio. Before the match
// runs there is no camera fit yet; an always-updated mask follows once it does.
void T_UIAttachMask::PlaceOverWorld(const engine::fx::SpriteRenderer& sprite) {
  QuantumSimulation* game = QuantumSimulation::Default();
  const Frame* f = game && game->IsRunning() ? game->Verified() : nullptr;
  if (!f) return;
  const engine::ui::Vec2 at = match_play::MatchCamera::ToCanvas(*f, {sprite.position.x, sprite.position.y});
  engine::GameObject* top = &Owner();
  while (top->Parent()) top = top->Parent();
  const engine::ui::Rect screen = engine::ui::WorldRectOf(*top);
  const engine::ui::Vec2 centre{screen.x + screen.width / 2, screen.y + screen.height / 2};
  PlaceCentreAt(Owner(), {centre.x + (at.x - centre.x) * ratio.x, centre.y + (at.y - centre.y) * ratio.y});
}

engine::Routine T_UIAttachMask::WaitResponse(engine::Ref<TutorialRaycastItem> item) {
  if (TutorialRaycastItem* i = item.Get()) i->waitResponse = false;
  co_await engine::WaitForSeconds(0);
}

void T_UIAttachMask::Update() {
  engine::GameObject* t = target.Get();
  // While the target is inactive the mask keeps its last place.
  if (alwaysUpdate && t && t->ActiveInHierarchy()) SetPosition();
}

void T_Find_Gameobject::FindTarget() {
  // Only the pictures are switched off; the object is made active before its routine starts.
  ToggleVisual(false);
  Owner().SetActive(true);
  StartRoutine(GetTarget());
}

engine::Routine T_Find_Gameobject::GetTarget() {
  co_await engine::WaitForSeconds(_findDelay);
  // The wait is optional and starts after the delay. The search then runs once, when the awaited
  // content has had its chance to appear.
  if (IT_WaitingFor* waiting = t_WaitingFor.Get()) co_await waiting->Wait();
  engine::GameObject* found = RecursiveFindChild(lookParent.Get(), targetName);
  // A failed search leaves the mask hidden and unattached, and the previous target stays as it
  // was.
  if (!found) co_return;
  // Must be set before Attach, which reads the target for the raycast item, the anchors and the
  // position.
  target = found;
  ToggleVisual(true);
  Attach();
}

engine::GameObject* T_Find_Gameobject::RecursiveFindChild(engine::GameObject* parent, std::string_view childName) {
  // Ends the search when no parent is given. The parent's own name is not compared, only those of
  // its descendants.
  if (!parent) return nullptr;
  for (engine::GameObject* child : parent->Children()) {
    if (child->Name() == childName) return child;
    if (engine::GameObject* found = RecursiveFindChild(child, childName)) return found;
  }
  return nullptr;
}

// Attaches to the target already held, without the delay, the wait or the search of FindTarget.
void T_Find_Gameobject::Activate() {
  ToggleVisual(true);
  Attach();
}

void T_Find_Gameobject::ToggleVisual(bool active) {
  for (auto* image : Owner().GetComponentsInChildren<engine::ui::Image>(true)) image->SetEnabled(active);
}
