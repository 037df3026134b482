#include "platform/sim/physics_frame/physics_frame.h"

#include <memory>


namespace sim {

ExtensionFactory PhysicsWorldExtension() {
  return [](const Frame&) -> std::unique_ptr<FrameExtension> { return std::make_unique<ValueExtension<physics::World>>(); };
}

physics::World* PhysicsWorld(Frame& f) { return f.ExtensionValue<physics::World>(kPhysics2D); }

const physics::World* PhysicsWorld(const Frame& f) {
  // Extension() has no const form; nothing is changed through it here.
  return PhysicsWorld(const_cast<Frame&>(f));
}

EntityRef EntityOfPhysicsId(const Frame& f, uint32_t id) {
  if (id == 0 || id > static_cast<uint32_t>(f.Store().Capacity())) return EntityRef::None();
  const EntityRef e = f.Store().At(static_cast<int32_t>(id - 1));
  return f.Exists(e) ? e : EntityRef::None();
}

physics::BodyId BodyOf(const Frame& f, EntityRef e) {
  const physics::World* world = PhysicsWorld(f);
  if (world == nullptr || !f.Exists(e)) return {};
  return world->FindBody(PhysicsEntityId(e));
}

}  // namespace sim
