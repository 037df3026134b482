/*
 * Creates the frame's physics world and finds an entity's body in it.
 */
#include "platform/sim/physics_frame/physics_frame.h"

#include <memory>


namespace sim {

ExtensionFactory PhysicsWorldExtension() {
  return [](const Frame&) -> std::unique_ptr<FrameExtension> { return std::make_unique<ValueExtension<physics::World>>(); };
}

physics::BodyId BodyOf(const Frame& f, EntityRef e) {
  const physics::World* world = PhysicsWorld(f);
  // The physics id holds only the index, so a dead reference is stopped here.
  if (world == nullptr || !f.Exists(e)) return {};
  return world->FindBody(PhysicsEntityId(e));
}

}  // namespace sim
