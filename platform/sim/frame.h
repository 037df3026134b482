#pragma once
// Frame: the whole state of one simulation step. Its state is the globals
// record, the entity store (with the frame heap), the player-data map and the
// extension values (the physics world); everything else it holds is shared
// setup (the SimulationContext) or per-step scratch (commands, raised events).
// Copying a frame copies only state, in a few flat blocks.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/sim/component_registry.h"
#include "platform/sim/entity_store.h"
#include "platform/sim/event.h"
#include "platform/sim/input.h"
#include "platform/sim/rng.h"
#include "platform/sim/signals.h"
#include "platform/sim/simulation_context.h"
#include "platform/sim/state_stream.h"
#include "platform/sim/types.h"

namespace sim {

// An argument outside its range; ParamName() names the argument.
class ArgumentOutOfRange : public std::out_of_range {
 public:
  explicit ArgumentOutOfRange(std::string param)
      : std::out_of_range("argument out of range: " + param), param_(std::move(param)) {}
  const std::string& ParamName() const { return param_; }

 private:
  std::string param_;
};

// The bot add-on's clock, kept in the globals.
struct AddOnClock {
  int32_t ElapsedTicks = 0;
  int32_t Unused = 0;  // no padding: the globals hash as one block
  Fixed ElapsedPartialTicks;
  Fixed OriginalDeltaTime;
};

// The globals record: zero-filled when the frame is built.
struct FrameGlobals {
  std::array<Input, kMaxPlayers> input{};
  AssetRef Map;
  BitSet<2> PlayerLastConnectionState;  // bit i: slot i was present in the last step
  Fixed DeltaTime;
  uint64_t NavMeshRegions = 0;
  sim::RngSession RngSession;
  AddOnClock Clock;
  int32_t FrameNumber = 0;  // the frame metadata: the frame's Number
  int32_t Unused = 0;       // no padding: the globals hash as one block
  BitSet1024 Systems;       // bit i: the system with runtime index i is enabled
  sim::PhysicsSettings PhysicsSettings;
};

// One slot's data as it arrived.
struct PlayerData {
  int32_t ActorId = 0;
  std::vector<uint8_t> Data;  // the payload as received
  std::shared_ptr<const RuntimePlayerBase> Player;
};

// Persistent: a change makes a new map, so frames may share one.
using PlayerDataMap = std::array<std::shared_ptr<const PlayerData>, kMaxPlayers>;

template <class... Ts>
class FrameFilter;

class Frame {
 public:
  // Builds a frame: configs, zeroed globals, component registration (once per
  // process), the entity store, extensions, map, seed, step length and the
  // start-enabled systems.
  explicit Frame(std::shared_ptr<const SimulationContext> context);
  Frame(const Frame& other);
  Frame& operator=(const Frame& other);
  // Deep copy of other's state into this frame (same simulation).
  void CopyFrom(const Frame& other);

  // Start of the simulation: every system's OnInit in list order, then OnEnabled
  // of each start-enabled system that is still enabled in hierarchy.
  void RunStart();
  // One step: Number + 1, the slots' inputs, the player data, the commands,
  // then the systems enabled at the start of the step, in list order.
  void Step(const StepInput& input);

  // --- inputs and player data
  Input& GetPlayerInput(int32_t player);
  void SetPlayerInput(int32_t player, Input input);
  uint8_t GetPlayerInputFlags(int32_t player) const;
  // The command the slot sent for this step, or null.
  const DeterministicCommand* GetPlayerCommand(int32_t player) const;
  const RuntimePlayerBase* GetPlayerData(int32_t player) const;
  std::optional<int32_t> PlayerToActorId(int32_t player) const;
  std::optional<PlayerRef> ActorIdToFirstPlayer(int32_t actorId) const;
  std::vector<PlayerRef> ActorIdToAllPlayers(int32_t actorId) const;
  const PlayerDataMap& PlayerDataRecords() const { return *playerData_; }

  // --- globals and configs
  FrameGlobals& Global() { return globals_; }
  const FrameGlobals& Global() const { return globals_; }
  sim::RngSession& RNG() { return globals_.RngSession; }
  int32_t Number() const { return globals_.FrameNumber; }
  int32_t PlayerCount() const { return context_->Setup().Session.PlayerCount; }
  int32_t UpdateRate() const { return context_->Setup().Session.UpdateRate; }
  Fixed DeltaTime() const { return globals_.DeltaTime; }
  void SetDeltaTime(Fixed dt) { globals_.DeltaTime = dt; }
  const RuntimeConfigBase* RuntimeConfig() const { return context_->Setup().RuntimeConfig.get(); }
  const SimulationConfigBase* SimulationConfig() const { return context_->Setup().SimulationConfig.get(); }
  const SessionConfig& GetSessionConfig() const { return context_->Setup().Session; }
  const AssetDatabase& Assets() const { return context_->Assets(); }
  const SimulationContext& Context() const { return *context_; }
  const std::shared_ptr<const SimulationContext>& ContextPtr() const { return context_; }

  // The map named by the globals; setting a different one raises the map-changed signal.
  const MapAsset* Map() const { return Assets().Find<MapAsset>(globals_.Map); }
  void SetMap(AssetRef map);

  // --- systems
  const std::vector<SystemBase*>& SystemsAll() const { return context_->AllSystems(); }
  // (system, runtime index); (null, -1) and a logged error for an unregistered type.
  std::pair<SystemBase*, int> FindSystem(std::type_index type, const std::string& name) const;
  template <class T>
  std::pair<T*, int> FindSystem() const {
    auto [s, i] = FindSystem(std::type_index(typeid(T)), DemangledName(typeid(T).name()));
    return {static_cast<T*>(s), i};
  }
  bool SystemIsEnabledSelf(const SystemBase* system) const;
  bool SystemIsEnabledInHierarchy(const SystemBase* system) const;
  template <class T>
  bool SystemIsEnabledSelf() const {
    const int i = context_->IndexOf(typeid(T));
    return i >= 0 && globals_.Systems.IsSet(i);
  }
  template <class T>
  bool SystemIsEnabled() const { return SystemIsEnabledSelf<T>(); }
  template <class T>
  bool SystemIsEnabledInHierarchy() const {
    const int i = context_->IndexOf(typeid(T));
    return i >= 0 && SystemIsEnabledInHierarchy(context_->AllSystems()[static_cast<size_t>(i)]);
  }
  void SystemEnable(std::type_index type, const std::string& name);
  void SystemDisable(std::type_index type, const std::string& name);
  template <class T>
  void SystemEnable() { SystemEnable(typeid(T), DemangledName(typeid(T).name())); }
  template <class T>
  void SystemDisable() { SystemDisable(typeid(T), DemangledName(typeid(T).name())); }

  // --- entities and components
  EntityRef Create() { return store_.Create(); }
  // Removes every component (removal callbacks first), then frees the entity.
  bool Destroy(EntityRef e);
  bool Exists(EntityRef e) const { return store_.Exists(e); }
  int32_t EntityCount() const { return store_.Count(); }
  // Stores value on e. New: fires the added signal after storing and returns
  // true. Present: replaces the value, no signal, returns false.
  template <class T>
  bool Add(EntityRef e, const T& value = T{});
  template <class T>
  T* Get(EntityRef e) { return static_cast<T*>(store_.Get(TypeId<T>(), e)); }
  template <class T>
  const T* Get(EntityRef e) const { return static_cast<const T*>(store_.Get(TypeId<T>(), e)); }
  template <class T>
  bool Has(EntityRef e) const { return store_.Has(TypeId<T>(), e); }
  // Removal callbacks run while the component is still readable, then it goes.
  template <class T>
  bool Remove(EntityRef e) { return RemoveComponent(TypeId<T>(), e); }
  template <class T>
  int32_t ComponentCount() const { return store_.ComponentCount(TypeId<T>()); }
  template <class T>
  T* GetSingleton() {
    const EntityRef owner = store_.SingletonOwner(TypeId<T>());
    return owner.IsNone() ? nullptr : Get<T>(owner);
  }
  template <class T>
  EntityRef GetSingletonEntity() const { return store_.SingletonOwner(TypeId<T>()); }
  // The singleton, created on a new entity on first access.
  template <class T>
  T* GetOrAddSingleton();
  template <class... Ts>
  FrameFilter<Ts...> Filter();
  EntityStore& Store() { return store_; }
  const EntityStore& Store() const { return store_; }
  FrameHeap& Heap() { return store_.Heap(); }
  template <class T>
  ListView<T> List(ListRef list) { return ListView<T>(store_.Heap(), list); }

  // --- signals: handlers in system order, each tested just before its call.
  template <class I, class... P, class... A>
  void Signal(void (I::*method)(Frame&, P...), A&&... args);

  // --- events
  template <class T>
  std::unique_ptr<T> NewEvent() const { return context_->Events().template Acquire<T>(); }
  // Stamps the event with Number and appends it to this step's events.
  EventBase* AddEvent(std::unique_ptr<EventBase> e);
  std::vector<std::unique_ptr<EventBase>>& RaisedEvents() { return events_; }
  bool IsVerified() const { return verified_; }
  bool IsPredicted() const { return !verified_; }
  void SetVerified(bool verified) { verified_ = verified; }
  bool IsLocalPlayer(PlayerRef player) const {
    return player.IsValid() && player.Slot() < 32 && ((localPlayers_ >> player.Slot()) & 1u) != 0;
  }
  void SetLocalPlayers(uint32_t slotMask) { localPlayers_ = slotMask; }

  // --- extensions (the physics world)
  FrameExtension* Extension(int slot) { return extensions_[static_cast<size_t>(slot)].get(); }
  template <class T>
  T* ExtensionValue(int slot) {
    FrameExtension* x = Extension(slot);
    if (x == nullptr) return nullptr;
    // The tag settles it without a cast; the cast covers a tag another library made.
    auto* e = x->ValueType() == &ValueTypeTag<T>::Tag ? static_cast<ValueExtension<T>*>(x)
                                                      : dynamic_cast<ValueExtension<T>*>(x);
    return e ? &e->Value : nullptr;
  }

  // --- state
  // Globals then the entity store, in their field orders.
  void SerializeState(StateStream& s);
  uint64_t CalculateChecksum() const;
  // Bytes the checksum hashes (its padding included): the state less what it leaves out,
  // such as the unused places of the pools.
  uint64_t ChecksumBytes() const;
  // Bytes of state a copy moves.
  size_t ByteSize() const;

 private:
  void HashInto(StateHasher& hasher) const;
  template <class T>
  static int TypeId() {
    const int id = ComponentTypeId<T>::Value;
    if (id < 0) [[unlikely]] ReportUnregistered(typeid(T));
    return id;
  }
  [[gnu::cold, gnu::noinline]] static void ReportUnregistered(const std::type_info& type);
  bool RemoveComponent(int type, EntityRef e);
  void CallHook(SystemBase* system, void (SystemBase::*hook)(Frame&), const char* what);
  // Logs the error being handled, thrown by system's handler of signal.
  static void ReportHandlerError(const SystemBase* system, const std::type_info& signal);
  void ReadInputs(const StepInput& input);
  void RefreshPlayerData(const StepInput& input);
  void ReadCommands(const StepInput& input);
  void SerializeGlobals(StateStream& s);
  friend class SnapshotCodec;

  std::shared_ptr<const SimulationContext> context_;
  FrameGlobals globals_{};
  EntityStore store_;
  std::shared_ptr<const PlayerDataMap> playerData_;
  std::array<std::unique_ptr<FrameExtension>, kExtensionSlots> extensions_;
  // Per-step scratch and local view, not state.
  std::array<uint8_t, kMaxPlayers> inputFlags_{};
  std::array<std::unique_ptr<DeterministicCommand>, kMaxPlayers> commands_;
  std::vector<std::unique_ptr<EventBase>> events_;
  bool verified_ = true;
  uint32_t localPlayers_ = 0;
};

template <class... Ts>
class FrameFilter {
 public:
  explicit FrameFilter(Frame& f) : f_(&f), types_{ComponentTypeId<Ts>::Value...} {
    valid_ = ((ComponentTypeId<Ts>::Value >= 0) && ...);
  }
  // The next entity (in index order) that has every type; false at the end.
  // The holders are read afresh at each call, so entities made or changed by
  // the caller between calls are seen as a scan of every slot would see them.
  bool Next(EntityRef& e, Ts*&... components) {
    EntityStore& store = f_->Store();
    while (valid_ && next_ < store.Capacity()) {
      const int32_t word = next_ >> 6;
      uint64_t bits = ~uint64_t{0} << (next_ & 63);
      for (const int type : types_) bits &= store.Holders(type)[word];
      if (bits == 0) {
        next_ = (word + 1) << 6;
        continue;
      }
      const int32_t i = (word << 6) + std::countr_zero(bits);
      next_ = i + 1;
      const EntityRef candidate = store.At(i);
      if (candidate.IsNone()) continue;
      e = candidate;
      size_t k = 0;
      ((components = static_cast<Ts*>(store.ComponentAt(types_[k++], i))), ...);
      return true;
    }
    return false;
  }
  template <class Fn>
  void ForEach(Fn&& fn) {
    EntityRef e;
    std::tuple<Ts*...> c;
    while (std::apply([&](auto*&... p) { return Next(e, p...); }, c)) {
      std::apply([&](auto*... p) { fn(e, p...); }, c);
    }
  }

 private:
  Frame* f_;
  std::array<int, sizeof...(Ts)> types_;
  bool valid_ = true;
  int32_t next_ = 0;
};

// An entity system: Update runs for every entity that has all of Ts, in entity order.
template <class... Ts>
class SystemMainThreadFilter : public SystemBase {
 public:
  using SystemBase::SystemBase;
  SystemKind Kind() const override { return SystemKind::Entity; }
  void Update(Frame& f) final {
    f.Filter<Ts...>().ForEach([&](EntityRef e, Ts*... c) { Update(f, e, c...); });
  }
  virtual void Update(Frame& f, EntityRef e, Ts*... components) = 0;
};

template <class... Ts>
FrameFilter<Ts...> Frame::Filter() {
  return FrameFilter<Ts...>(*this);
}

template <class T>
bool Frame::Add(EntityRef e, const T& value) {
  bool isNew = false;
  void* stored = store_.Set(TypeId<T>(), e, &value, isNew);
  if (stored == nullptr) return false;
  if (isNew) Signal(&ISignalOnComponentAdded<T>::OnAdded, e, static_cast<T*>(stored));
  return isNew;
}

template <class T>
T* Frame::GetOrAddSingleton() {
  if (T* existing = GetSingleton<T>()) return existing;
  const EntityRef e = Create();
  if (e.IsNone()) return nullptr;
  Add<T>(e);
  return Get<T>(e);
}

template <class I, class... P, class... A>
void Frame::Signal(void (I::*method)(Frame&, P...), A&&... args) {
  for (const auto& h : context_->Handlers<I>()) {
    if (!SystemIsEnabledInHierarchy(h.System)) continue;
    // A handler's error is logged with its system's name; the other handlers and the step go on.
    try {
      (static_cast<I*>(h.Target)->*method)(*this, args...);
    } catch (...) {
      ReportHandlerError(h.System, typeid(I));
    }
  }
}

}  // namespace sim
