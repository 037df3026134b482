#pragma once
// The layout pass: content size fitters and layout groups size and place the
// objects under a root, top down, from the sizes their contents ask for.

#include "platform/engine/ui/layout_math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class LayoutRebuilder {
 public:
  static void Rebuild(GameObject& root);
  // The minimum, preferred and flexible size an object asks for along one axis.
  static LayoutSizes SizesOf(const GameObject& object, bool vertical);
};

}  // namespace engine::ui
