/*
 * Translates settings, map colliders and entity prototypes into descriptions the physics world
 * accepts. Map colliders and entities share the same layer lookup and shape conversion.
 * AddMapStatics puts its colliders into the world itself, while DescribeEntityPhysics only
 * describes and leaves the adding to its caller. Errors travel as text, and an empty text means
 * success.
 */
#include "simulation/rules/stadium_physics.h"

namespace rules {

void ConfigureLayers(physics::CollisionLayers& layers, const PhysicsLayerSettings& settings) {
  for (int32_t i = 0; i < physics::kLayerCount; ++i) {
    layers.SetName(i, settings.Names[static_cast<size_t>(i)]);
    layers.IgnoreAll(i);
  }
  // Starts only once all layers are cleared; in a single loop a later IgnoreAll could wipe a pair
  // set for an earlier layer.
  for (int32_t i = 0; i < physics::kLayerCount; ++i) {
    for (int32_t j = 0; j < physics::kLayerCount; ++j) {
      // Bit j of entry i stands for the pair i and j: a mask of binary 101 for layer 0 makes it
      // collide with layers 0 and 2. A clear bit does nothing, so it never undoes a pair set
      // before.
      if ((settings.Collides[static_cast<size_t>(i)] >> j) & 1U) layers.SetCollision(i, j, true);
    }
  }
}

// Any kind other than Circle becomes a box.
physics::Shape ToPhysicsShape(const ShapeDesc& shape, sim::FixedVector2 at) {
  return shape.Type == ShapeDesc::Kind::Circle ? physics::Shape::Circle(at, shape.Radius)
                                               : physics::Shape::Box(at, shape.HalfExtents);
}

// Leaves the error text untouched when the name is found, so callers pass in an empty one.
int32_t ResolveLayer(const PhysicsLayerSettings& settings, const std::string& name, const std::string& owner,
                     std::string& error) {
  const int32_t layer = settings.Find(name);
  if (layer < 0) error = owner + ": unknown layer '" + name + "'";
  return layer;
}

// Type stays None after an error, just as for an entity without physics, so callers must look at
// Error first.
EntityPhysics DescribeEntityPhysics(const EntityPrototype& entity, const PhysicsLayerSettings& settings,
                                    uint32_t physicsEntity) {
  EntityPhysics out;
  const auto* collider = entity.Find<sim::PhysicsCollider2DPrototype>();
  const auto* body = entity.Find<sim::PhysicsBody2DPrototype>();
  const auto* transform = entity.Find<sim::Transform2DPrototype>();
  const std::string owner = "entity '" + entity.Name + "'";
  if (collider == nullptr) {
    if (body != nullptr) out.Error = owner + ": a body needs a collider";
    return out;
  }
  if (transform == nullptr) {
    out.Error = owner + ": a collider needs a transform";
    return out;
  }
  const int32_t layer = ResolveLayer(settings, collider->Layer, owner, out.Error);
  if (layer < 0) return out;
  if (body == nullptr) {
    out.Type = EntityPhysics::Kind::Static;
    out.Static.Geometry = ToPhysicsShape(collider->Shape, transform->Position);
    out.Static.Layer = layer;
    out.Static.Trigger = collider->IsTrigger;
    out.Static.Entity = physicsEntity;
    out.Static.Restitution = collider->Restitution;
    out.Static.Name = entity.Name;
    out.Static.Tag = "";  // a literal, not an empty view: the world copies the bytes
    return out;
  }
  // A body description carries a radius and no shape or trigger flag, so a box or a trigger could
  // not be passed on.
  if (collider->Shape.Type != ShapeDesc::Kind::Circle || collider->IsTrigger) {
    out.Error = owner + ": a body's collider must be a solid circle";
    return out;
  }
  out.Type = EntityPhysics::Kind::Body;
  physics::BodyDesc& d = out.Body;
  d.Entity = physicsEntity;
  d.Position = transform->Position;
  d.Rotation = transform->Rotation;
  d.Radius = collider->Shape.Radius;
  d.Mass = body->Mass;
  d.Restitution = collider->Restitution;
  d.LinearDrag = body->LinearDrag;
  d.AngularDrag = body->AngularDrag;
  d.Layer = layer;
  d.Kinematic = body->Kinematic;
  return out;
}

// Colliders added before a refusal stay in the world, which is then only partly filled.
std::string AddMapStatics(physics::World& world, const Map& map, const PhysicsLayerSettings& settings) {
  for (const sim::StaticColliderDesc& desc : map.StaticColliders) {
    const std::string owner = "static collider '" + desc.Name + "'";
    std::string error;
    const int32_t layer = ResolveLayer(settings, desc.Layer, owner, error);
    if (layer < 0) return error;
    physics::StaticDesc s;
    s.Geometry = ToPhysicsShape(desc.Shape, desc.Position);
    s.Layer = layer;
    s.Restitution = desc.Restitution;
    s.Name = desc.Name;
    s.Tag = desc.Tag;
    if (world.AddStatic(s) < 0) return owner + ": refused by the physics world (full, or name or tag too long)";
  }
  return {};
}

}  // namespace rules
