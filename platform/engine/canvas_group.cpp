/*
 * Combines the canvas groups on an object and its ancestors into one opacity or one yes/no answer.
 * The static queries each fold a field over the same upward walk, and the member versions start
 * that walk at the group's own object.
 */
#include "platform/engine/canvas_group.h"

namespace engine {
namespace {

// Walks the groups from `object` up, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    const CanvasGroup* g = o->GetComponent<CanvasGroup>();
    // A disabled group is passed over entirely, so its ignoreParentGroups does not stop the walk
    // either.
    if (!g || !g->Enabled()) continue;
    visit(*g);
    // Tested after the visit: the group's own values still count, only those above it are dropped.
    if (g->ignoreParentGroups) return;
  }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1;
  // Opacities multiply: 0.5 inside a parent of 0.5 gives 0.25.
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

float CanvasGroup::EffectiveAlpha() const { return AlphaOf(Owner()); }
bool CanvasGroup::EffectiveInteractable() const { return InteractableAt(Owner()); }
bool CanvasGroup::EffectiveBlocksRaycasts() const { return BlocksRaycastsAt(Owner()); }

}  // namespace engine
