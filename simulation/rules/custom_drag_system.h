#pragma once
// Applies each body's custom drag once per step, right after the physics step.

#include "platform/sim/signals.h"
#include "platform/sim/system.h"
#include "simulation/rules/effector_binding.h"
#include "simulation/state/components.h"

class CustomDragConfig;

namespace rules {

class CustomDragSystem : public sim::SystemMainThreadFilter<CustomDragEffector>,
                         public sim::ISignalOnComponentAdded<CustomDragEffector> {
 public:
  void Update(Frame& f, EntityRef entity, CustomDragEffector* effector) override;
  void OnAdded(Frame& f, EntityRef entity, CustomDragEffector* effector) override;

 private:
  EffectorBinding<CustomDragConfig> bound_;
};

}  // namespace rules
