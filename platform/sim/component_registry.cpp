#include "platform/sim/component_registry.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/sim/engine_components.h"
#include "platform/sim/state_stream.h"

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

bool ComponentRegistry::StreamWritesBytes(ComponentStreamFn stream, uint32_t size) {
  // No two neighbouring bytes of a pattern are equal, so fields written in another
  // order, normalised, skipped or replaced (a list's content) show as a difference.
  for (const uint32_t step : {131u, 77u}) {
    std::vector<uint8_t> component(size);
    for (uint32_t k = 0; k < size; ++k) component[k] = static_cast<uint8_t>(k * step + 7u + (k >> 8));
    std::vector<uint8_t> written;
    try {
      StateStream s(&written);
      stream(component.data(), s);
      if (!s.Ok() || s.Position() != size) return false;
      if (std::memcmp(written.data(), component.data(), size) != 0) return false;
      for (uint32_t k = 0; k < size; ++k)
        if (component[k] != static_cast<uint8_t>(k * step + 7u + (k >> 8))) return false;
    } catch (...) {
      return false;
    }
  }
  return true;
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
