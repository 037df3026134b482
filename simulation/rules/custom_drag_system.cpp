#include "simulation/rules/custom_drag_system.h"

#include "platform/log/log.h"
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
  if (const CustomDragConfig* config = Settings(f, entity, *effector, false)) config->ApplyDrag(f, entity);
}

void CustomDragSystem::OnAdded(Frame& f, EntityRef entity, CustomDragEffector* effector) {
  if (const CustomDragConfig* config = Settings(f, entity, *effector, true)) config->OnAdded(f, entity);
}

}  // namespace rules
