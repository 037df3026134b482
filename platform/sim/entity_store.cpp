#include "platform/sim/entity_store.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/log/log.h"
#include "platform/sim/component_registry.h"
#include "platform/sim/state_stream.h"

namespace sim {

namespace {

// A pool's places are numbered in one byte (0 = none), and its owners in two.
constexpr uint32_t kMaxPoolPlaces = 255;
constexpr int32_t kMaxEntities = 65535;

}  // namespace

uint8_t EntityStore::tag_ = 0;

void EntityStore::Initialize(int32_t capacity, uint32_t heapBytes, const std::vector<int32_t>& typeCapacity) {
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  auto layout = std::make_shared<Layout>();
  for (int t = 0; t < registry.Count(); ++t) {
    const ComponentTypeInfo& info = registry.Info(t);
    layout->Size.push_back(info.Size);
    layout->Singleton.push_back(info.Singleton ? 1 : 0);
  }
  if (capacity > kMaxEntities) {
    dflog::Error("Entity capacity " + std::to_string(capacity) + " is above " + std::to_string(kMaxEntities));
    capacity = kMaxEntities;
  }
  const size_t types = layout->Size.size();
  layout_ = std::move(layout);
  capacity_ = capacity;
  count_ = 0;
  used_ = 0;
  slots_.assign(static_cast<size_t>(capacity), Slot{});
  componentCount_.assign(types, 0);
  singletonOwner_.assign(types, EntityRef::None());
  poolCapacity_.assign(types, 0);
  poolOffset_.assign(types, 0);
  poolFirst_.assign(types, 0);
  for (size_t t = 0; t < types; ++t) {
    const int32_t wanted = t < typeCapacity.size() && typeCapacity[t] >= 0 ? typeCapacity[t] : capacity;
    const uint32_t most = layout_->Singleton[t] ? 1u : std::min<uint32_t>(static_cast<uint32_t>(capacity), kMaxPoolPlaces);
    poolCapacity_[t] = std::min<uint32_t>(static_cast<uint32_t>(wanted), most);
  }
  owner_.clear();
  data_.clear();
  uint32_t bytes = 0;
  uint32_t places = 0;
  for (size_t t = 0; t < types; ++t) {
    poolOffset_[t] = bytes;
    poolFirst_[t] = places;
    bytes += Stride(static_cast<int>(t)) * poolCapacity_[t];
    places += poolCapacity_[t];
  }
  data_.assign(bytes, 0);
  owner_.assign(places, 0);
  place_.assign(types * static_cast<size_t>(capacity), 0);
  holderWords_ = (static_cast<size_t>(capacity) + 63) / 64;
  holders_.assign(types * holderWords_, 0);
  heap_ = FrameHeap(heapBytes);
}

int32_t EntityStore::Acquire(int type, int32_t index) {
  const size_t t = static_cast<size_t>(type);
  for (uint32_t k = 0; k < poolCapacity_[t]; ++k) {
    uint16_t& owner = owner_[poolFirst_[t] + k];
    if (owner != 0) continue;
    owner = static_cast<uint16_t>(index + 1);
    place_[t * static_cast<size_t>(capacity_) + static_cast<size_t>(index)] = static_cast<uint8_t>(k + 1);
    holders_[t * holderWords_ + static_cast<size_t>(index >> 6)] |= uint64_t{1} << (index & 63);
    return static_cast<int32_t>(k);
  }
  dflog::Error("Component " + ComponentRegistry::Instance().Info(type).Name + " pool is full at " +
               std::to_string(poolCapacity_[t]) + " components");
  return -1;
}

EntityRef EntityStore::Create() {
  for (int32_t i = 0; i < capacity_; ++i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    if (s.Alive) continue;
    if (s.Version == 0) s.Version = 1;
    s.Alive = 1;
    s.Mask.ClearAll();
    ++count_;
    used_ = std::max(used_, i + 1);  // a version never returns to zero
    return {i, s.Version};
  }
  dflog::Error("Entity store is full: all " + std::to_string(capacity_) + " entities are in use");
  return EntityRef::None();
}

bool EntityStore::Release(EntityRef e) {
  if (!Exists(e)) return false;
  Slot& s = slots_[static_cast<size_t>(e.Index)];
  for (int t = 0; t < TypeCount(); ++t) {
    if (s.Mask.IsSet(t)) Erase(t, e);
  }
  s.Alive = 0;
  s.Version = s.Version == INT32_MAX ? 1 : s.Version + 1;
  --count_;
  return true;
}

void* EntityStore::Set(int type, EntityRef e, const void* value, bool& isNew) {
  isNew = false;
  if (!ValidType(type) || !Exists(e)) return nullptr;
  const size_t t = static_cast<size_t>(type);
  Slot& s = slots_[static_cast<size_t>(e.Index)];
  if (layout_->Singleton[t] && !s.Mask.IsSet(type) && !singletonOwner_[t].IsNone()) {
    dflog::Error("Singleton component " + ComponentRegistry::Instance().Info(type).Name + " is already on " +
                 singletonOwner_[t].ToString() + ", not added to " + e.ToString());
    return nullptr;
  }
  if (!s.Mask.IsSet(type)) {
    if (Acquire(type, e.Index) < 0) return nullptr;
    isNew = true;
    s.Mask.Set(type);
    ++componentCount_[t];
    if (layout_->Singleton[t]) singletonOwner_[t] = e;
  }
  uint8_t* p = Place(type, e.Index);
  if (layout_->Size[t] != 0) std::memcpy(p, value, layout_->Size[t]);
  return p;
}

bool EntityStore::Erase(int type, EntityRef e) {
  if (!Has(type, e)) return false;
  const size_t t = static_cast<size_t>(type);
  std::memset(Place(type, e.Index), 0, layout_->Size[t]);
  uint8_t& place = place_[t * static_cast<size_t>(capacity_) + static_cast<size_t>(e.Index)];
  owner_[poolFirst_[t] + place - 1u] = 0;
  place = 0;
  holders_[t * holderWords_ + static_cast<size_t>(e.Index >> 6)] &= ~(uint64_t{1} << (e.Index & 63));
  slots_[static_cast<size_t>(e.Index)].Mask.Clear(type);
  --componentCount_[t];
  if (layout_->Singleton[t]) singletonOwner_[t] = EntityRef::None();
  return true;
}

int32_t EntityStore::ComponentCount(int type) const {
  return ValidType(type) ? componentCount_[static_cast<size_t>(type)] : 0;
}

EntityRef EntityStore::SingletonOwner(int type) const {
  return ValidType(type) ? singletonOwner_[static_cast<size_t>(type)] : EntityRef::None();
}

size_t EntityStore::ByteSize() const {
  return sizeof(*this) + slots_.size() * sizeof(Slot) + componentCount_.size() * sizeof(int32_t) +
         singletonOwner_.size() * sizeof(EntityRef) + poolCapacity_.size() * 3 * sizeof(uint32_t) +
         owner_.size() * sizeof(uint16_t) + place_.size() + holders_.size() * sizeof(uint64_t) + data_.size() +
         heap_.UsedBytes();
}

void EntityStore::HashState(StateStream& s) const {
  StateHasher& h = *s.Hasher();
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  // Each slot's version and alive flag (its mask follows from the holders), up to the last slot
  // ever used: the ones after it are all zero, and how many there are is hashed with them.
  static_assert(offsetof(Slot, Alive) == offsetof(Slot, Version) + 4);
  const int32_t used = used_;
  const int32_t types = TypeCount();
  uint8_t* out = h.Room(12);
  out = StateHasher::PutValue(out, capacity_);
  out = StateHasher::PutValue(out, types);
  out = StateHasher::PutValue(out, used);
  h.Wrote(out);
  constexpr int32_t kSlotsAtOnce = static_cast<int32_t>(StateHasher::kRoom / 8);
  for (int32_t first = 0; first < used; first += kSlotsAtOnce) {
    const int32_t end = std::min(used, first + kSlotsAtOnce);
    out = h.Room(static_cast<size_t>(end - first) * 8);
    for (int32_t i = first; i < end; ++i) out = StateHasher::Put(out, &slots_[static_cast<size_t>(i)].Version, 8);
    h.Wrote(out);
  }
  // Every type's count in one block, then for each type held its holders and components.
  h.Add(componentCount_.data(), componentCount_.size() * sizeof(int32_t));
  // Holder words past the last used slot are zero.
  const size_t words = (static_cast<size_t>(used) + 63) / 64;
  for (int t = 0; t < types; ++t) {
    const int32_t count = componentCount_[static_cast<size_t>(t)];
    if (count == 0) continue;
    const ComponentTypeInfo& info = registry.Info(t);
    const uint64_t* holders = Holders(t);
    h.Add(holders, words * sizeof(uint64_t));
    if (info.Size == 0 || (!info.StreamIsBytes && info.Stream == nullptr)) continue;
    if (!info.StreamIsBytes) {
      for (size_t w = 0; w < words; ++w) {
        for (uint64_t bits = holders[w]; bits != 0; bits &= bits - 1) {
          const int32_t i = static_cast<int32_t>(w * 64) + std::countr_zero(bits);
          info.Stream(const_cast<uint8_t*>(Place(t, i)), s);
        }
      }
      continue;
    }
    // Byte components in entity order, each with the zeros that pad it to its place in the pool.
    // A pool whose first `count` places hold the holders in entity order is one block.
    // Large ones start on a stripe of their own, so the block runs where it lies.
    const size_t stride = Stride(t);
    const size_t bytes = stride * static_cast<size_t>(count);
    const uint16_t* owners = owner_.data() + poolFirst_[static_cast<size_t>(t)];
    int32_t k = 0;
    for (uint16_t previous = 0; k < count && owners[k] > previous; ++k) previous = owners[k];
    if (k == count) {
      const uint8_t* pool = data_.data() + poolOffset_[static_cast<size_t>(t)];
      if (bytes >= StateHasher::kInPlaceFrom) h.AddInPlace(pool, bytes);
      else h.Add(pool, bytes);
      continue;
    }
    if (bytes >= StateHasher::kInPlaceFrom) h.PadToStripe();
    const uint8_t* run = nullptr;
    size_t runBytes = 0;
    for (size_t w = 0; w < words; ++w) {
      for (uint64_t bits = holders[w]; bits != 0; bits &= bits - 1) {
        const int32_t i = static_cast<int32_t>(w * 64) + std::countr_zero(bits);
        const uint8_t* p = Place(t, i);
        if (p == run + runBytes) {
          runBytes += stride;
          continue;
        }
        if (runBytes != 0) h.Add(run, runBytes);
        run = p;
        runBytes = stride;
      }
    }
    if (runBytes != 0) h.Add(run, runBytes);
  }
}

int32_t EntityStore::LastUsedSlot() const {
  int32_t used = capacity_;
  while (used > 0) {
    const Slot& last = slots_[static_cast<size_t>(used - 1)];
    if (last.Version != 0 || last.Alive != 0) break;
    --used;
  }
  return used;
}

void EntityStore::Serialize(StateStream& s) {
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  int32_t capacity = capacity_;
  int32_t types = TypeCount();
  s.Serialize(capacity);
  s.Serialize(types);
  if (s.Reading() && s.Ok() && (capacity != capacity_ || types != TypeCount())) {
    s.Fail("entity store of " + std::to_string(capacity) + " entities and " + std::to_string(types) +
           " component types does not match this one (" + std::to_string(capacity_) + ", " +
           std::to_string(TypeCount()) + ")");
  }
  if (!s.Ok()) return;
  if (s.Reading()) {
    count_ = 0;
    std::fill(componentCount_.begin(), componentCount_.end(), 0);
    std::fill(singletonOwner_.begin(), singletonOwner_.end(), EntityRef::None());
    std::fill(data_.begin(), data_.end(), 0);
    std::fill(owner_.begin(), owner_.end(), 0);
    std::fill(place_.begin(), place_.end(), 0);
    std::fill(holders_.begin(), holders_.end(), 0);
    heap_.Clear();
  }
  static_assert(offsetof(Slot, Alive) == offsetof(Slot, Version) + 4);
  for (Slot& slot : slots_) {
    if (s.Writing()) {
      s.Raw<8>(&slot.Version);  // Version then Alive, as two fields would be written
      continue;
    }
    s.Serialize(slot.Version);
    s.Serialize(slot.Alive);
    {
      slot.Mask.ClearAll();
      // Refused before it is used: a bad flag counts nothing and leaves the slot free.
      if (slot.Alive != 0 && slot.Alive != 1) {
        s.Fail("entity alive flag " + std::to_string(slot.Alive));
        slot.Alive = 0;
        break;
      }
      if (slot.Alive && slot.Version <= 0) {
        s.Fail("live entity with version " + std::to_string(slot.Version));
        slot.Alive = 0;
        break;
      }
      count_ += slot.Alive;
    }
  }
  if (s.Reading()) used_ = LastUsedSlot();
  for (int t = 0; t < types && s.Ok(); ++t) {
    const ComponentTypeInfo& info = registry.Info(t);
    int32_t n = componentCount_[static_cast<size_t>(t)];
    s.Serialize(n);
    if (s.Reading() && (n < 0 || n > capacity_ || (info.Singleton && n > 1))) {
      s.Fail("component " + info.Name + " count " + std::to_string(n) + " is out of range");
    }
    if (s.Writing()) {
      // The holders in entity order, as a scan of the live slots would find them.
      const uint64_t* holders = Holders(t);
      for (size_t w = 0; w < holderWords_; ++w) {
        for (uint64_t bits = holders[w]; bits != 0; bits &= bits - 1) {
          int32_t i = static_cast<int32_t>(w * 64) + std::countr_zero(bits);
          s.Serialize(i);
          if (info.StreamIsBytes) s.Raw(Place(t, i), info.Size);
          else if (info.Stream) info.Stream(Place(t, i), s);
        }
      }
      continue;
    }
    int32_t previous = -1;
    for (int32_t k = 0; k < n && s.Ok(); ++k) {
      int32_t i = 0;
      s.Serialize(i);
      if (!s.Ok()) break;
      if (i <= previous || i >= capacity_ || !slots_[static_cast<size_t>(i)].Alive) {
        s.Fail("component " + info.Name + " on bad entity index " + std::to_string(i));
        break;
      }
      previous = i;
      if (Acquire(t, i) < 0) {
        s.Fail("component " + info.Name + " does not fit its pool");
        break;
      }
      Slot& slot = slots_[static_cast<size_t>(i)];
      slot.Mask.Set(t);
      ++componentCount_[static_cast<size_t>(t)];
      if (info.Singleton) singletonOwner_[static_cast<size_t>(t)] = {i, slot.Version};
      if (info.Stream) info.Stream(Place(t, i), s);
    }
  }
}

}  // namespace sim
