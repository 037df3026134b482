#pragma once
// Moves the toggle of its object, when it already belongs to a group, into the
// nearest toggle group on its object or its parents; then removes itself.

#include "platform/engine/component.h"

class AutoToggleGrouper : public engine::Component {
 protected:
  void Start() override;
};
