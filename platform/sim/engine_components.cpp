/*
 * Registers Transform2D with no flags, together with the function that streams it.
 */
#include "platform/sim/engine_components.h"

#include "platform/sim/component_registry.h"

namespace sim {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<Transform2D>("Transform2D", ComponentFlags::None, &StreamComponent<Transform2D>);
}

}  // namespace sim
