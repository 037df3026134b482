#pragma once
// The entity store: entities with versioned handles and their components, in
// flat arrays. A component of type t on entity i lives at a fixed place in one
// byte block (singleton types have a single place), and every entity keeps a
// bit mask of its types. Copying a store is a handful of vector copies; nothing
// is allocated per entity. Callbacks and signals are the frame's business.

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
  // Lays the store out for every registered component type.
  void Initialize(int32_t capacity, uint32_t heapBytes);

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

  FrameHeap& Heap() { return heap_; }
  const FrameHeap& Heap() const { return heap_; }

  // Writes or reads the whole store in registration order. Reading replaces the
  // content; on failure the store is left half-read and the caller discards it.
  void Serialize(StateStream& s);
  // Bytes held by the store and its heap (the figure a copy moves).
  size_t ByteSize() const;

 private:
  struct Slot {
    int32_t Version = 0;
    int32_t Alive = 0;
    ComponentMask Mask;
  };
  struct Layout {
    std::vector<uint32_t> Offset;
    std::vector<uint32_t> Size;
    std::vector<uint8_t> Singleton;
    uint32_t TotalBytes = 0;
  };
  uint8_t* Place(int type, int32_t index);
  bool ValidType(int type) const { return layout_ && type >= 0 && type < TypeCount(); }

  std::shared_ptr<const Layout> layout_;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
  std::vector<Slot> slots_;
  std::vector<int32_t> componentCount_;
  std::vector<EntityRef> singletonOwner_;
  std::vector<uint8_t> data_;
  FrameHeap heap_;
};

}  // namespace sim
