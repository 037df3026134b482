#include "platform/sim/component_registry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/sim/engine_components.h"

namespace sim {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

ComponentRegistry::ComponentRegistry() { RegisterEngineComponents(*this); }

void ComponentRegistry::RegisterOnce(Registrar registrar) {
  std::lock_guard lock(mutex_);
  if (std::find(done_.begin(), done_.end(), registrar) != done_.end()) return;
  done_.push_back(registrar);
  registrar(*this);
}

int ComponentRegistry::Add(ComponentTypeInfo info) {
  std::lock_guard lock(mutex_);
  if (types_.size() >= kMaxComponentTypes) {
    dflog::Error("Too many component types: " + info.Name + " is past the limit of " +
                 std::to_string(kMaxComponentTypes));
    return -1;
  }
  // Names identify types in logs and tools: two types under one name would be confused.
  for (const ComponentTypeInfo& t : types_)
    if (t.Name == info.Name) throw std::logic_error("component name \"" + info.Name + "\" is registered twice");
  types_.push_back(std::move(info));
  return static_cast<int>(types_.size()) - 1;
}

}  // namespace sim
