#pragma once
// Stand-in until the engine's own canvas group lands: alpha, interactable and
// whether the group takes pointer presses, for the object and everything under it.

#include "platform/engine/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
