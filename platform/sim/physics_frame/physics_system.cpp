/*
 * Steps the frame's world, then copies body poses to the transforms of their entities.
 */
#include "platform/sim/physics_frame/physics_system.h"

#include "platform/sim/engine_components.h"
#include "platform/sim/physics_frame/physics_frame.h"

namespace sim {

void PhysicsSystem2D::Update(Frame& f) {
  physics::World* world = PhysicsWorld(f);
  if (world == nullptr) return;
  // The step comes first so that the transforms receive this step's result, not the previous
  // one's.
  world->Step(f.DeltaTime(), &reports_);
  for (int32_t slot = 0; slot < world->BodySlotCount(); ++slot) {
    const physics::Body* body = world->Get(world->BodyAt(slot));
    if (body == nullptr) continue;
    if (auto* t = f.Get<Transform2D>(EntityOfPhysicsId(f, body->Entity))) {
      t->Position = body->Position;
      t->Rotation = body->Rotation;
    }
  }
}

}  // namespace sim
