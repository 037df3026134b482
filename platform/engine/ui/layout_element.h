#pragma once
// Overrides the sizes an object asks of its layout group (-1 leaves one as it is),
// or keeps the object out of the group's layout altogether.

#include "platform/engine/component.h"

namespace engine::ui {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine::ui
