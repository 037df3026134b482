#pragma once
// The engine's 2D physics system: advances the frame's world by one step and
// writes each body's position and rotation back into its entity's transform.

#include "platform/sim/physics/reports.h"
#include "platform/sim/system.h"

namespace sim {

class PhysicsSystem2D : public SystemMainThread {
 public:
  void Update(Frame& f) override;
  // What the last step reported (contacts that began, triggers entered).
  const physics::StepReports& LastReports() const { return reports_; }

 private:
  physics::StepReports reports_;
};

}  // namespace sim
