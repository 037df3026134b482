#pragma once
// How a screen is shown and hidden while its object stays alive: its opacity, whether
// its controls respond, and whether it takes pointer input. Groups nest: a control is
// interactable only if every group above it allows it (unless a group ignores its parents).

#include "platform/engine/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // A shown screen is opaque and takes input; a hidden one is transparent and inert.
  void SetShown(bool on) {
    alpha = on ? 1.0f : 0.0f;
    interactable = on;
    blocksRaycasts = on;
  }

  // Opacity, interactivity and hit-testing as the groups from here up combine them.
  float EffectiveAlpha() const;
  bool EffectiveInteractable() const;
  bool EffectiveBlocksRaycasts() const;

  // The combined state for any object: 1/true/true where no group is above it.
  static float AlphaOf(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
