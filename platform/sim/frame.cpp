/*
 * Holds one state of the simulation and advances it step by step. The constructor fills the
 * globals, entity store and extensions from the shared context, RunStart calls the systems' first
 * hooks, and Step then takes in inputs, player data and commands before it runs the updates.
 * Systems are visited in the context's order, and their enabled flags live in the globals, so they
 * are copied, streamed and hashed with the rest of the state. Events and commands belong to the
 * step at hand and stay outside that state.
 */
#include "platform/sim/frame.h"

#include <exception>
#include <type_traits>
#include <thread>

namespace sim {
namespace {

void CheckPlayer(int32_t player) {
  // The unsigned comparison covers both ends at once: -1 becomes 4294967295 and is refused like a
  // number that is too large.
  if (static_cast<uint32_t>(player) >= static_cast<uint32_t>(kMaxPlayers)) throw ArgumentOutOfRange("player");
}

int32_t ReadLE32(std::span<const uint8_t> b) {
  // Put together byte by byte, so the result does not depend on the machine's byte order or
  // alignment: 01 02 00 00 gives 513. The caller must supply at least four bytes.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// The settings' capacities by type number; -1 where none is given.
std::vector<int32_t> TypeCapacities(const SimulationConfigBase& sc) {
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  std::vector<int32_t> out(static_cast<size_t>(registry.Count()), -1);
  for (const auto& [name, capacity] : sc.ComponentCapacities) {
    int found = -1;
    for (int t = 0; t < registry.Count() && found < 0; ++t)
      if (registry.Info(t).Name == name) found = t;
    // An unknown name costs only its own entry; the other capacities still apply.
    if (found < 0) dflog::Error("Capacity for unknown component type \"" + name + "\" ignored");
    else out[static_cast<size_t>(found)] = capacity;
  }
  return out;
}

}  // namespace

Frame::Frame(std::shared_ptr<const SimulationContext> context)
    : context_(std::move(context)), playerData_(std::make_shared<PlayerDataMap>()) {
  // The context must not be null, and its setup must hold a SimulationConfig, which is
  // dereferenced below without a test.
  const SimulationSetup& setup = context_->Setup();
  // Step 3: the component types, once per process, in their fixed order.
  if (setup.RegisterComponents) ComponentRegistry::Instance().RegisterOnce(setup.RegisterComponents);
  // Step 4: the entity store (the signal lists are built by the shared context on first use).
  const SimulationConfigBase& sc = *setup.SimulationConfig;
  // Needs the registration above: TypeCapacities sizes its table by the registry's count and looks
  // the names up there.
  store_.Initialize(sc.EntityCapacity, sc.HeapBytes, TypeCapacities(sc));
  // Step 5: the extension state (physics).
  for (int i = 0; i < kExtensionSlots; ++i) {
    // The factory receives this frame with its store ready but with map, seed, step length and
    // physics settings not yet filled in, so it cannot rely on those.
    if (setup.Extensions[static_cast<size_t>(i)]) extensions_[static_cast<size_t>(i)] = setup.Extensions[static_cast<size_t>(i)](*this);
  }
  // Step 6: map, seed and step length.
  if (setup.RuntimeConfig) {
    globals_.Map = setup.RuntimeConfig->GetMap();
    globals_.RngSession = RngSession::FromSeed(setup.RuntimeConfig->GetSeed());
  } else {
    globals_.RngSession = RngSession::FromSeed(0);
  }
  Fixed dt = setup.DeltaTime;
  // A step length given in the setup wins. Otherwise it comes from the rate, rounded down: 60
  // steps per second give 65536 / 60 = 1092 raw.
  if (dt.Raw == 0 && setup.Session.UpdateRate > 0) dt = Fixed::FromRaw(Fixed::kOneRaw / setup.Session.UpdateRate);
  globals_.DeltaTime = dt;
  globals_.Clock.OriginalDeltaTime = dt;
  // Step 7: the start-enabled systems (runtime indexes are below 1024, checked by the context).
  for (const SystemBase* s : context_->AllSystems()) {
    // Only the flag is set here; OnEnabled follows in RunStart. A child's flag may be set while
    // its group is off, as the hierarchy is looked at when the flags are read.
    if (s->StartEnabled()) globals_.Systems.Set(s->RuntimeIndex());
  }
  // Step 8: physics settings; no navigation regions.
  globals_.PhysicsSettings = sc.Physics;
  globals_.NavMeshRegions = 0;
}

Frame::Frame(const Frame& other) : context_(other.context_) { CopyFrom(other); }

Frame& Frame::operator=(const Frame& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// Leaves events_ and commands_ alone: the copy does not take over what the other frame raised or
// received in its step.
void Frame::CopyFrom(const Frame& other) {
  if (context_ != other.context_) context_ = other.context_;
  globals_ = other.globals_;
  store_ = other.store_;
  // Shared and most often the same: two atomic count changes saved on every copy.
  if (playerData_ != other.playerData_) playerData_ = other.playerData_;
  for (size_t i = 0; i < extensions_.size(); ++i) {
    const auto& src = other.extensions_[i];
    // An extension object already in place is reused if its CopyFrom accepts the source. A clone
    // is made only when the slot is empty or the copy is refused, and an empty source empties the
    // slot.
    if (!src) {
      extensions_[i].reset();
    } else if (!extensions_[i] || !extensions_[i]->CopyFrom(*src)) {
      extensions_[i] = src->Clone();
    }
  }
  inputFlags_ = other.inputFlags_;
  verified_ = other.verified_;
  localPlayers_ = other.localPlayers_;
}

// An exception ends only the hook that threw it: it is logged and the caller goes on with the next
// system. Changes the hook had already made to the frame stay.
void Frame::CallHook(SystemBase* system, void (SystemBase::*hook)(Frame&), const char* what) {
  try {
    (system->*hook)(*this);
  } catch (const std::exception& e) {
    dflog::Error(std::string("Exception in ") + what + " of " + system->Name() + ": " + e.what());
  } catch (...) {
    dflog::Error(std::string("Exception in ") + what + " of " + system->Name());
  }
}

void Frame::ReportUnregistered(const std::type_info& type) {
  dflog::Error("Component type " + DemangledName(type.name()) + " is not registered");
}

void Frame::ReportHandlerError(const SystemBase* system, const std::type_info& signal) {
  std::string what;
  try {
    // Rethrows the exception being handled in order to read its text, so this method may only be
    // called from inside a catch block; without a current exception the process would terminate.
    throw;
  } catch (const std::exception& e) {
    what = std::string(": ") + e.what();
  } catch (...) {
  }
  dflog::Error("Exception in " + DemangledName(signal.name()) + " handler of " + system->Name() + what);
}

void Frame::RunStart() {
  // A separate pass, so that each system's OnInit has run before this method calls the first
  // OnEnabled.
  for (SystemBase* s : context_->AllSystems()) CallHook(s, &SystemBase::OnInit, "OnInit");
  for (SystemBase* s : context_->AllSystems()) {
    // The flags are read again because OnInit may have changed them. A system that does not start
    // enabled but was switched on during OnInit got its OnEnabled from SystemEnable, and the
    // StartEnabled test keeps it from a second call.
    if (s->StartEnabled() && SystemIsEnabledInHierarchy(s)) CallHook(s, &SystemBase::OnEnabled, "OnEnabled");
  }
}

void Frame::Step(const StepInput& input) {
  // Events nobody delivered (a step simulated only to be thrown away) go back to their pools.
  for (auto& e : events_) context_->Events().Release(std::move(e));
  events_.clear();
  // Raised before inputs and handlers, so the whole step works under the new number.
  globals_.FrameNumber += 1;
  ReadInputs(input);
  RefreshPlayerData(input);
  ReadCommands(input);
  // The updates to run are fixed from the flags as they stand at the start of the step.
  const auto& all = context_->AllSystems();
  // Each entry is set before it is read (a group comes before its children): not cleared first,
  // which cost a third of this function.
  std::array<bool, kMaxSystems> runs;
  for (size_t i = 0; i < all.size(); ++i) {
    const int parent = context_->ParentIndex(static_cast<int>(i));
    // A system runs only if its own flag and those of its whole chain of groups are set. The
    // parent's entry already sums up the chain above it, so one look is enough.
    runs[i] = globals_.Systems.IsSet(static_cast<int>(i)) && (parent < 0 || runs[static_cast<size_t>(parent)]);
  }
  // As runs is settled by now, a system disabled by an earlier Update still updates in this step,
  // and one that gets enabled waits for the next.
  for (size_t i = 0; i < all.size(); ++i) {
    if (runs[i] && context_->Updates(static_cast<int>(i))) CallHook(all[i], &SystemBase::Update, "Update");
  }
}

void Frame::ReadInputs(const StepInput& input) {
  for (int32_t slot = 0; slot < PlayerCount(); ++slot) {
    const SlotInput& in = input.Slots[static_cast<size_t>(slot)];
    inputFlags_[static_cast<size_t>(slot)] = in.Flags;
    if (in.Flags & kInputPlayerNotPresent) globals_.PlayerLastConnectionState.Clear(slot);
    else globals_.PlayerLastConnectionState.Set(slot);
    // The flags and connection state above are taken even so; the input itself keeps its value
    // from the step before.
    if (!in.Value) {
      dflog::Error("Got null input for player " + std::to_string(slot));
      continue;
    }
    globals_.input[static_cast<size_t>(slot)] = *in.Value;
  }
}

// Works in two passes: the records of all slots are stored first, then the signals go out, so a
// handler for slot 0 already sees new data for slot 1. A payload is the serialized player followed
// by four bytes of actor number.
void Frame::RefreshPlayerData(const StepInput& input) {
  std::array<bool, kMaxPlayers> marked{};
  constexpr size_t kMaxPayload = BitStream::kDefaultCapacity + 4;
  for (int32_t slot = 0; slot < PlayerCount(); ++slot) {
    const StepPayload& payload = input.Slots[static_cast<size_t>(slot)].Payload;
    if (payload.Kind != PayloadKind::PlayerData || payload.Bytes.empty()) continue;
    const std::span<const uint8_t> bytes(payload.Bytes);
    std::string failure;
    std::shared_ptr<RuntimePlayerBase> player;
    // The length is tested first because the subtraction of 4 below would wrap on a shorter
    // payload. With 5 bytes, one goes to the stream and four to the actor number.
    if (bytes.size() < 4) {
      failure = "payload of " + std::to_string(bytes.size()) + " bytes has no room for the actor number";
    } else if (bytes.size() > kMaxPayload) {
      failure = "payload of " + std::to_string(bytes.size()) + " bytes is larger than " + std::to_string(kMaxPayload);
    } else if (!context_->Setup().NewRuntimePlayer) {
      failure = "no runtime player type is set up";
    } else {
      player = context_->Setup().NewRuntimePlayer();
      BitStream stream(bytes.first(bytes.size() - 4));
      player->Serialize(stream);
      if (!stream.Ok()) failure = stream.Error();
    }
    // On failure the slot keeps its earlier record and no signal is sent for it.
    if (!failure.empty()) {
      dflog::Error("## RuntimePlayer Deserialization Threw Exception ## " + failure);
      continue;
    }
    auto record = std::make_shared<PlayerData>();
    record->ActorId = ReadLE32(bytes.last(4));
    // The sender's number, where known, overrides the one in the payload: bytes claiming actor 5
    // from sender 3 are recorded as actor 3, with a warning.
    if (payload.SenderActor && *payload.SenderActor != record->ActorId) {
      dflog::Warning("Player data of player " + std::to_string(slot) + " claims actor " +
                     std::to_string(record->ActorId) + "; the sender is actor " +
                     std::to_string(*payload.SenderActor));
      record->ActorId = *payload.SenderActor;
    }
    record->Data = payload.Bytes;
    record->Player = std::move(player);
    // Copies of this frame share the map, so it is replaced and not changed in place; otherwise
    // new player data would show up in frames of earlier steps. Only the record pointers are
    // copied.
    auto map = std::make_shared<PlayerDataMap>(*playerData_);
    (*map)[static_cast<size_t>(slot)] = std::move(record);
    playerData_ = std::move(map);
    marked[static_cast<size_t>(slot)] = true;
  }
  for (int32_t slot = 0; slot < PlayerCount(); ++slot) {
    if (!marked[static_cast<size_t>(slot)]) continue;
    try {
      Signal(&ISignalOnPlayerDataSet::OnPlayerDataSet, PlayerRef::FromSlot(slot));
    } catch (const std::exception& e) {
      dflog::Error("Exception in the player data handler for player " + std::to_string(slot) + ": " + e.what());
    }
  }
}

void Frame::ReadCommands(const StepInput& input) {
  // Covers the slots beyond PlayerCount too, so that no command from the step before remains in
  // any slot.
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    auto& command = commands_[static_cast<size_t>(slot)];
    command.reset();
    if (slot >= PlayerCount()) continue;
    const StepPayload& payload = input.Slots[static_cast<size_t>(slot)].Payload;
    if (payload.Kind != PayloadKind::Command) continue;
    command = context_->Commands().Decode(payload.Bytes);
    if (!command) dflog::Error("Command of player " + std::to_string(slot) + " dropped");
  }
}

// Gives a reference into the globals, so writing through it changes the state and its checksum.
Input& Frame::GetPlayerInput(int32_t player) {
  CheckPlayer(player);
  return globals_.input[static_cast<size_t>(player)];
}

void Frame::SetPlayerInput(int32_t player, Input input) {
  CheckPlayer(player);
  globals_.input[static_cast<size_t>(player)] = input;
}

uint8_t Frame::GetPlayerInputFlags(int32_t player) const {
  CheckPlayer(player);
  return inputFlags_[static_cast<size_t>(player)];
}

// Null when the player sent no command in this step or it could not be decoded. The frame owns the
// object and drops it in the next Step.
const DeterministicCommand* Frame::GetPlayerCommand(int32_t player) const {
  CheckPlayer(player);
  return commands_[static_cast<size_t>(player)].get();
}

// Unlike the input and command getters, a player number out of range gives null here and does not
// throw.
const RuntimePlayerBase* Frame::GetPlayerData(int32_t player) const {
  if (static_cast<uint32_t>(player) >= static_cast<uint32_t>(kMaxPlayers)) return nullptr;
  const auto& record = (*playerData_)[static_cast<size_t>(player)];
  return record ? record->Player.get() : nullptr;
}

std::optional<int32_t> Frame::PlayerToActorId(int32_t player) const {
  if (static_cast<uint32_t>(player) >= static_cast<uint32_t>(kMaxPlayers)) return std::nullopt;
  const auto& record = (*playerData_)[static_cast<size_t>(player)];
  if (!record) return std::nullopt;
  return record->ActorId;
}

// One actor may hold several slots; the lowest one is returned.
std::optional<PlayerRef> Frame::ActorIdToFirstPlayer(int32_t actorId) const {
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const auto& record = (*playerData_)[static_cast<size_t>(slot)];
    if (record && record->ActorId == actorId) return PlayerRef::FromSlot(slot);
  }
  return std::nullopt;
}

std::vector<PlayerRef> Frame::ActorIdToAllPlayers(int32_t actorId) const {
  std::vector<PlayerRef> players;
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const auto& record = (*playerData_)[static_cast<size_t>(slot)];
    if (record && record->ActorId == actorId) players.push_back(PlayerRef::FromSlot(slot));
  }
  return players;
}

void Frame::SetMap(AssetRef map) {
  if (map == globals_.Map) return;
  const AssetRef previous = globals_.Map;
  // Stored before the signal, so handlers find the new map in the frame and get the old one as
  // argument.
  globals_.Map = map;
  Signal(&ISignalOnMapChanged::OnMapChanged, previous);
}

std::pair<SystemBase*, int> Frame::FindSystem(std::type_index type, const std::string& name) const {
  const int i = context_->IndexOf(type);
  if (i < 0) {
    dflog::Error("System '" + name + "' not found, did you forget to add it to SystemSetup.CreateSystems ?");
    return {nullptr, -1};
  }
  return {context_->AllSystems()[static_cast<size_t>(i)], i};
}

bool Frame::SystemIsEnabledSelf(const SystemBase* system) const {
  return system != nullptr && system->RuntimeIndex() >= 0 && globals_.Systems.IsSet(system->RuntimeIndex());
}

// Climbs from the system to its root and stops at the first flag that is off. A null or unplaced
// system counts as disabled.
bool Frame::SystemIsEnabledInHierarchy(const SystemBase* system) const {
  if (system == nullptr || system->RuntimeIndex() < 0) return false;
  for (int i = system->RuntimeIndex(); i >= 0; i = context_->ParentIndex(i)) {
    if (!globals_.Systems.IsSet(i)) return false;
  }
  return true;
}

// Sets the system's own flag in either case, but calls OnEnabled only when the groups above it are
// on. Under a disabled group just the flag changes. A system that is already enabled gets no
// second call.
void Frame::SystemEnable(std::type_index type, const std::string& name) {
  auto [system, index] = FindSystem(type, name);
  if (system == nullptr || globals_.Systems.IsSet(index)) return;
  globals_.Systems.Set(index);
  const int parent = context_->ParentIndex(index);
  if (parent < 0 || SystemIsEnabledInHierarchy(context_->AllSystems()[static_cast<size_t>(parent)])) {
    CallHook(system, &SystemBase::OnEnabled, "OnEnabled");
  }
}

void Frame::SystemDisable(std::type_index type, const std::string& name) {
  auto [system, index] = FindSystem(type, name);
  if (system == nullptr || !globals_.Systems.IsSet(index)) return;
  globals_.Systems.Clear(index);
  const int parent = context_->ParentIndex(index);
  // The system's own flag is cleared by now, so the question is put to its parent: OnDisabled is
  // due only if the system was in effect until this call.
  if (parent < 0 || SystemIsEnabledInHierarchy(context_->AllSystems()[static_cast<size_t>(parent)])) {
    CallHook(system, &SystemBase::OnDisabled, "OnDisabled");
  }
}

// Handlers of enabled systems come first, then the type's own OnRemoved, and the erase comes last,
// so they can all still read the component.
bool Frame::RemoveComponent(int type, EntityRef e) {
  void* component = store_.Get(type, e);
  if (component == nullptr) return false;
  const ComponentTypeInfo& info = ComponentRegistry::Instance().Info(type);
  // Removal is rare, so the handlers are found by walking the systems in order.
  for (SystemBase* system : context_->AllSystems()) {
    void* handler = info.RemovedCast(system);
    if (handler == nullptr || !SystemIsEnabledInHierarchy(system)) continue;
    // The component is looked up anew for each handler, because an earlier handler may have
    // changed the store.
    info.RemovedCall(handler, *this, e, store_.Get(type, e));
    if (!store_.Has(type, e)) return true;  // a handler removed it already
  }
  if (info.OnRemoved) info.OnRemoved(*this, e, store_.Get(type, e));
  return store_.Erase(type, e);
}

bool Frame::Destroy(EntityRef e) {
  if (!store_.Exists(e)) return false;
  // Components go one at a time in type order while the entity still exists, so a handler for type
  // 0 can still read type 3. Has is asked at each turn, which skips what a handler has removed
  // meanwhile.
  for (int t = 0; t < store_.TypeCount(); ++t) {
    if (store_.Has(t, e)) RemoveComponent(t, e);
  }
  return store_.Release(e);
}

// The frame takes ownership and stamps the tick. The returned pointer is for filling in the event
// and must not be kept past its delivery or the next Step. Null in gives null out.
EventBase* Frame::AddEvent(std::unique_ptr<EventBase> e) {
  if (!e) return nullptr;
  e->Tick = Number();
  events_.push_back(std::move(e));
  return events_.back().get();
}

// Serves both directions, so the order of the calls is the stream's layout: moving one of them
// makes earlier streams unreadable.
void Frame::SerializeGlobals(StateStream& s) {
  for (Input& in : globals_.input) {
    s.Serialize(in.DiscLaunch.Angle);
    s.Serialize(in.DiscLaunch.Power);
  }
  s.Serialize(globals_.Map);
  s.Serialize(globals_.PlayerLastConnectionState);
  s.Serialize(globals_.DeltaTime);
  s.Serialize(globals_.NavMeshRegions);
  // PhysicsState2D: the physics extension's own state; PhysicsState3D has none.
  for (auto& ext : extensions_) {
    uint8_t present = ext ? 1 : 0;
    s.Serialize(present);
    // Reading overwrites present with the stream's value. An extension cannot be created from the
    // stream, so a 1 for an empty slot, or a 0 for a filled one, ends the reading here, with the
    // fields above already replaced.
    if (s.Reading() && present != (ext ? 1 : 0)) {
      s.Fail("extension state present " + std::to_string(present) + " does not match this frame");
      return;
    }
    if (ext) ext->Serialize(s);
  }
  s.Serialize(globals_.RngSession.State);
  s.Serialize(globals_.RngSession.Increment);
  s.Serialize(globals_.Clock.ElapsedTicks);
  s.Serialize(globals_.Clock.ElapsedPartialTicks);
  s.Serialize(globals_.Clock.OriginalDeltaTime);
  s.Serialize(globals_.FrameNumber);
  s.Serialize(globals_.Systems);
  s.Serialize(globals_.PhysicsSettings.Gravity);
  s.Serialize(globals_.PhysicsSettings.VelocityIterations);
  s.Serialize(globals_.PhysicsSettings.Substeps);
}

void Frame::SerializeState(StateStream& s) {
  SerializeGlobals(s);
  // After a failure the position in the stream means nothing, so the store is left untouched.
  if (s.Ok()) store_.Serialize(s);
}

// The globals are plain fields without padding (their spare words stay zero): one block.
static_assert(std::has_unique_object_representations_v<FrameGlobals>);

void Frame::HashInto(StateHasher& hasher) const {
  // The state is hashed where it lies: no bytes are written out first.
  StateStream s(&hasher, const_cast<FrameHeap*>(&store_.Heap()));
  // Takes the struct's bytes as they lie, which is why padding is ruled out above: equal states
  // could otherwise hash differently.
  hasher.AddValue(globals_);
  for (const auto& ext : extensions_) {
    // Marks empty slots as well, so the same extension in slot 0 or in slot 1 feeds different
    // bytes.
    hasher.AddValue(static_cast<uint8_t>(ext ? 1 : 0));
    if (ext) ext->Hash(s);
  }
  store_.HashState(s);
}

uint64_t Frame::CalculateChecksum() const {
  StateHasher hasher;
  HashInto(hasher);
  return hasher.Finish();
}

// Runs the full hash just for its byte count, so it costs as much as CalculateChecksum.
uint64_t Frame::ChecksumBytes() const {
  StateHasher hasher;
  HashInto(hasher);
  return hasher.Fed();
}

// Counts globals, store and extensions; player data, commands and waiting events are left out.
size_t Frame::ByteSize() const {
  size_t n = sizeof(globals_) + store_.ByteSize();
  for (const auto& ext : extensions_) {
    if (ext) n += ext->ByteSize();
  }
  return n;
}

}  // namespace sim
