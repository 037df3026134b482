#include "platform/sim/state_stream.h"

namespace sim {

StateStream::StateStream(std::vector<uint8_t>* out, FrameHeap* heap) : out_(out), heap_(heap) { out->clear(); }

StateStream::StateStream(std::span<const uint8_t> data, FrameHeap* heap) : in_(data), heap_(heap) {}

void StateStream::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

void StateStream::Bytes(std::vector<uint8_t>& v, uint32_t maxBytes) {
  uint32_t size = static_cast<uint32_t>(v.size());
  Serialize(size);
  if (Writing()) {
    if (size != 0) Raw(v.data(), size);
    return;
  }
  if (!Ok()) return;
  if (size > maxBytes || size > Remaining()) {
    Fail("state stream byte block of " + std::to_string(size) + " bytes does not fit");
    return;
  }
  v.resize(size);
  if (size != 0) Raw(v.data(), size);
}

uint64_t HashBytes(std::span<const uint8_t> bytes, uint64_t seed) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  uint64_t h = seed ^ (bytes.size() * kMul);
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  for (size_t k = 0; i + k < bytes.size(); ++k) tail |= static_cast<uint64_t>(bytes[i + k]) << (8 * k);
  h = (h ^ tail) * kMul;
  h ^= h >> 32;
  return h;
}

}  // namespace sim
