#pragma once
// The frame's state stream: every record written field by field, in a fixed
// order, as little-endian bytes. Snapshots keep them and restore by running the
// same Serialize calls in reading mode; checksums run the writing calls into a
// hasher, so what a snapshot holds is what the checksum covers.
// Lists are written by content (presence, count, capacity, elements), so a
// restored frame rebuilds its heap and list offsets never reach the bytes.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"
#include "platform/sim/frame_heap.h"
#include "platform/sim/state_hash.h"
#include "platform/sim/types.h"

namespace sim {

// Types whose Serialize writes exactly their own bytes (no padding, raw little-endian fields).
template <class T>
inline constexpr bool kStreamsAsBytes =
    std::has_unique_object_representations_v<T> &&
    (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Fixed> || std::is_same_v<T, FixedVector2> ||
     std::is_same_v<T, FixedVector3> || std::is_same_v<T, Bool32> || std::is_same_v<T, EntityRef> ||
     std::is_same_v<T, PlayerRef> || std::is_same_v<T, AssetRef>);

class StateStream {
 public:
  // Writing into *out (cleared first; trimmed to the bytes written when the
  // stream ends). A pointer, so a buffer to read is never taken for one to write.
  explicit StateStream(std::vector<uint8_t>* out, FrameHeap* heap = nullptr);
  // Reading from data; lists are allocated in heap.
  StateStream(std::span<const uint8_t> data, FrameHeap* heap);
  // Writing into a hasher: every field and block goes to it in stream order, and no bytes are kept.
  StateStream(StateHasher* hasher, FrameHeap* heap) : hash_(hasher), heap_(heap) {}
  ~StateStream();
  StateStream(const StateStream&) = delete;
  StateStream& operator=(const StateStream&) = delete;

  // The bytes written so far.
  std::span<const uint8_t> Written() const { return {out_->data(), pos_}; }

  bool Writing() const { return out_ != nullptr || hash_ != nullptr; }
  bool Reading() const { return !Writing(); }
  // Writing into a hasher (null otherwise).
  StateHasher* Hasher() const { return hash_; }
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(std::string message);
  size_t Position() const { return pos_; }
  size_t Remaining() const { return Writing() ? 0 : in_.size() - pos_; }
  FrameHeap* Heap() const { return heap_; }

  void Serialize(int32_t& v) { Raw<4>(&v); }
  void Serialize(uint32_t& v) { Raw<4>(&v); }
  void Serialize(int16_t& v) { Raw<2>(&v); }
  void Serialize(uint16_t& v) { Raw<2>(&v); }
  void Serialize(uint8_t& v) { Raw<1>(&v); }
  void Serialize(int64_t& v) { Raw<8>(&v); }
  void Serialize(uint64_t& v) { Raw<8>(&v); }
  void Serialize(Fixed& v) { Raw<8>(&v.Raw); }
  void Serialize(FixedVector2& v) {
    Serialize(v.X);
    Serialize(v.Y);
  }
  void Serialize(FixedVector3& v) {
    Serialize(v.X);
    Serialize(v.Y);
    Serialize(v.Z);
  }
  void Serialize(Bool32& v) { Raw<4>(&v.Value); }
  void Serialize(EntityRef& v) {
    Serialize(v.Index);
    Serialize(v.Version);
  }
  void Serialize(PlayerRef& v) { Serialize(v.Raw); }
  void Serialize(AssetRef& v) { Serialize(v.Id); }
  template <int N>
  void Serialize(BitSet<N>& v) {
    for (auto& w : v.Words) Serialize(w);
  }
  // Enumerations as their 32-bit value.
  template <class E>
    requires std::is_enum_v<E>
  void Serialize(E& v) {
    static_assert(sizeof(E) == 4);
    Raw<4>(&v);
  }
  // Opaque bytes with a 32-bit length; reading checks the length against maxBytes.
  void Bytes(std::vector<uint8_t>& v, uint32_t maxBytes);

  // A heap list, element by element with SerializeElement(stream, T&) found by ADL
  // or the overloads above. Reading allocates a new list in the heap.
  template <class T, class Fn>
  void List(ListRef& list, Fn&& serializeElement) {
    ListOf<T>(list, serializeElement, false);
  }
  template <class T>
  void List(ListRef& list) {
    ListOf<T>(list, [](StateStream& s, T& e) { s.Serialize(e); }, kStreamsAsBytes<T>);
  }

  // A buffer kept for reuse keeps its size when the stream ends (only Written() counts).
  void KeepBufferSize() { trim_ = false; }

  // Raw little-endian copy of n bytes (the host is little-endian; checked at compile time).
  void Raw(void* p, size_t n) {
    if (hash_ != nullptr) {
      hash_->Add(p, n);
      return;
    }
    if (out_ != nullptr) {
      if (pos_ + n > out_->size()) Grow(n);
      std::memcpy(out_->data() + pos_, p, n);
      pos_ += n;
      return;
    }
    Read(p, n);
  }
  // Writing only: bytes that are exactly what their fields would write, one after another.
  void WriteBlock(const void* p, size_t n) {
    if (hash_ != nullptr) {
      hash_->Add(p, n);
      return;
    }
    if (pos_ + n > out_->size()) Grow(n);
    std::memcpy(out_->data() + pos_, p, n);
    pos_ += n;
  }
  // The same for a size known at compile time, so the copy is a single move.
  template <size_t N>
  void Raw(void* p) {
    if (hash_ != nullptr) {
      hash_->Add(p, N);
      return;
    }
    if (out_ != nullptr) {
      if (pos_ + N > out_->size()) [[unlikely]] Grow(N);
      std::memcpy(out_->data() + pos_, p, N);
      pos_ += N;
      return;
    }
    Read(p, N);
  }

 private:
  void Grow(size_t n);
  void Read(void* p, size_t n);
  // elementsAreBytes: serializeElement writes an element's own bytes, so a list may go as one block.
  template <class T, class Fn>
  void ListOf(ListRef& list, Fn&& serializeElement, bool elementsAreBytes);

  std::vector<uint8_t>* out_ = nullptr;
  StateHasher* hash_ = nullptr;
  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  FrameHeap* heap_;
  std::string error_;
  bool trim_ = true;
};

static_assert(std::endian::native == std::endian::little, "the state stream assumes a little-endian host");

template <class T, class Fn>
void StateStream::ListOf(ListRef& list, Fn&& serializeElement, bool elementsAreBytes) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (Writing()) {
    const FrameHeap::ListFacts facts = heap_ != nullptr ? heap_->Facts(list) : FrameHeap::ListFacts{};
    int32_t count = facts.Valid ? static_cast<int32_t>(facts.Count) : -1;
    uint32_t capacity = facts.Capacity;
    Serialize(count);
    if (count < 0) return;
    Serialize(capacity);
    // Elements lie side by side in the heap: elements that stream as their bytes go as one block.
    if (elementsAreBytes && count > 0 && facts.ElementSize == sizeof(T)) {
      WriteBlock(facts.Elements, sizeof(T) * static_cast<size_t>(count));
      return;
    }
    ListView<T> view(*heap_, list);
    for (int32_t i = 0; i < count; ++i) serializeElement(*this, view[static_cast<uint32_t>(i)]);
    return;
  }
  int32_t count = 0;
  Serialize(count);
  list = {};
  if (!Ok() || count < 0) return;
  uint32_t capacity = 0;
  Serialize(capacity);
  if (!Ok()) return;
  // Each element takes at least one byte, which bounds what a corrupt count can ask for.
  if (capacity < static_cast<uint32_t>(count) || static_cast<size_t>(count) > Remaining() || heap_ == nullptr ||
      static_cast<uint64_t>(capacity) * sizeof(T) > heap_->MaxBytes()) {
    Fail("state stream list of " + std::to_string(count) + " (capacity " + std::to_string(capacity) +
         ") does not fit");
    return;
  }
  list = heap_->Allocate(sizeof(T), capacity);
  if (list.IsNull()) {
    Fail("state stream list could not be allocated");
    return;
  }
  for (int32_t i = 0; i < count && Ok(); ++i) {
    T element{};
    serializeElement(*this, element);
    ListView<T>(*heap_, list).Add(element);
  }
}

// 64-bit hash of a byte block, word by word; the same on every peer.
uint64_t HashBytes(std::span<const uint8_t> bytes, uint64_t seed = 0x84222325CBF29CE4ULL);

}  // namespace sim
