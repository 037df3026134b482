#pragma once
// Turns the stadium's data into the physics world's terms: layer names and
// collisions from the simulation settings, shapes, and the map's static
// colliders. Failures are texts naming the collider and what is wrong.

#include <string>

#include "platform/sim/assets/map_asset.h"
#include "platform/sim/assets/physics_layers.h"
#include "platform/sim/physics/world.h"

namespace rules {

namespace physics = sim::physics;
using sim::EntityPrototype;
using sim::Map;
using sim::PhysicsLayerSettings;
using sim::ShapeDesc;

// Names every layer and sets which pairs collide; unlisted pairs do not.
void ConfigureLayers(physics::CollisionLayers& layers, const PhysicsLayerSettings& settings);

physics::Shape ToPhysicsShape(const ShapeDesc& shape, sim::FixedVector2 at);

// The layer's index; an error text (and -1) for a name the settings lack.
int32_t ResolveLayer(const PhysicsLayerSettings& settings, const std::string& name, const std::string& owner,
                     std::string& error);

// What an entity prototype asks of the physics world: a body (a transform, a
// body and a circle collider), a static collider it owns (a collider without a
// body: the goal triggers), or nothing. Error texts name the entity.
struct EntityPhysics {
  enum class Kind { None, Body, Static };
  Kind Type = Kind::None;
  physics::BodyDesc Body;
  physics::StaticDesc Static;
  std::string Error;
};
EntityPhysics DescribeEntityPhysics(const EntityPrototype& entity, const PhysicsLayerSettings& settings,
                                    uint32_t physicsEntity);

// Adds the map's walls, posts and nets; stops at the first collider refused.
std::string AddMapStatics(physics::World& world, const Map& map, const PhysicsLayerSettings& settings);

}  // namespace rules
