#include "platform/sim/state_hash.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sim {
namespace {

static_assert(std::endian::native == std::endian::little, "the checksum reads words little-endian");

constexpr size_t kRun = 16;  // stripes between two stirs of the lanes
constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
constexpr uint64_t kStir = 0x9E3779B1ULL;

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
constexpr auto kKeys = MakeKeys();

inline uint64_t Load(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

}  // namespace

StateHasher::StateHasher() {
  for (size_t i = 0; i < lanes_.size(); ++i) lanes_[i] = kKeys[kRun + 8 + i];
}

void StateHasher::Stripes(const uint8_t* p, size_t count) {
#if defined(__SSE2__)
  // The same integer steps as the loop below, two lanes to a register (lanes 2j and 2j + 1).
  __m128i acc[4];
  for (size_t j = 0; j < 4; ++j) acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_.data() + 2 * j));
  for (size_t s = 0; s < count; ++s, p += kStripe) {
    const uint64_t* key = kKeys.data() + stripe_;
    for (size_t j = 0; j < 4; ++j) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
      const __m128i k = _mm_xor_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 2 * j)));
      acc[j] = _mm_add_epi64(acc[j], _mm_shuffle_epi32(d, 0x4E));  // word i goes to lane i ^ 1
      acc[j] = _mm_add_epi64(acc[j], _mm_mul_epu32(k, _mm_srli_epi64(k, 32)));
    }
    if (++stripe_ == kRun) {
      stripe_ = 0;
      for (size_t j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes_.data() + 2 * j), acc[j]);
      for (size_t i = 0; i < 8; ++i) lanes_[i] = (lanes_[i] ^ (lanes_[i] >> 47) ^ kKeys[kRun + i]) * kStir;
      for (size_t j = 0; j < 4; ++j) acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_.data() + 2 * j));
    }
  }
  for (size_t j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes_.data() + 2 * j), acc[j]);
#else
  std::array<uint64_t, 8> acc = lanes_;
  for (size_t s = 0; s < count; ++s, p += kStripe) {
    const uint64_t* key = kKeys.data() + stripe_;
    for (size_t i = 0; i < 8; ++i) {
      const uint64_t d = Load(p + 8 * i);
      const uint64_t k = d ^ key[i];
      acc[i ^ 1] += d;
      acc[i] += (k & 0xFFFFFFFFu) * (k >> 32);
    }
    if (++stripe_ == kRun) {
      stripe_ = 0;
      for (size_t i = 0; i < 8; ++i) acc[i] = (acc[i] ^ (acc[i] >> 47) ^ kKeys[kRun + i]) * kStir;
    }
  }
  lanes_ = acc;
#endif
}

void StateHasher::AddLong(const uint8_t* p, size_t n) {
  total_ += n;
  if (pending_ != 0) {
    const size_t fill = kStripe - pending_;
    std::memcpy(buffer_.data() + pending_, p, fill);
    Stripes(buffer_.data(), 1);
    p += fill;
    n -= fill;
    pending_ = 0;
  }
  const size_t whole = n / kStripe;
  Stripes(p, whole);
  p += whole * kStripe;
  n -= whole * kStripe;
  std::memcpy(buffer_.data(), p, n);
  pending_ = n;
}

uint64_t StateHasher::Finish() const {
  StateHasher last = *this;
  if (last.pending_ != 0) {
    std::memset(last.buffer_.data() + last.pending_, 0, kStripe - last.pending_);
    last.Stripes(last.buffer_.data(), 1);
  }
  uint64_t h = total_ * kMul;
  for (const uint64_t lane : last.lanes_) {
    h = (h ^ lane) * kMul;
    h ^= h >> 29;
  }
  h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93ULL;
  return h ^ (h >> 32);
}

}  // namespace sim
