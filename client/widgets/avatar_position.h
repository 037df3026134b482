#pragma once
// Puts the tutorial's avatar in the middle (0), at the right (1) or at the left (-1)
// of the bottom edge by its rect's anchors and pivot; any other value changes nothing.

#include "platform/engine/component.h"

class AvatarPosition : public engine::Component {
 public:
  void SetPos(int pos);
};
