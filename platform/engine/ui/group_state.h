#pragma once
// What the canvas groups above an object allow: how opaque it is drawn, whether
// its controls are interactable and whether it takes pointer presses at all.

namespace engine {
class GameObject;
}

namespace engine::ui {

struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

GroupState EffectiveGroup(const GameObject& object);
// The state of `object` given the state of its parent (one step of a walk down the tree).
GroupState ChildGroup(const GroupState& parent, const GameObject& object);

}  // namespace engine::ui
