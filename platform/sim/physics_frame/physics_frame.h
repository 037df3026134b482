#pragma once
// The 2D physics world as part of the frame: held in the frame's physics
// extension slot, so copies, snapshots and checksums take it along. Bodies and
// the colliders an entity owns carry the entity's physics id, index + 1.

#include <cstdint>

#include "platform/sim/frame.h"
#include "platform/sim/frame_extension.h"
#include "platform/sim/physics/world.h"
#include "platform/sim/physics/world_state.h"

namespace sim {

// For SimulationSetup::Extensions[kPhysics2D]: every frame starts with an empty world.
ExtensionFactory PhysicsWorldExtension();

// nullptr when the simulation was set up without physics.
inline physics::World* PhysicsWorld(Frame& f) { return f.ExtensionValue<physics::World>(kPhysics2D); }
inline const physics::World* PhysicsWorld(const Frame& f) {
  // Extension() has no const form; nothing is changed through it here.
  return PhysicsWorld(const_cast<Frame&>(f));
}

constexpr uint32_t PhysicsEntityId(EntityRef e) { return e.IsNone() ? 0U : static_cast<uint32_t>(e.Index) + 1U; }
// The live entity with that physics id, or none.
inline EntityRef EntityOfPhysicsId(const Frame& f, uint32_t id) {
  if (id == 0 || id > static_cast<uint32_t>(f.Store().Capacity())) return EntityRef::None();
  return f.Store().At(static_cast<int32_t>(id - 1));
}
// The entity's body, or a null id.
physics::BodyId BodyOf(const Frame& f, EntityRef e);

}  // namespace sim
