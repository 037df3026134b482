#pragma once
// The frame's checksum hash: a streaming 64-bit hash fed with the state's
// blocks where they lie. Feeding the same bytes in any split gives the same
// value, so a block may be fed whole or piece by piece. Eight lanes take
// 64-byte stripes (independent multiplies, run as vectors where the host has
// them); each stripe of a run of 16 meets its own keys, so equal words moved to
// other places change the value; the lanes are stirred after each run and
// folded together with the length at the end. Integers only: every kernel
// gives the same value, so peers agree whatever their hosts run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace sim {

// Runs `count` 64-byte stripes from p through the eight lanes; `stripe` is the
// place in the current run of 16 and moves on with them.
using StripeKernel = void (*)(uint64_t* lanes, uint32_t& stripe, const uint8_t* p, size_t count);

// Every kernel this host can run, the plain one first; the hasher uses the last.
std::span<const StripeKernel> StripeKernels();

class StateHasher {
 public:
  static constexpr size_t kStripe = 64;
  // Small fields gather here and go to the lanes eight stripes at a time: by then their
  // stores have left the store buffer, so the wide loads do not wait on them.
  static constexpr size_t kBuffer = 8 * kStripe;

  StateHasher();

  void Add(const void* p, size_t n) {
    if (pending_ + n <= kBuffer) {
      pending_ = static_cast<size_t>(Put(buffer_.data() + pending_, p, n) - buffer_.data());
      return;
    }
    AddLong(static_cast<const uint8_t*>(p), n);
  }
  // Room for n more bytes (n at most kRoom) to be written straight into the buffer and handed
  // back with Wrote(end): a run of small fields keeps its place in a register, not in *this.
  static constexpr size_t kRoom = kBuffer - kStripe;
  uint8_t* Room(size_t n) {
    if (pending_ + n > kBuffer) Flush();
    return buffer_.data() + pending_;
  }
  void Wrote(const uint8_t* end) { pending_ = static_cast<size_t>(end - buffer_.data()); }
  // Copies n bytes to out and returns the end; inline word moves instead of a call for the
  // few dozen bytes a field or component has.
  static uint8_t* Put(uint8_t* out, const void* from, size_t n) {
    const auto* p = static_cast<const uint8_t*>(from);
    for (; n >= 16; n -= 16, p += 16, out += 16) std::memcpy(out, p, 16);
    if (n >= 8) {
      std::memcpy(out, p, 8);
      n -= 8, p += 8, out += 8;
    }
    if (n >= 4) {
      std::memcpy(out, p, 4);
      n -= 4, p += 4, out += 4;
    }
    for (; n != 0; --n) *out++ = *p++;
    return out;
  }
  template <class T>
  static uint8_t* PutValue(uint8_t* out, const T& v) {
    static_assert(std::has_unique_object_representations_v<T>);
    std::memcpy(out, &v, sizeof(T));
    return out + sizeof(T);
  }
  // A value whose bytes are exactly its fields (no padding).
  template <class T>
  void AddValue(const T& v) {
    static_assert(std::has_unique_object_representations_v<T>);
    Add(&v, sizeof(T));
  }
  // A block fed where it lies: the pending bytes are first padded with zeros to a whole
  // stripe, so the block's own stripes run straight from its place. Unlike Add, where the
  // block falls counts, so callers use it at places the state alone decides.
  void AddInPlace(const void* p, size_t n) {
    PadToStripe();
    AddLong(static_cast<const uint8_t*>(p), n);
  }
  void PadToStripe();
  // n zero bytes, as Add of a zeroed block would feed them.
  void AddZeros(size_t n);
  // Blocks from this size on are worth the padding; below it copying them costs less.
  static constexpr size_t kInPlaceFrom = 128;
  uint64_t Finish() const;
  // Bytes fed so far, the zeros that pad a block to its stripe included.
  uint64_t Fed() const { return stripes_ * kStripe + pending_; }

 private:
  void AddLong(const uint8_t* p, size_t n);
  // Runs the buffer's whole stripes and keeps the rest at its start.
  void Flush();

  std::array<uint64_t, 8> lanes_;
  alignas(64) std::array<uint8_t, kBuffer> buffer_;  // the first pending_ bytes are live
  size_t pending_ = 0;
  uint64_t stripes_ = 0;  // whole stripes run so far
  uint32_t stripe_ = 0;   // stripes into the current run of 16
  StripeKernel kernel_;
};

}  // namespace sim
