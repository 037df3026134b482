/*
 * Runs 64-byte stripes through eight 64-bit lanes and folds the lanes into one value.
 * StripeKernels lists the host's kernels once, the hasher's constructor takes the last, and Flush,
 * AddLong and Finish call it with the lanes and the place in the current run. Small pieces gather
 * in the buffer until whole stripes can run. Keys, stir and fold all define the value, so a change
 * to StripesPlain needs the same change in each vector kernel.
 */
#include "platform/sim/state_hash.h"

#include <algorithm>
#include <bit>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DF_HASH_X86 1
#endif

namespace sim {
namespace {

static_assert(std::endian::native == std::endian::little, "the checksum reads words little-endian");

constexpr uint32_t kRun = 16;  // stripes between two stirs of the lanes
constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kStir = 0x9E3779B1ULL;  // 32 bits, so vectors can multiply by it in two halves

// A counter stepped by kMul and scrambled with shifts and multiplies, worked out at compile time.
// Stripe s reads keys s to s + 7, so stripe 15 reaches key 22, inside the stirring keys.
constexpr std::array<uint64_t, kRun + 16> MakeKeys() {
  std::array<uint64_t, kRun + 16> keys{};
  uint64_t x = 0x2545F4914F6CDD1DULL;
  for (uint64_t& k : keys) {
    x += kMul;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    k = z ^ (z >> 31);
  }
  return keys;
}
// Keys kRun .. kRun + 7 stir the lanes; kRun + 8 .. kRun + 15 start them.
alignas(64) constexpr auto kKeys = MakeKeys();

inline uint64_t Load(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Each word d of a stripe: its key mixed in, the halves multiplied into its own
// lane and the word itself added to its neighbour's.
void StripesPlain(uint64_t* lanes, uint32_t& stripe, const uint8_t* p, size_t count) {
  uint64_t acc[8];
  std::memcpy(acc, lanes, sizeof(acc));
  uint32_t s = stripe;
  for (; count != 0; --count, p += 64) {
    const uint64_t* key = kKeys.data() + s;
    for (size_t i = 0; i < 8; ++i) {
      const uint64_t d = Load(p + 8 * i);
      const uint64_t k = d ^ key[i];
      // The product below is 0 when either half of k is 0; adding d itself to the neighbour lane
      // keeps the word in the sums all the same.
      acc[i ^ 1] += d;
      acc[i] += (k & 0xFFFFFFFFu) * (k >> 32);
    }
    // A call may end inside a run: 17 stripes from place 3 stir once, after the 13th, and leave
    // stripe at 4 for the next call.
    if (++s == kRun) {
      s = 0;
      // Each step can be undone (kStir is odd), so a stir loses nothing of the lane.
      for (size_t i = 0; i < 8; ++i) acc[i] = (acc[i] ^ (acc[i] >> 47) ^ kKeys[kRun + i]) * kStir;
    }
  }
  std::memcpy(lanes, acc, sizeof(acc));
  stripe = s;
}

#if DF_HASH_X86
// The same steps two lanes to a register (lanes 2j and 2j + 1). x * kStir is
// lo(x) * kStir + (hi(x) * kStir << 32) modulo 2^64.
__attribute__((target("sse2"))) void StripesSse2(uint64_t* lanes, uint32_t& stripe, const uint8_t* p,
                                                 size_t count) {
  __m128i acc[4];
  for (size_t j = 0; j < 4; ++j) acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 2 * j));
  const __m128i stir = _mm_set1_epi64x(static_cast<int64_t>(kStir));
  uint32_t s = stripe;
  for (; count != 0; --count, p += 64) {
    const uint64_t* key = kKeys.data() + s;
    for (size_t j = 0; j < 4; ++j) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
      const __m128i k = _mm_xor_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 2 * j)));
      acc[j] = _mm_add_epi64(acc[j], _mm_shuffle_epi32(d, 0x4E));  // word i goes to lane i ^ 1
      acc[j] = _mm_add_epi64(acc[j], _mm_mul_epu32(k, _mm_srli_epi64(k, 32)));
    }
    if (++s == kRun) {
      s = 0;
      for (size_t j = 0; j < 4; ++j) {
        const __m128i x = _mm_xor_si128(_mm_xor_si128(acc[j], _mm_srli_epi64(acc[j], 47)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(kKeys.data() + kRun + 2 * j)));
        acc[j] = _mm_add_epi64(_mm_mul_epu32(x, stir), _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(x, 32), stir), 32));
      }
    }
  }
  for (size_t j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 2 * j), acc[j]);
  stripe = s;
}

// Four lanes to a register; the word swap stays inside each 128-bit half, as above.
__attribute__((target("avx2"))) void StripesAvx2(uint64_t* lanes, uint32_t& stripe, const uint8_t* p,
                                                 size_t count) {
  __m256i acc[2];
  for (size_t j = 0; j < 2; ++j) acc[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 4 * j));
  const __m256i stir = _mm256_set1_epi64x(static_cast<int64_t>(kStir));
  uint32_t s = stripe;
  for (; count != 0; --count, p += 64) {
    const uint64_t* key = kKeys.data() + s;
    for (size_t j = 0; j < 2; ++j) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * j));
      const __m256i k = _mm256_xor_si256(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(key + 4 * j)));
      acc[j] = _mm256_add_epi64(acc[j], _mm256_shuffle_epi32(d, 0x4E));
      acc[j] = _mm256_add_epi64(acc[j], _mm256_mul_epu32(k, _mm256_srli_epi64(k, 32)));
    }
    if (++s == kRun) {
      s = 0;
      for (size_t j = 0; j < 2; ++j) {
        const __m256i x =
            _mm256_xor_si256(_mm256_xor_si256(acc[j], _mm256_srli_epi64(acc[j], 47)),
                             _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeys.data() + kRun + 4 * j)));
        acc[j] = _mm256_add_epi64(_mm256_mul_epu32(x, stir),
                                  _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), stir), 32));
      }
    }
  }
  for (size_t j = 0; j < 2; ++j) _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 4 * j), acc[j]);
  stripe = s;
}

// The whole stripe in one register. A stripe's two sums are added before they meet the
// lane, so the lane waits on one add a stripe, not two (sums modulo 2^64 in any order).
__attribute__((target("avx512f"))) void StripesAvx512(uint64_t* lanes, uint32_t& stripe, const uint8_t* p,
                                                      size_t count) {
  __m512i acc = _mm512_loadu_si512(lanes);
  const __m512i stir = _mm512_set1_epi64(static_cast<int64_t>(kStir));
  // An aligned load: kKeys starts on a 64-byte boundary and kRun keys take 128 bytes, so kRun must
  // stay a multiple of 8.
  const __m512i stirKeys = _mm512_load_si512(kKeys.data() + kRun);
  uint32_t s = stripe;
  for (; count != 0; --count, p += 64) {
    const __m512i d = _mm512_loadu_si512(p);
    const __m512i k = _mm512_xor_si512(d, _mm512_loadu_si512(kKeys.data() + s));
    acc = _mm512_add_epi64(acc, _mm512_add_epi64(_mm512_shuffle_epi32(d, _MM_PERM_BADC),
                                                 _mm512_mul_epu32(k, _mm512_srli_epi64(k, 32))));
    if (++s == kRun) {
      s = 0;
      const __m512i x = _mm512_xor_si512(_mm512_xor_si512(acc, _mm512_srli_epi64(acc, 47)), stirKeys);
      acc = _mm512_add_epi64(_mm512_mul_epu32(x, stir), _mm512_slli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(x, 32), stir), 32));
    }
  }
  _mm512_storeu_si512(lanes, acc);
  stripe = s;
}
#endif

// Ordered from plain to widest, since the constructor takes back(). The plain kernel is there on
// every host, so the list is not empty.
std::vector<StripeKernel> FindKernels() {
  std::vector<StripeKernel> kernels{StripesPlain};
#if DF_HASH_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse2")) kernels.push_back(StripesSse2);
  if (__builtin_cpu_supports("avx2")) kernels.push_back(StripesAvx2);
  if (__builtin_cpu_supports("avx512f")) kernels.push_back(StripesAvx512);
#endif
  return kernels;
}

}  // namespace

// The list is a function-local static: the host is probed on the first call, once even with
// several threads, and the span stays valid after the return.
std::span<const StripeKernel> StripeKernels() {
  static const std::vector<StripeKernel> kernels = FindKernels();
  return kernels;
}

StateHasher::StateHasher() : kernel_(StripeKernels().back()) {
  for (size_t i = 0; i < lanes_.size(); ++i) lanes_[i] = kKeys[kRun + 8 + i];
}

// Leaves fewer than 64 bytes pending, which lets Room promise kRoom: 63 + 448 fits in 512. With
// 500 pending, 7 stripes run and 52 bytes move to the front; they come from offset 64 or later, so
// the memcpy ranges cannot overlap.
void StateHasher::Flush() {
  const size_t whole = pending_ / kStripe;
  if (whole == 0) return;
  kernel_(lanes_.data(), stripe_, buffer_.data(), whole);
  stripes_ += whole;
  pending_ -= whole * kStripe;
  std::memcpy(buffer_.data(), buffer_.data() + whole * kStripe, pending_);
}

// Needs n to be at least fill. Add comes here when pending_ + n exceeds the 512-byte buffer, so n
// covers the gap; AddInPlace pads first, so fill is 0. With 500 pending and n = 100, 12 bytes
// complete the buffer, its 8 stripes run, one more runs in place and 24 bytes are kept.
void StateHasher::AddLong(const uint8_t* p, size_t n) {
  // The buffer topped up to a whole stripe and run, then the block's whole stripes where they lie.
  const size_t fill = (kStripe - pending_ % kStripe) % kStripe;
  std::memcpy(buffer_.data() + pending_, p, fill);
  pending_ += fill;
  p += fill;
  n -= fill;
  Flush();
  const size_t whole = n / kStripe;
  if (whole != 0) kernel_(lanes_.data(), stripe_, p, whole);
  stripes_ += whole;
  p += whole * kStripe;
  n -= whole * kStripe;
  std::memcpy(buffer_.data(), p, n);
  pending_ = n;
}

// The zeros count in Fed and in the length Finish folds in: 70 pending bytes become 128. On a
// stripe boundary nothing is added.
void StateHasher::PadToStripe() {
  const size_t partial = pending_ % kStripe;
  if (partial == 0) return;
  std::memset(buffer_.data() + pending_, 0, kStripe - partial);
  pending_ += kStripe - partial;
}

void StateHasher::AddZeros(size_t n) {
  while (n != 0) {
    // Room takes at most kRoom, so 1000 zeros go as 448, 448 and 104.
    const size_t part = std::min(n, kRoom);
    uint8_t* out = Room(part);
    std::memset(out, 0, part);
    Wrote(out + part);
    n -= part;
  }
}

// Works on copies of the lanes and the run's place and leaves the buffer alone, so more bytes may
// be added afterwards.
uint64_t StateHasher::Finish() const {
  std::array<uint64_t, 8> lanes = lanes_;
  uint32_t stripe = stripe_;
  const size_t whole = pending_ / kStripe;
  if (whole != 0) kernel_(lanes.data(), stripe, buffer_.data(), whole);
  const size_t rest = pending_ - whole * kStripe;
  if (rest != 0) {
    alignas(64) std::array<uint8_t, kStripe> last{};
    std::memcpy(last.data(), buffer_.data() + whole * kStripe, rest);
    kernel_(lanes.data(), stripe, last.data(), 1);
  }
  // The length starts the fold because the padded last stripe is the same for one zero byte as for
  // two.
  uint64_t h = (stripes_ * kStripe + pending_) * kMul;
  for (const uint64_t lane : lanes) {
    h = (h ^ lane) * kMul;
    h ^= h >> 29;
  }
  h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93ULL;
  return h ^ (h >> 32);
}

}  // namespace sim
