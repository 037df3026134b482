/*
 * Runs CustomDragConfig on the entities that carry a CustomDragEffector: OnAdded prepares the body
 * once, and Update then takes one step of drag off it, using the config and body that bound_ keeps
 * between steps.
 */
#include "simulation/rules/custom_drag_system.h"

#include "platform/log/log.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/rules/custom_drag_config.h"

namespace rules {

namespace {

// The settings are required: an effector without them is a data fault, reported when it appears.
const CustomDragConfig* Settings(const Frame& f, EntityRef entity, const CustomDragEffector& effector, bool report) {
  const CustomDragConfig* config = effector.Config.Resolve(f);
  if (config == nullptr && report) {
    dflog::Error("[DEBUG] CustomDragEffector of entity " + entity.ToString() + " names no CustomDragConfig (" +
                 effector.Config.ToString() + ")");
  }
  return config;
}

}  // namespace

void CustomDragSystem::Update(Frame& f, EntityRef entity, CustomDragEffector* effector) {
  sim::physics::World* world = sim::PhysicsWorld(f);
  if (world == nullptr) return;
  const auto bound = bound_.Find(f, world, entity, effector->Config);
  // An unresolved config is passed over in silence, since OnAdded has already logged it and an
  // error here would repeat every step.
  if (bound.Config != nullptr) bound.Config->ApplyDrag(*world, bound.Body, f.DeltaTime());
}

void CustomDragSystem::OnAdded(Frame& f, EntityRef entity, CustomDragEffector* effector) {
  if (const CustomDragConfig* config = Settings(f, entity, *effector, true)) config->OnAdded(f, entity);
}

}  // namespace rules
