#pragma once
// The entity store: entities with versioned handles and their components, in
// flat arrays. Each component type has its own pool, of the capacity the
// settings give it, and every entity keeps a bit mask of its types and, per
// type, its place in the pool; pools never grow, so a component never moves
// while it is held. Copying a store is a handful of vector copies (the pools'
// sizes and places are shared between copies); nothing is allocated per
// entity. Callbacks and signals are the frame's business.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sim/frame_heap.h"
#include "platform/sim/types.h"

namespace sim {

class StateStream;

using ComponentMask = BitSet<128>;

class EntityStore {
 public:
  EntityStore() = default;
  EntityStore(const EntityStore&) = default;
  // Keeps the shared layout when it is the same one (no reference count traffic on every copy).
  EntityStore& operator=(const EntityStore& other);
  // Lays the store out for every registered component type: type t's pool holds
  // typeCapacity[t] components (all entities where it is negative or missing).
  void Initialize(int32_t capacity, uint32_t heapBytes, const std::vector<int32_t>& typeCapacity = {});

  int32_t Capacity() const { return capacity_; }
  int32_t Count() const { return count_; }
  int32_t TypeCount() const { return static_cast<int32_t>(layout_ ? layout_->Size.size() : 0); }

  // The lowest free slot; EntityRef::None() (logged) when the store is full.
  EntityRef Create();
  bool Exists(EntityRef e) const;
  // Frees the slot (components must already be removed by the caller).
  bool Release(EntityRef e);
  // The live entity at index i, or None.
  EntityRef At(int32_t index) const;

  bool Has(int type, EntityRef e) const;
  void* Get(int type, EntityRef e);
  const void* Get(int type, EntityRef e) const;
  // Stores a copy of value (size of the type); isNew tells whether it was absent.
  // Null when the entity does not exist or a singleton is already held elsewhere.
  void* Set(int type, EntityRef e, const void* value, bool& isNew);
  // Drops the component without callbacks.
  bool Erase(int type, EntityRef e);
  int32_t ComponentCount(int type) const;
  EntityRef SingletonOwner(int type) const;
  const ComponentMask& Mask(int32_t index) const { return slots_[static_cast<size_t>(index)].Mask; }
  // Bit i of word i / 64: entity i holds a component of the type (HolderWords() words per type).
  const uint64_t* Holders(int type) const { return holders_.data() + static_cast<size_t>(type) * holderWords_; }
  int32_t HolderWords() const { return static_cast<int32_t>(holderWords_); }
  // The component of a type the live entity at `index` is known to hold (see Holders).
  void* ComponentAt(int type, int32_t index) { return Place(type, index); }

  FrameHeap& Heap() { return heap_; }
  const FrameHeap& Heap() const { return heap_; }

  // Writes or reads the whole store in registration order. Reading replaces the
  // content; on failure the store is left half-read and the caller discards it.
  void Serialize(StateStream& s);
  // Feeds the store to the stream's hasher as it lies: the slots as one block,
  // then per type its holders and their components in entity order, so where a
  // component sits in its pool (or a list in the heap) does not count.
  void HashState(StateStream& s) const;
  // Bytes held by the store and its heap (the figure a copy moves).
  size_t ByteSize() const;

 private:
  struct Slot {
    int32_t Version = 0;
    int32_t Alive = 0;
    ComponentMask Mask;
  };
  // What never changes after Initialize, shared by every copy of the store.
  struct Layout {
    std::vector<uint32_t> Size;
    std::vector<uint8_t> Singleton;
    // Components hashed as their bytes (a size, and a stream that writes the bytes).
    std::vector<uint8_t> HashedAsBytes;
    // Pools: type t holds PoolCapacity[t] places from byte PoolOffset[t] of data_ and from
    // place PoolFirst[t] of owner_. The pools hashed as bytes come first in data_, in type
    // order, and end at byte HashedBytes.
    std::vector<uint32_t> PoolCapacity;
    std::vector<uint32_t> PoolOffset;
    std::vector<uint32_t> PoolFirst;
    uint32_t HashedBytes = 0;
  };
  uint8_t* Place(int type, int32_t index);
  const uint8_t* Place(int type, int32_t index) const { return const_cast<EntityStore*>(this)->Place(type, index); }
  // A free place in the type's pool for entity `index`; -1 (logged) when the pool is full.
  int32_t Acquire(int type, int32_t index);
  bool ValidType(int type) const { return layout_ && type >= 0 && type < TypeCount(); }
  uint32_t Stride(int type) const { return (layout_->Size[static_cast<size_t>(type)] + 7u) & ~7u; }
  // Whether the pool's first places hold its holders in entity order and the rest are free:
  // then its bytes are what a pool refilled in entity order (as a read snapshot's) holds.
  bool PoolInOrder(int type) const;
  void SetInOrder(int type, bool inOrder);
  static uint8_t tag_;  // where a tag without data points

  std::shared_ptr<const Layout> layout_;
  // Slots past the last one whose version or alive flag is set (past every entity ever
  // created) are all zero; the checksum stops there.
  int32_t LastUsedSlot() const;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  int32_t used_ = 0;  // LastUsedSlot(), kept as slots are used
  std::vector<Slot> slots_;
  std::vector<int32_t> componentCount_;
  std::vector<EntityRef> singletonOwner_;
  // The owner of each pool place (see Layout): the entity index + 1, 0 = free.
  std::vector<uint16_t> owner_;
  // Per type: 1 while PoolInOrder holds; and how many pools hashed as bytes are out of order.
  std::vector<uint8_t> inOrder_;
  int32_t outOfOrder_ = 0;
  // place_[t * capacity + i]: entity i's place in pool t, + 1 (0 = none).
  std::vector<uint8_t> place_;
  // The holders of each type, as entity bit sets: filters visit them and skip the rest.
  size_t holderWords_ = 0;
  std::vector<uint64_t> holders_;
  std::vector<uint8_t> data_;
  FrameHeap heap_;
};

// The lookups every step makes many times: inline.
inline bool EntityStore::Exists(EntityRef e) const {
  return e.Index >= 0 && e.Index < capacity_ && e.Version != 0 &&
         slots_[static_cast<size_t>(e.Index)].Alive && slots_[static_cast<size_t>(e.Index)].Version == e.Version;
}

inline EntityRef EntityStore::At(int32_t index) const {
  if (index < 0 || index >= capacity_ || !slots_[static_cast<size_t>(index)].Alive) return EntityRef::None();
  return {index, slots_[static_cast<size_t>(index)].Version};
}

inline uint8_t* EntityStore::Place(int type, int32_t index) {
  const size_t t = static_cast<size_t>(type);
  // A tag without data has no bytes in the pool, but its holders still get a pointer.
  if (layout_->Size[t] == 0) return &tag_;
  const uint32_t k = place_[t * static_cast<size_t>(capacity_) + static_cast<size_t>(index)] - 1u;
  return data_.data() + layout_->PoolOffset[t] + Stride(type) * k;
}

inline bool EntityStore::Has(int type, EntityRef e) const {
  return ValidType(type) && Exists(e) && slots_[static_cast<size_t>(e.Index)].Mask.IsSet(type);
}

inline void* EntityStore::Get(int type, EntityRef e) {
  if (!Has(type, e)) return nullptr;
  return Place(type, e.Index);
}

inline const void* EntityStore::Get(int type, EntityRef e) const { return const_cast<EntityStore*>(this)->Get(type, e); }

}  // namespace sim
