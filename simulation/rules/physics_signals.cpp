/*
 * Runs the engine's physics step, then raises one signal per reported trigger entry and, after all
 * of those, one per reported contact.
 */
#include "simulation/rules/physics_signals.h"

#include "platform/sim/physics_frame/physics_frame.h"

namespace rules {

void MatchPhysicsSystem2D::Update(Frame& f) {
  // Must come first: LastReports is read for what this step produced.
  sim::PhysicsSystem2D::Update(f);
  for (const sim::physics::TriggerReport& r : LastReports().Triggers()) {
    f.Signal(&ISignalOnTriggerEnter2D::OnTriggerEnter2D, sim::EntityOfPhysicsId(f, r.TriggerEntity),
             sim::EntityOfPhysicsId(f, r.Entity));
  }
  for (const sim::physics::ContactReport& r : LastReports().Contacts())
    f.Signal(&ISignalOnCollisionEnter2D::OnCollisionEnter2D, r);
}

}  // namespace rules
