/*
 * Builds the entities of the stadium map when the simulation starts. MaterializeMap first creates
 * every entity, then sets up the physics layers and the map's own colliders, and last gives each
 * entity its transform, physics and game components. Faults in the map or the physics are logged
 * and the rest is still built.
 */
#include "simulation/rules/entity_prototype_system.h"

#include "platform/log/log.h"
#include "platform/sim/engine_components.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/rules/component_prototypes.h"
#include "simulation/rules/simulation_settings.h"
#include "simulation/rules/stadium_physics.h"

namespace rules {

namespace {

void BindPhysics(sim::physics::World& world, const sim::PhysicsLayerSettings& layers,
                 const sim::EntityPrototype& proto, EntityRef e) {
  const EntityPhysics physics = DescribeEntityPhysics(proto, layers, sim::PhysicsEntityId(e));
  if (!physics.Error.empty()) {
    dflog::Error("[DEBUG] Map " + physics.Error);
    return;
  }
  // The add happens inside the condition: && calls AddBody only for the Body kind, and a null
  // handle means refusal. AddStatic below works alike, with a negative result.
  if (physics.Type == EntityPhysics::Kind::Body && world.AddBody(physics.Body).IsNull()) {
    dflog::Error("[DEBUG] Map entity '" + proto.Name + "': the physics world refused its body");
  }
  if (physics.Type == EntityPhysics::Kind::Static && world.AddStatic(physics.Static) < 0) {
    dflog::Error("[DEBUG] Map entity '" + proto.Name + "': the physics world refused its collider");
  }
}

}  // namespace

std::vector<EntityRef> MaterializeMap(Frame& f, const sim::Map& map) {
  std::vector<EntityRef> created;
  created.reserve(map.Entities.size());
  // All entities exist before any component is added, so a component can refer to an entity later
  // in the map. Index i here matches map.Entities[i].
  for (size_t i = 0; i < map.Entities.size(); ++i) created.push_back(f.Create());
  const proto::MapEntities context(created);

  sim::physics::World* world = sim::PhysicsWorld(f);
  const sim::PhysicsLayerSettings noLayers;
  const sim::PhysicsLayerSettings* named = GetPhysicsLayers(f);
  const sim::PhysicsLayerSettings& layers = named != nullptr ? *named : noLayers;
  if (world == nullptr) {
    dflog::Error("[DEBUG] The simulation has no physics world: the map's colliders are left out");
  } else {
    ConfigureLayers(world->MutableLayers(), layers);
    if (const std::string error = AddMapStatics(*world, map, layers); !error.empty()) dflog::Error("[DEBUG] Map " + error);
  }

  for (size_t i = 0; i < map.Entities.size(); ++i) {
    const sim::EntityPrototype& proto = map.Entities[i];
    const EntityRef e = created[i];
    if (e.IsNone()) {
      dflog::Error("[DEBUG] Map entity '" + proto.Name + "' could not be created: the entity store is full");
      // The None entry stays in the list, which keeps the later indexes aligned with the map.
      continue;
    }
    // Transform and physics first, so that the game components' added handlers find the body.
    if (const auto* t = proto.Find<sim::Transform2DPrototype>()) f.Add(e, sim::Transform2D{t->Position, t->Rotation});
    if (world != nullptr) BindPhysics(*world, layers, proto, e);
    for (const auto& component : proto.Components) {
      if (const auto* game = dynamic_cast<const proto::GamePrototype*>(component.get())) game->AddToEntity(f, e, context);
    }
  }
  return created;
}

void EntityPrototypeSystem::OnInit(Frame& f) {
  // The cast gives null both for no map and for an asset of another type, so one check covers the
  // two.
  const auto* map = dynamic_cast<const sim::Map*>(f.Map());
  if (map == nullptr) {
    dflog::Error("[DEBUG] No stadium map with id " + std::to_string(f.Global().Map.Id) + ": no entities were made");
    return;
  }
  MaterializeMap(f, *map);
}

}  // namespace rules
