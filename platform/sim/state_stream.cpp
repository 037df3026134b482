/*
 * Holds the out-of-line part of the stream: buffer growth, checked reading and byte blocks, plus a
 * separate hash of a byte span. A failed read records an error, and later reads then yield zeros,
 * so callers may run on and test Ok() at the end.
 */
#include "platform/sim/state_stream.h"

namespace sim {

StateStream::StateStream(std::vector<uint8_t>* out, FrameHeap* heap) : out_(out), heap_(heap) {
  // Keep the buffer's bytes (no clear) so a reused buffer is not zero-filled again.
  if (out_->size() < 256) out_->resize(256);
}

// Readers, hashing streams and buffers marked by KeepBufferSize skip the trim.
StateStream::~StateStream() {
  if (out_ != nullptr && trim_) out_->resize(pos_);
}

// Doubling needs a size above 0, which the constructor's 256-byte minimum provides.
void StateStream::Grow(size_t n) {
  size_t size = out_->size() * 2;
  while (size < pos_ + n) size *= 2;
  out_->resize(size);
}

StateStream::StateStream(std::span<const uint8_t> data, FrameHeap* heap) : in_(data), heap_(heap) {}

void StateStream::Read(void* p, size_t n) {
  if (!Ok()) {
    std::memset(p, 0, n);
    return;
  }
  // pos_ never passes in_.size(), so the subtraction cannot wrap.
  if (n > in_.size() - pos_) {
    Fail("state stream ends early: " + std::to_string(n) + " bytes wanted at " + std::to_string(pos_) + " of " +
         std::to_string(in_.size()));
    std::memset(p, 0, n);
    return;
  }
  std::memcpy(p, in_.data() + pos_, n);
  pos_ += n;
}

// Keeps the first error. Ok() tests the text, so the message must not be empty.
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
  // Checked before the resize, so a corrupt length cannot demand a huge allocation.
  if (size > maxBytes || size > Remaining()) {
    Fail("state stream byte block of " + std::to_string(size) + " bytes does not fit");
    return;
  }
  v.resize(size);
  if (size != 0) Raw(v.data(), size);
}

uint64_t HashBytes(std::span<const uint8_t> bytes, uint64_t seed) {
  // Four independent lanes over 32-byte blocks, so the multiplies overlap; then the tail word by word.
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  auto mix = [](uint64_t h, uint64_t w) {
    h = (h ^ w) * kMul;
    return h ^ (h >> 29);
  };
  auto load = [&](size_t at) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + at, 8);
    return w;
  };
  // The length enters lane 0, so added zero bytes count. 45 bytes run as one 32-byte block, one
  // word and a 5-byte tail.
  uint64_t lane[4] = {seed ^ (bytes.size() * kMul), seed + 1, seed + 2, seed + 3};
  size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    for (int k = 0; k < 4; ++k) lane[k] = mix(lane[k], load(i + 8 * static_cast<size_t>(k)));
  }
  uint64_t h = mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]);
  for (; i + 8 <= bytes.size(); i += 8) h = mix(h, load(i));
  uint64_t tail = 0;
  for (size_t k = 0; i + k < bytes.size(); ++k) tail |= static_cast<uint64_t>(bytes[i + k]) << (8 * k);
  h = mix(h, tail);
  return h ^ (h >> 32);
}

}  // namespace sim
