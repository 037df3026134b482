#pragma once
// Wait conditions of the tutorial's target finder: routines that end once the
// screen holds what the next step points at.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class IT_WaitingFor : public engine::Component {
 public:
  virtual engine::Routine Wait() = 0;
};

// Ends once `_parent` has more than one child, `_delayAfterFound` seconds later.
class WaitingForChildCount : public IT_WaitingFor {
 public:
  engine::Ref<engine::GameObject> _parent;
  double _delayAfterFound = 0.5;
  engine::Routine Wait() override;
};
