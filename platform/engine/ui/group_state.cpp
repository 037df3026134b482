/*
 * Folds enabled canvas groups into one state, where opacities multiply and a single refusal
 * switches a permission off for what lies below.
 */
#include "platform/engine/ui/group_state.h"

#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"

namespace engine::ui {

GroupState ChildGroup(const GroupState& parent, const GameObject& object) {
  GroupState state = parent;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->Enabled()) continue;
    // The reset comes before the group's own values: 0.5 above and 0.5 here give 0.5, not 0.25.
    if (group->ignoreParentGroups) state = GroupState{};
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  return state;
}

GroupState EffectiveGroup(const GameObject& object) {
  return {CanvasGroup::AlphaOf(object), CanvasGroup::InteractableAt(object),
          CanvasGroup::BlocksRaycastsAt(object)};
}

}  // namespace engine::ui
