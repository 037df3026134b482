#pragma once
// The process-wide table of component types. Types are numbered in the order
// they are registered; that order fixes the layout of every entity store and
// the order of the state stream, so registration runs exactly once per process
// through RegisterOnce, in one fixed sequence (the engine's own types first).

#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/sim/signals.h"
#include "platform/sim/system.h"
#include "platform/sim/types.h"

namespace sim {

class Frame;
class StateStream;

inline constexpr int kMaxComponentTypes = 128;

using ComponentStreamFn = void (*)(void* component, StateStream& stream);
// Called when a component leaves an entity, while it is still readable.
using ComponentRemovedFn = void (*)(Frame& frame, EntityRef entity, void* component);

enum class ComponentFlags : uint32_t { None = 0, Singleton = 1 };

// The type's removed signal, erased: the system as the handler interface, and the call.
using RemovedHandlerCast = void* (*)(SystemBase* system);
using RemovedHandlerCall = void (*)(void* handler, Frame& frame, EntityRef entity, void* component);

struct ComponentTypeInfo {
  std::string Name;
  uint32_t Size = 0;  // 0 for tags without data
  bool Singleton = false;
  ComponentStreamFn Stream = nullptr;
  // The stream writes exactly the component's bytes (no padding, fields in
  // their order): writers copy the bytes instead of calling Stream.
  bool StreamIsBytes = false;
  ComponentRemovedFn OnRemoved = nullptr;
  RemovedHandlerCast RemovedCast = nullptr;
  RemovedHandlerCall RemovedCall = nullptr;
};

template <class T>
struct ComponentTypeId {
  static inline int Value = -1;
};

class ComponentRegistry {
 public:
  using Registrar = void (*)(ComponentRegistry&);

  static ComponentRegistry& Instance();

  // Runs registrar once per process (keyed by the function); later calls do nothing.
  void RegisterOnce(Registrar registrar);

  // Registers T; a type registered before keeps its first number.
  template <class T>
  int Register(std::string name, ComponentFlags flags = ComponentFlags::None, ComponentStreamFn stream = nullptr,
               ComponentRemovedFn onRemoved = nullptr) {
    static_assert(std::is_trivially_copyable_v<T>, "components are stored and copied as bytes");
    static_assert(alignof(T) <= 8);
    std::lock_guard lock(mutex_);
    if (ComponentTypeId<T>::Value >= 0) return ComponentTypeId<T>::Value;
    ComponentTypeInfo info;
    info.Name = std::move(name);
    info.Size = std::is_empty_v<T> ? 0 : static_cast<uint32_t>(sizeof(T));
    info.Singleton = (static_cast<uint32_t>(flags) & static_cast<uint32_t>(ComponentFlags::Singleton)) != 0;
    info.Stream = stream;
    info.OnRemoved = onRemoved;
    if constexpr (std::has_unique_object_representations_v<T>) {
      info.StreamIsBytes = stream != nullptr && info.Size != 0 && StreamWritesBytes(stream, info.Size);
    }
    info.RemovedCast = [](SystemBase* system) -> void* {
      return dynamic_cast<ISignalOnComponentRemoved<T>*>(system);
    };
    info.RemovedCall = [](void* handler, Frame& frame, EntityRef entity, void* component) {
      static_cast<ISignalOnComponentRemoved<T>*>(handler)->OnRemoved(frame, entity, static_cast<T*>(component));
    };
    ComponentTypeId<T>::Value = Add(std::move(info));
    return ComponentTypeId<T>::Value;
  }

  int Count() const { return static_cast<int>(types_.size()); }
  const ComponentTypeInfo& Info(int id) const { return types_[static_cast<size_t>(id)]; }

 private:
  ComponentRegistry();
  int Add(ComponentTypeInfo info);
  // Whether stream writes a component of `size` bytes as those bytes, tried on two patterns.
  static bool StreamWritesBytes(ComponentStreamFn stream, uint32_t size);

  std::recursive_mutex mutex_;
  std::vector<Registrar> done_;
  std::vector<ComponentTypeInfo> types_;
};

// A stream function for a type with a Serialize(StateStream&, T&) found by ADL.
template <class T>
void StreamComponent(void* component, StateStream& stream) {
  Serialize(stream, *static_cast<T*>(component));
}

}  // namespace sim
