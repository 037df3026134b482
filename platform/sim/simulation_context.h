#pragma once
// What every frame of one simulation shares and never changes: the configs,
// the flattened system list with its index by type, the signal handler lists,
// the command registry, the asset database and the component registration.
// Frames hold it by shared pointer; only frame state is copied.

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/sim/assets.h"
#include "platform/sim/bit_stream.h"
#include "platform/sim/command.h"
#include "platform/sim/component_registry.h"
#include "platform/sim/event.h"
#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"
#include "platform/sim/frame_extension.h"
#include "platform/sim/system.h"

namespace sim {

struct SessionConfig {
  int32_t PlayerCount = 2;
  int32_t UpdateRate = 60;  // steps per second
  // Every slot is played on one device (a local or debug match). Part of the
  // setup every peer and every replay shares, unlike which slots a device plays.
  bool AllSlotsOnOneDevice = false;
};

// The match settings as the engine sees them; the game's record derives from it.
class RuntimeConfigBase {
 public:
  virtual ~RuntimeConfigBase() = default;
  virtual int32_t GetSeed() const = 0;
  virtual AssetRef GetMap() const = 0;
};

struct PhysicsSettings {
  FixedVector2 Gravity;
  int32_t VelocityIterations = 8;
  int32_t Substeps = 2;
};

// The engine's part of the simulation settings asset; the game's adds its tuning.
class SimulationConfigBase : public AssetBase {
 public:
  int32_t EntityCapacity = 128;
  uint32_t HeapBytes = 64 * 1024;
  // Places per component type, by registered name; a type not listed may be on
  // every entity. A pool never grows, so components never move while held.
  std::vector<std::pair<std::string, int32_t>> ComponentCapacities;
  PhysicsSettings Physics;
};

// A slot's decoded player data; the game's record derives from it.
class RuntimePlayerBase {
 public:
  virtual ~RuntimePlayerBase() = default;
  virtual void Serialize(BitStream& stream) = 0;
};

struct SimulationSetup {
  std::vector<std::unique_ptr<SystemBase>> Systems;  // the root systems in order
  std::shared_ptr<const RuntimeConfigBase> RuntimeConfig;
  std::shared_ptr<const SimulationConfigBase> SimulationConfig;
  SessionConfig Session;
  Fixed DeltaTime;  // zero: one step of UpdateRate
  ComponentRegistry::Registrar RegisterComponents = nullptr;
  std::function<std::shared_ptr<RuntimePlayerBase>()> NewRuntimePlayer;
  std::vector<std::unique_ptr<DeterministicCommand>> Commands;
  std::array<ExtensionFactory, kExtensionSlots> Extensions;
  std::shared_ptr<const AssetDatabase> Assets;
};

inline constexpr int kMaxSystems = 1024;
inline constexpr int kMaxSignalTypes = 256;

class SimulationContext {
 public:
  // Flattens the systems (a group before its children) and indexes them by type.
  // Throws std::invalid_argument for more than kMaxSystems systems or more than kMaxPlayers players.
  explicit SimulationContext(SimulationSetup setup);
  ~SimulationContext();

  const std::vector<SystemBase*>& AllSystems() const { return all_; }
  const std::vector<SystemBase*>& RootSystems() const { return roots_; }
  // Runtime index of the first system of that type, or -1.
  int IndexOf(std::type_index type) const;
  // Runtime index of each system's parent group, or -1.
  int ParentIndex(int index) const { return parent_[static_cast<size_t>(index)]; }
  // Whether the system at that index has an Update of its own (not a group, not signals only).
  bool Updates(int index) const { return updates_[static_cast<size_t>(index)] != 0; }

  const SimulationSetup& Setup() const { return setup_; }
  const CommandRegistry& Commands() const { return *commands_; }
  const AssetDatabase& Assets() const { return *assets_; }
  EventPool& Events() const { return events_; }

  struct Handler {
    SystemBase* System;
    void* Target;  // the system as the signal's interface
  };
  // Systems implementing I, in system order; built on first use.
  template <class I>
  const std::vector<Handler>& Handlers() const;

 private:
  static int NextSignalId();
  template <class I>
  static int SignalId() {
    static const int id = NextSignalId();
    return id;
  }
  const std::vector<Handler>& HandlersFor(int id, const std::function<void*(SystemBase*)>& cast) const;

  SimulationSetup setup_;
  std::unique_ptr<CommandRegistry> commands_;
  std::shared_ptr<const AssetDatabase> assets_;
  std::vector<SystemBase*> all_;
  std::vector<SystemBase*> roots_;
  std::vector<int> parent_;
  std::vector<uint8_t> updates_;
  std::map<std::type_index, int> byType_;
  mutable std::mutex signalMutex_;
  mutable std::array<std::atomic<const std::vector<Handler>*>, kMaxSignalTypes> signals_{};
  mutable std::vector<std::unique_ptr<std::vector<Handler>>> signalStore_;
  mutable EventPool events_;
};

template <class I>
const std::vector<SimulationContext::Handler>& SimulationContext::Handlers() const {
  const int id = SignalId<I>();
  if (id < kMaxSignalTypes) {
    if (const auto* list = signals_[static_cast<size_t>(id)].load(std::memory_order_acquire)) return *list;
  }
  return HandlersFor(id, [](SystemBase* s) -> void* { return dynamic_cast<I*>(s); });
}

}  // namespace sim
