#pragma once
// The frame heap: one flat byte block holding the lists that components refer
// to by 32-bit offset (0 = no list). Because the block is a single vector, a
// frame copy moves the whole heap with one memcpy. Element types must be
// trivially copyable with an alignment of at most 8.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace sim {

// Reference to a list in the frame heap; Offset 0 means no list.
struct ListRef {
  uint32_t Offset = 0;
  constexpr bool IsNull() const { return Offset == 0; }
  constexpr bool operator==(const ListRef&) const = default;
};

class FrameHeap {
 public:
  explicit FrameHeap(uint32_t maxBytes = 1u << 20);
  FrameHeap(const FrameHeap&) = default;
  FrameHeap(FrameHeap&&) = default;
  FrameHeap& operator=(FrameHeap&&) = default;
  // A frame copy: the bytes by our own copy loop.
  FrameHeap& operator=(const FrameHeap& other);

  // A new empty list with room for capacity elements; null (logged) when the heap is full.
  ListRef Allocate(uint32_t elementSize, uint32_t capacity);
  // Releases the list's blocks; a null reference is ignored.
  void Free(ListRef list);
  void Clear();

  bool IsValid(ListRef list) const;
  // What a writer of the list needs, in one look-up: zeros and no elements for a bad reference.
  struct ListFacts {
    bool Valid = false;
    uint32_t Count = 0;
    uint32_t Capacity = 0;
    uint32_t ElementSize = 0;
    const uint8_t* Elements = nullptr;
  };
  ListFacts Facts(ListRef list) const {
    if (list.Offset == 0 || list.Offset % 8 != 0 || static_cast<uint64_t>(list.Offset) + sizeof(Header) > bytes_.size())
      return {};
    Header h;
    std::memcpy(&h, bytes_.data() + list.Offset, sizeof(h));
    return {true, h.Count, h.Capacity, h.ElementSize, bytes_.data() + h.Data};
  }
  uint32_t Count(ListRef list) const;
  uint32_t Capacity(ListRef list) const;
  uint32_t ElementSize(ListRef list) const;
  // Address of element i, or null when out of range.
  void* At(ListRef list, uint32_t i);
  const void* At(ListRef list, uint32_t i) const;
  // Appends an element (growing the list when full) and returns its address.
  void* Add(ListRef list);
  bool RemoveAt(ListRef list, uint32_t i);
  void ClearList(ListRef list);

  uint32_t UsedBytes() const { return static_cast<uint32_t>(bytes_.size()); }
  uint32_t MaxBytes() const { return maxBytes_; }

 private:
  struct Header {
    uint32_t Count;
    uint32_t Capacity;
    uint32_t ElementSize;
    uint32_t Data;  // offset of the element block
  };
  Header* HeaderAt(ListRef list);
  const Header* HeaderAt(ListRef list) const;
  uint32_t AllocateBlock(uint32_t bytes);
  void FreeBlock(uint32_t offset, uint32_t bytes);

  std::vector<uint8_t> bytes_;
  std::vector<std::pair<uint32_t, uint32_t>> free_;  // (offset, size), in offset order
  uint32_t maxBytes_;
};

// Typed view of one list; valid until the heap is next changed in size.
template <class T>
class ListView {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);

 public:
  ListView(FrameHeap& heap, ListRef list) : heap_(&heap), list_(list) {}
  bool IsValid() const { return heap_->IsValid(list_); }
  uint32_t Count() const { return heap_->Count(list_); }
  T* At(uint32_t i) { return static_cast<T*>(heap_->At(list_, i)); }
  T& operator[](uint32_t i) { return *At(i); }
  bool Add(const T& value) {
    void* p = heap_->Add(list_);
    if (p == nullptr) return false;
    std::memcpy(p, &value, sizeof(T));
    return true;
  }
  bool RemoveAt(uint32_t i) { return heap_->RemoveAt(list_, i); }
  void Clear() { heap_->ClearList(list_); }

 private:
  FrameHeap* heap_;
  ListRef list_;
};

}  // namespace sim
