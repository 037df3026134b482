#pragma once
// The frame's checksum hash: a streaming 64-bit hash fed with the state's
// blocks where they lie. Feeding the same bytes in any split gives the same
// value, so a block may be fed whole or piece by piece. Eight lanes take
// 64-byte stripes (independent multiplies the compiler can vectorise); each
// stripe of a run of 16 meets its own keys, so equal words moved to other
// places change the value; the lanes are stirred after each run and folded
// together with the length at the end. Integers only: the same on every peer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sim {

class StateHasher {
 public:
  static constexpr size_t kStripe = 64;

  StateHasher();

  void Add(const void* p, size_t n) {
    if (pending_ + n < kStripe) {
      std::memcpy(buffer_.data() + pending_, p, n);
      pending_ += n;
      total_ += n;
      return;
    }
    AddLong(static_cast<const uint8_t*>(p), n);
  }
  // A value whose bytes are exactly its fields (no padding).
  template <class T>
  void AddValue(const T& v) {
    static_assert(std::has_unique_object_representations_v<T>);
    Add(&v, sizeof(T));
  }
  uint64_t Finish() const;

 private:
  void AddLong(const uint8_t* p, size_t n);
  void Stripes(const uint8_t* p, size_t count);

  std::array<uint64_t, 8> lanes_;
  std::array<uint8_t, kStripe> buffer_{};
  size_t pending_ = 0;
  uint64_t total_ = 0;
  uint32_t stripe_ = 0;  // stripes into the current run of 16
};

}  // namespace sim
