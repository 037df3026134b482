/*
 * Keeps entities and their components in flat vectors sized by Initialize, so a store can be
 * copied, hashed and streamed in blocks. Set takes a pool place through Acquire and Erase gives it
 * back; between them they keep owner_, place_, holders_, the slot masks and the counts in step.
 * They also track which pools lie in entity order, because HashState can then feed the pool bytes
 * directly. Serialize writes neither masks nor places: reading rebuilds them by acquiring places
 * again in entity order. HashState and the pool helpers dereference the layout, so Initialize must
 * have run first.
 */
#include "platform/sim/entity_store.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/log/log.h"
#include "platform/memory/block_copy.h"
#include "platform/sim/component_registry.h"
#include "platform/sim/state_stream.h"

namespace sim {

namespace {

// A pool's places are numbered in one byte (0 = none), and its owners in two.
constexpr uint32_t kMaxPoolPlaces = 255;
// owner_ stores index + 1 in 16 bits, so the highest index, 65534, is stored as 65535 and 0 stays
// free to mean no owner.
constexpr int32_t kMaxEntities = 65535;

}  // namespace

uint8_t EntityStore::tag_ = 0;

void EntityStore::Initialize(int32_t capacity, uint32_t heapBytes, const std::vector<int32_t>& typeCapacity) {
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  if (capacity > kMaxEntities) {
    dflog::Error("Entity capacity " + std::to_string(capacity) + " is above " + std::to_string(kMaxEntities));
    capacity = kMaxEntities;
  }
  auto layout = std::make_shared<Layout>();
  const size_t types = static_cast<size_t>(registry.Count());
  for (size_t t = 0; t < types; ++t) {
    const ComponentTypeInfo& info = registry.Info(static_cast<int>(t));
    layout->Size.push_back(info.Size);
    layout->Singleton.push_back(info.Singleton ? 1 : 0);
    layout->HashedAsBytes.push_back(info.Size != 0 && info.StreamIsBytes ? 1 : 0);
    // A setting of 0 is kept and gives a pool that holds nothing. The result is then cut to what a
    // place number can express: 1000 entities and no setting give 255 places, and a singleton gets
    // at most one.
    const int32_t wanted = t < typeCapacity.size() && typeCapacity[t] >= 0 ? typeCapacity[t] : capacity;
    const uint32_t most = info.Singleton ? 1u : std::min<uint32_t>(static_cast<uint32_t>(capacity), kMaxPoolPlaces);
    layout->PoolCapacity.push_back(std::min<uint32_t>(static_cast<uint32_t>(wanted), most));
  }
  layout->PoolOffset.assign(types, 0);
  layout->PoolFirst.assign(types, 0);
  uint32_t bytes = 0;
  uint32_t places = 0;
  // The pools hashed as bytes first, so that in-order pools hash as one block.
  for (const bool hashed : {true, false}) {
    for (size_t t = 0; t < types; ++t) {
      if ((layout->HashedAsBytes[t] != 0) != hashed) continue;
      layout->PoolOffset[t] = bytes;
      layout->PoolFirst[t] = places;
      // Rounds each component up to 8 bytes, the same way as Stride, which Place uses to find it
      // again: 12 bytes take 16, so ten places take 160. A tag of size 0 adds no bytes but still
      // gets places, since its holders need owners.
      bytes += ((layout->Size[t] + 7u) & ~7u) * layout->PoolCapacity[t];
      places += layout->PoolCapacity[t];
    }
    if (hashed) layout->HashedBytes = bytes;
  }
  layout_ = std::move(layout);
  capacity_ = capacity;
  count_ = 0;
  used_ = 0;
  slots_.assign(static_cast<size_t>(capacity), Slot{});
  componentCount_.assign(types, 0);
  singletonOwner_.assign(types, EntityRef::None());
  data_.assign(bytes, 0);
  owner_.assign(places, 0);
  // An empty pool counts as in order, so every type starts at 1 and outOfOrder_ at 0.
  inOrder_.assign(types, 1);
  outOfOrder_ = 0;
  place_.assign(types * static_cast<size_t>(capacity), 0);
  // Rounds up to whole words: 64 entities need one word, 65 need two.
  holderWords_ = (static_cast<size_t>(capacity) + 63) / 64;
  holders_.assign(types * holderWords_, 0);
  heap_ = FrameHeap(heapBytes);
}

EntityStore& EntityStore::operator=(const EntityStore& other) {
  if (this == &other) return *this;
  if (layout_ != other.layout_) layout_ = other.layout_;
  capacity_ = other.capacity_;
  count_ = other.count_;
  used_ = other.used_;
  // The blocks keep their lengths from step to step: moved by our own copy loop.
  memory::CopyVector(slots_, other.slots_);
  memory::CopyVector(componentCount_, other.componentCount_);
  memory::CopyVector(singletonOwner_, other.singletonOwner_);
  memory::CopyVector(owner_, other.owner_);
  memory::CopyVector(inOrder_, other.inOrder_);
  outOfOrder_ = other.outOfOrder_;
  memory::CopyVector(place_, other.place_);
  holderWords_ = other.holderWords_;
  memory::CopyVector(holders_, other.holders_);
  memory::CopyVector(data_, other.data_);
  heap_ = other.heap_;
  return *this;
}

bool EntityStore::PoolInOrder(int type) const {
  const size_t t = static_cast<size_t>(type);
  const uint16_t* owners = owner_.data() + layout_->PoolFirst[t];
  const uint32_t places = layout_->PoolCapacity[t];
  uint32_t k = 0;
  // Walks the rising run of owners and stops at the first free place or the first drop, as 0 is
  // never above previous. What follows must all be free: {2, 5, 0, 0} is in order, {2, 0, 5} and
  // {5, 2, 0} are not.
  for (uint16_t previous = 0; k < places && owners[k] > previous; ++k) previous = owners[k];
  for (; k < places; ++k) {
    if (owners[k] != 0) return false;
  }
  return true;
}

void EntityStore::SetInOrder(int type, bool inOrder) {
  const size_t t = static_cast<size_t>(type);
  // Without this return a repeated call would count the same pool twice in outOfOrder_, and
  // HashState would pick the wrong path.
  if ((inOrder_[t] != 0) == inOrder) return;
  inOrder_[t] = inOrder ? 1 : 0;
  if (layout_->HashedAsBytes[t]) outOfOrder_ += inOrder ? -1 : 1;
}

// Takes the lowest free place and records it in owner_, place_ and holders_; the mask, the count
// and the singleton owner are left to the caller. The entity must not hold the type yet, or its
// former place would stay owned with nothing pointing to it.
int32_t EntityStore::Acquire(int type, int32_t index) {
  const size_t t = static_cast<size_t>(type);
  const uint16_t* owners = owner_.data() + layout_->PoolFirst[t];
  for (uint32_t k = 0; k < layout_->PoolCapacity[t]; ++k) {
    if (owners[k] != 0) continue;
    owner_[layout_->PoolFirst[t] + k] = static_cast<uint16_t>(index + 1);
    place_[t * static_cast<size_t>(capacity_) + static_cast<size_t>(index)] = static_cast<uint8_t>(k + 1);
    // Entity 70 is bit 6 of word 1: 70 >> 6 is 1 and 70 & 63 is 6.
    holders_[t * holderWords_ + static_cast<size_t>(index >> 6)] |= uint64_t{1} << (index & 63);
    // An in-order pool's first free place follows its holders: it stays in order when the
    // new holder comes after the last. A pool out of order may have had a hole filled.
    if (inOrder_[t]) SetInOrder(type, k == 0 || owners[k - 1] < index + 1);
    else SetInOrder(type, PoolInOrder(type));
    return static_cast<int32_t>(k);
  }
  dflog::Error("Component " + ComponentRegistry::Instance().Info(type).Name + " pool is full at " +
               std::to_string(layout_->PoolCapacity[t]) + " components");
  return -1;
}

EntityRef EntityStore::Create() {
  for (int32_t i = 0; i < capacity_; ++i) {
    Slot& s = slots_[static_cast<size_t>(i)];
    if (s.Alive) continue;
    // Version 0 marks a slot never used, and Exists refuses it, so the first handle to a slot
    // carries version 1.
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
  // Erase refuses an entity that does not exist, so components still held must go before Alive is
  // cleared and the version moves on.
  for (int t = 0; t < TypeCount(); ++t) {
    if (s.Mask.IsSet(t)) Erase(t, e);
  }
  s.Alive = 0;
  // The new version makes handles to the released entity fail Exists once the slot is reused. At
  // INT32_MAX it restarts at 1, avoiding both signed overflow and the reserved 0.
  s.Version = s.Version == INT32_MAX ? 1 : s.Version + 1;
  --count_;
  return true;
}

void* EntityStore::Set(int type, EntityRef e, const void* value, bool& isNew) {
  isNew = false;
  if (!ValidType(type) || !Exists(e)) return nullptr;
  const size_t t = static_cast<size_t>(type);
  Slot& s = slots_[static_cast<size_t>(e.Index)];
  // Only a second entity is refused; setting a singleton again on its present owner just
  // overwrites the value.
  if (layout_->Singleton[t] && !s.Mask.IsSet(type) && !singletonOwner_[t].IsNone()) {
    dflog::Error("Singleton component " + ComponentRegistry::Instance().Info(type).Name + " is already on " +
                 singletonOwner_[t].ToString() + ", not added to " + e.ToString());
    return nullptr;
  }
  if (!s.Mask.IsSet(type)) {
    // Comes before the other bookkeeping, so a full pool leaves the mask, count and singleton
    // owner untouched.
    if (Acquire(type, e.Index) < 0) return nullptr;
    isNew = true;
    s.Mask.Set(type);
    ++componentCount_[t];
    if (layout_->Singleton[t]) singletonOwner_[t] = e;
  }
  uint8_t* p = Place(type, e.Index);
  // Only Size bytes are written, so the padding up to the stride stays zero, as the hash over
  // whole places needs. For a tag, value is not read.
  if (layout_->Size[t] != 0) std::memcpy(p, value, layout_->Size[t]);
  return p;
}

bool EntityStore::Erase(int type, EntityRef e) {
  if (!Has(type, e)) return false;
  const size_t t = static_cast<size_t>(type);
  // Free places must be zero because an in-order pool is hashed whole, free places included. This
  // also has to run before place_ is cleared, since Place looks the address up there.
  std::memset(Place(type, e.Index), 0, layout_->Size[t]);
  uint8_t& place = place_[t * static_cast<size_t>(capacity_) + static_cast<size_t>(e.Index)];
  const uint32_t k = place - 1u;
  // Frees the place before the order test below. With owners {2, 5, 9}, dropping 9 keeps the pool
  // in order, while dropping 5 leaves {2, 0, 9} and does not.
  owner_[layout_->PoolFirst[t] + k] = 0;
  place = 0;
  // An in-order pool stays so when its last holder goes; a pool out of order may be in order again.
  if (inOrder_[t]) SetInOrder(type, k + 1 == layout_->PoolCapacity[t] || owner_[layout_->PoolFirst[t] + k + 1] == 0);
  else SetInOrder(type, PoolInOrder(type));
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

// Counts the elements in use, not the vectors' spare capacity, and leaves out the layout, of which
// a copy takes only the pointer.
size_t EntityStore::ByteSize() const {
  return sizeof(*this) + slots_.size() * sizeof(Slot) + componentCount_.size() * sizeof(int32_t) +
         singletonOwner_.size() * sizeof(EntityRef) + owner_.size() * sizeof(uint16_t) + inOrder_.size() +
         place_.size() + holders_.size() * sizeof(uint64_t) + data_.size() +
         heap_.UsedBytes();
}

// The stream must carry a hasher, as it is dereferenced unchecked. Counts and holders are fed
// ahead of the component data, so the data itself needs no entity indices.
void EntityStore::HashState(StateStream& s) const {
  StateHasher& h = *s.Hasher();
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  const Layout& layout = *layout_;
  // Each slot's version and alive flag (its mask follows from the holders), up to the last slot
  // ever used: the ones after it are all zero, and how many there are is hashed with them.
  static_assert(offsetof(Slot, Alive) == offsetof(Slot, Version) + 4);
  const int32_t used = used_;
  const int32_t types = TypeCount();
  // Room for three 32-bit values: capacity, type count and used slots.
  uint8_t* out = h.Room(12);
  out = StateHasher::PutValue(out, capacity_);
  out = StateHasher::PutValue(out, types);
  out = StateHasher::PutValue(out, used);
  h.Wrote(out);
  constexpr int32_t kSlotsAtOnce = static_cast<int32_t>(StateHasher::kRoom / 8);
  for (int32_t first = 0; first < used; first += kSlotsAtOnce) {
    const int32_t end = std::min(used, first + kSlotsAtOnce);
    out = h.Room(static_cast<size_t>(end - first) * 8);
    // Eight bytes from Version on take in Alive as well and stop before the mask.
    for (int32_t i = first; i < end; ++i) out = StateHasher::Put(out, &slots_[static_cast<size_t>(i)].Version, 8);
    h.Wrote(out);
  }
  // Every type's count, then every type's holders (the bits past the last used slot are zero).
  h.Add(componentCount_.data(), componentCount_.size() * sizeof(int32_t));
  h.Add(holders_.data(), holders_.size() * sizeof(uint64_t));
  // The pools hashed as bytes, as they lie when every pool is in order: each holder's component
  // in entity order (with the zeros that pad it to its place), then zeros for the free places.
  if (layout.HashedBytes != 0) {
    if (outOfOrder_ == 0) {
      h.AddInPlace(data_.data(), layout.HashedBytes);
    } else {
      // Rebuilds the byte sequence of the one-block path pool by pool, because the order in which
      // places were taken must not change the hash.
      h.PadToStripe();
      for (int t = 0; t < types; ++t) {
        const size_t type = static_cast<size_t>(t);
        if (!layout.HashedAsBytes[type]) continue;
        const size_t stride = Stride(t);
        const uint8_t* pool = data_.data() + layout.PoolOffset[type];
        if (inOrder_[type]) {
          h.Add(pool, stride * layout.PoolCapacity[type]);
          continue;
        }
        const uint64_t* holders = Holders(t);
        for (size_t w = 0; w < holderWords_; ++w) {
          // Clearing the lowest set bit each round visits the holders in rising entity order: bit
          // 6 of word 1 gives entity 70.
          for (uint64_t bits = holders[w]; bits != 0; bits &= bits - 1) {
            h.Add(Place(t, static_cast<int32_t>(w * 64) + std::countr_zero(bits)), stride);
          }
        }
        // Stands in for the free places: 3 holders in a pool of 10 with stride 16 leave 7 * 16 =
        // 112 zero bytes.
        h.AddZeros(stride * (layout.PoolCapacity[type] - static_cast<uint32_t>(componentCount_[type])));
      }
    }
  }
  // The components streamed field by field (those holding heap lists), in entity order.
  for (int t = 0; t < types; ++t) {
    const size_t type = static_cast<size_t>(t);
    if (layout.HashedAsBytes[type] || layout.Size[type] == 0 || componentCount_[type] == 0) continue;
    const ComponentTypeInfo& info = registry.Info(t);
    if (info.Stream == nullptr) continue;
    const uint64_t* holders = Holders(t);
    for (size_t w = 0; w < holderWords_; ++w) {
      for (uint64_t bits = holders[w]; bits != 0; bits &= bits - 1) {
        // The cast is needed because the same stream function also fills the component when a
        // store is read.
        info.Stream(const_cast<uint8_t*>(Place(t, static_cast<int32_t>(w * 64) + std::countr_zero(bits))), s);
      }
    }
  }
}

// Released slots keep a nonzero version and so count as used. If slot 4 is the last one touched
// the result is 5; a fresh store gives 0.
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
  // Checked before anything is cleared, so a store of another shape is refused with the present
  // content still in place.
  if (s.Reading() && s.Ok() && (capacity != capacity_ || types != TypeCount())) {
    s.Fail("entity store of " + std::to_string(capacity) + " entities and " + std::to_string(types) +
           " component types does not match this one (" + std::to_string(capacity_) + ", " +
           std::to_string(TypeCount()) + ")");
  }
  if (!s.Ok()) return;
  // Everything Acquire and the counting below build on must start empty. The slots are not cleared
  // here, as the loop below overwrites them one by one.
  if (s.Reading()) {
    count_ = 0;
    std::fill(componentCount_.begin(), componentCount_.end(), 0);
    std::fill(singletonOwner_.begin(), singletonOwner_.end(), EntityRef::None());
    std::fill(data_.begin(), data_.end(), 0);
    std::fill(owner_.begin(), owner_.end(), 0);
    std::fill(inOrder_.begin(), inOrder_.end(), 1);
    outOfOrder_ = 0;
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
      // Masks are not in the stream; the component pass sets their bits again.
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
  // HashState includes used_, which is not streamed, so it is recovered from the slots just read.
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
      // Indices must rise strictly: after 5, another 5 or a 3 is refused. This rules out giving an
      // entity two places and makes Acquire fill the pool in entity order.
      if (i <= previous || i >= capacity_ || !slots_[static_cast<size_t>(i)].Alive) {
        s.Fail("component " + info.Name + " on bad entity index " + std::to_string(i));
        break;
      }
      previous = i;
      // The range check above allows up to capacity_, but the pool may be smaller: with 1000
      // entities and 255 places, a count of 300 passes there and fails here at the 256th.
      if (Acquire(t, i) < 0) {
        s.Fail("component " + info.Name + " does not fit its pool");
        break;
      }
      Slot& slot = slots_[static_cast<size_t>(i)];
      slot.Mask.Set(t);
      ++componentCount_[static_cast<size_t>(t)];
      // Needs the version from the slot pass, which is why slots are streamed ahead of components.
      if (info.Singleton) singletonOwner_[static_cast<size_t>(t)] = {i, slot.Version};
      if (info.Stream) info.Stream(Place(t, i), s);
    }
  }
}

}  // namespace sim
