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
physics::World* PhysicsWorld(Frame& f);
const physics::World* PhysicsWorld(const Frame& f);

constexpr uint32_t PhysicsEntityId(EntityRef e) { return e.IsNone() ? 0U : static_cast<uint32_t>(e.Index) + 1U; }
// The live entity with that physics id, or none.
EntityRef EntityOfPhysicsId(const Frame& f, uint32_t id);
// The entity's body, or a null id.
physics::BodyId BodyOf(const Frame& f, EntityRef e);

}  // namespace sim
