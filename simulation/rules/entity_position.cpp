/*
 * Reads prefer the body's position to the transform's, and writes go to the transform first and
 * then to the body if there is one.
 */
#include "simulation/rules/entity_position.h"

#include "platform/sim/engine_components.h"
#include "platform/sim/physics_frame/physics_frame.h"

namespace rules {

std::optional<FixedVector2> GetEntityPosition(const Frame& f, EntityRef e) {
  if (const sim::physics::World* world = sim::PhysicsWorld(f)) {
    if (const sim::physics::Body* body = world->Get(sim::BodyOf(f, e))) return body->Position;
  }
  if (const auto* t = f.Get<sim::Transform2D>(e)) return t->Position;
  return std::nullopt;
}

bool SetEntityPosition(Frame& f, EntityRef e, FixedVector2 position) {
  auto* t = f.Get<sim::Transform2D>(e);
  if (t == nullptr) return false;
  t->Position = position;
  // Having no world or body is not a failure: the transform has moved, and the result is still
  // true.
  if (sim::physics::World* world = sim::PhysicsWorld(f)) {
    const sim::physics::BodyId body = sim::BodyOf(f, e);
    if (!body.IsNull()) world->SetPosition(body, position);
  }
  return true;
}

}  // namespace rules
