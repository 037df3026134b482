#pragma once
// The physics step's reports as signals: a body entered a trigger (the trigger
// first), two parties began touching (the reporting body first). They reach
// the enabled handlers in system order, inside the physics step.

#include "platform/sim/physics/reports.h"
#include "platform/sim/physics_frame/physics_system.h"
#include "simulation/state/sim_types.h"

struct ISignalOnTriggerEnter2D {
  virtual ~ISignalOnTriggerEnter2D() = default;
  virtual void OnTriggerEnter2D(Frame& f, EntityRef trigger, EntityRef entered) = 0;
};

struct ISignalOnCollisionEnter2D {
  virtual ~ISignalOnCollisionEnter2D() = default;
  virtual void OnCollisionEnter2D(Frame& f, const sim::physics::ContactReport& contact) = 0;
};

namespace rules {

// The engine's physics step, raising the two signals for what it reported.
class MatchPhysicsSystem2D final : public sim::PhysicsSystem2D {
 public:
  void Update(Frame& f) override;
};

}  // namespace rules
