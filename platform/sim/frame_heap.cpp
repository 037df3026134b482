/*
 * Hands out lists from one growing byte vector. Each list is a 16-byte header block plus an
 * element block that the header's Data offset points to. AllocateBlock looks through free_ first
 * and then extends bytes_ up to maxBytes_; FreeBlock returns ranges to free_, which stays sorted
 * by offset. A list keeps its header, and so its ListRef, while Add moves its elements to a larger
 * block. Extending bytes_ can move the memory, so pointers into the heap must be fetched again
 * after an allocation.
 */
#include "platform/sim/frame_heap.h"

#include <string>

#include "platform/log/log.h"
#include "platform/memory/block_copy.h"

namespace sim {
namespace {
constexpr uint32_t kAlign = 8;
// Works because kAlign is a power of two: 12 becomes 19 & ~7 = 16, and 8 stays 8.
constexpr uint32_t RoundUp(uint32_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }
}  // namespace

// The first 8 bytes are never handed out, so no list has offset 0.
FrameHeap::FrameHeap(uint32_t maxBytes) : bytes_(kAlign, 0), maxBytes_(maxBytes) {}

FrameHeap& FrameHeap::operator=(const FrameHeap& other) {
  if (this == &other) return *this;
  memory::CopyVector(bytes_, other.bytes_);
  // With the free list copied too, both heaps give the same offsets for the same later calls.
  free_ = other.free_;
  maxBytes_ = other.maxBytes_;
  return *this;
}

void FrameHeap::Clear() {
  bytes_.assign(kAlign, 0);
  free_.clear();
}

uint32_t FrameHeap::AllocateBlock(uint32_t bytes) {
  bytes = RoundUp(bytes == 0 ? kAlign : bytes);
  // First fit from the lowest offset. A larger block is cut at its front, so its entry keeps its
  // place in the order.
  for (size_t i = 0; i < free_.size(); ++i) {
    auto& [offset, size] = free_[i];
    if (size < bytes) continue;
    const uint32_t at = offset;
    if (size == bytes) {
      free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      offset += bytes;
      size -= bytes;
    }
    // A freed block still holds old bytes; zeroing makes it equal to the fresh space that resize
    // gives.
    std::memset(bytes_.data() + at, 0, bytes);
    return at;
  }
  // Summed in 64 bits so that the end cannot wrap round and pass the limit test.
  const uint64_t end = static_cast<uint64_t>(bytes_.size()) + bytes;
  if (end > maxBytes_) {
    dflog::Error("Frame heap is full: " + std::to_string(bytes) + " bytes wanted, " +
                 std::to_string(bytes_.size()) + " of " + std::to_string(maxBytes_) + " used");
    return 0;
  }
  const uint32_t at = static_cast<uint32_t>(bytes_.size());
  bytes_.resize(static_cast<size_t>(end), 0);
  return at;
}

// Takes the size given to AllocateBlock, so that the same rounding finds the same block. Freeing
// (24, 64) and then (8, 16) leaves one block (8, 80).
void FrameHeap::FreeBlock(uint32_t offset, uint32_t bytes) {
  bytes = RoundUp(bytes == 0 ? kAlign : bytes);
  auto it = free_.begin();
  while (it != free_.end() && it->first < offset) ++it;
  it = free_.insert(it, {offset, bytes});
  // Merge with the following and the preceding block.
  if (it + 1 != free_.end() && it->first + it->second == (it + 1)->first) {
    it->second += (it + 1)->second;
    free_.erase(it + 1);
  }
  // Done after the merge with the following block, since this erase makes the iterator unusable.
  if (it != free_.begin() && (it - 1)->first + (it - 1)->second == it->first) {
    (it - 1)->second += it->second;
    free_.erase(it);
  }
}

ListRef FrameHeap::Allocate(uint32_t elementSize, uint32_t capacity) {
  const uint64_t dataBytes = static_cast<uint64_t>(elementSize) * capacity;
  // Tested in 64 bits, before the size is narrowed for AllocateBlock.
  if (dataBytes > maxBytes_) {
    dflog::Error("Frame heap list of " + std::to_string(capacity) + " elements of " + std::to_string(elementSize) +
                 " bytes is larger than the heap");
    return {};
  }
  const uint32_t header = AllocateBlock(sizeof(Header));
  if (header == 0) return {};
  const uint32_t data = AllocateBlock(static_cast<uint32_t>(dataBytes));
  // The header goes back to the free list, so a failed call keeps no block.
  if (data == 0) {
    FreeBlock(header, sizeof(Header));
    return {};
  }
  const Header h{0, capacity, elementSize, data};
  std::memcpy(bytes_.data() + header, &h, sizeof h);
  return ListRef{header};
}

FrameHeap::Header* FrameHeap::HeaderAt(ListRef list) {
  return const_cast<Header*>(static_cast<const FrameHeap*>(this)->HeaderAt(list));
}

// Judges the offset alone: not 0, a multiple of 8, and a whole header inside the block. Callers
// must drop a reference once its list is freed.
const FrameHeap::Header* FrameHeap::HeaderAt(ListRef list) const {
  if (list.Offset == 0 || list.Offset % kAlign != 0 ||
      static_cast<uint64_t>(list.Offset) + sizeof(Header) > bytes_.size()) {
    return nullptr;
  }
  return reinterpret_cast<const Header*>(bytes_.data() + list.Offset);
}

bool FrameHeap::IsValid(ListRef list) const { return HeaderAt(list) != nullptr; }
uint32_t FrameHeap::Count(ListRef list) const {
  const Header* h = HeaderAt(list);
  return h ? h->Count : 0;
}
uint32_t FrameHeap::Capacity(ListRef list) const {
  const Header* h = HeaderAt(list);
  return h ? h->Capacity : 0;
}
uint32_t FrameHeap::ElementSize(ListRef list) const {
  const Header* h = HeaderAt(list);
  return h ? h->ElementSize : 0;
}

const void* FrameHeap::At(ListRef list, uint32_t i) const {
  const Header* h = HeaderAt(list);
  if (h == nullptr || i >= h->Count) return nullptr;
  return bytes_.data() + h->Data + static_cast<size_t>(i) * h->ElementSize;
}
void* FrameHeap::At(ListRef list, uint32_t i) {
  return const_cast<void*>(static_cast<const FrameHeap*>(this)->At(list, i));
}

void* FrameHeap::Add(ListRef list) {
  Header* h = HeaderAt(list);
  if (h == nullptr) return nullptr;
  if (h->Count == h->Capacity) {
    // A capacity of 2 goes to 4, then 8, 16 and 32.
    const uint32_t newCapacity = h->Capacity < 4 ? 4 : h->Capacity * 2;
    const uint32_t elementSize = h->ElementSize;
    const uint32_t oldData = h->Data;
    const uint32_t oldCapacity = h->Capacity;
    const uint32_t data = AllocateBlock(elementSize * newCapacity);  // may move bytes_
    if (data == 0) return nullptr;
    // The header's offset is unchanged, but its address may not be.
    h = HeaderAt(list);
    std::memcpy(bytes_.data() + data, bytes_.data() + oldData, static_cast<size_t>(h->Count) * elementSize);
    FreeBlock(oldData, elementSize * oldCapacity);
    h->Data = data;
    h->Capacity = newCapacity;
  }
  void* p = bytes_.data() + h->Data + static_cast<size_t>(h->Count) * h->ElementSize;
  // RemoveAt and ClearList leave old bytes past the count, so the slot is zeroed on reuse.
  std::memset(p, 0, h->ElementSize);
  ++h->Count;
  return p;
}

bool FrameHeap::RemoveAt(ListRef list, uint32_t i) {
  Header* h = HeaderAt(list);
  if (h == nullptr || i >= h->Count) return false;
  uint8_t* base = bytes_.data() + h->Data;
  // The ranges overlap, hence memmove. The order of the rest is kept, and for the last element the
  // length is 0.
  std::memmove(base + static_cast<size_t>(i) * h->ElementSize, base + static_cast<size_t>(i + 1) * h->ElementSize,
               static_cast<size_t>(h->Count - i - 1) * h->ElementSize);
  --h->Count;
  return true;
}

void FrameHeap::ClearList(ListRef list) {
  if (Header* h = HeaderAt(list)) h->Count = 0;
}

void FrameHeap::Free(ListRef list) {
  const Header* h = HeaderAt(list);
  if (h == nullptr) return;
  const Header copy = *h;
  FreeBlock(copy.Data, copy.ElementSize * copy.Capacity);
  FreeBlock(list.Offset, sizeof(Header));
}

}  // namespace sim
