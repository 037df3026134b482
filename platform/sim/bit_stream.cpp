/*
 * Moves fields between values and a packed bit buffer, with the direction fixed by the
 * constructor. The Serialize overloads reduce to WriteBits and ReadBits, which check the room left
 * and advance bitPos_. There are no tags or alignment between fields, so a reader must make the
 * same calls in the same order as the writer. The functions at the end turn a failed stream into a
 * log line and an empty or false result for WriteByteForm and ReadByteForm.
 */
#include "platform/sim/bit_stream.h"

#include <bit>

#include "platform/log/log.h"

namespace sim {

// The buffer starts zeroed, so the unused high bits of the last byte are zero in the output.
BitStream::BitStream(size_t capacityBytes) : buffer_(capacityBytes, 0), bitCapacity_(capacityBytes * 8), writing_(true) {}

BitStream::BitStream(std::span<const uint8_t> data)
    : buffer_(data.begin(), data.end()), bitCapacity_(data.size() * 8), writing_(false) {}

// The message must not be empty, since Ok() judges failure by error_ alone.
void BitStream::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

void BitStream::WriteBits(uint64_t value, int count) {
  if (!Ok()) return;
  // A field that does not fit is refused whole and bitPos_ stays put. Comparing with the remaining
  // room cannot wrap, because bitPos_ never passes bitCapacity_.
  if (static_cast<size_t>(count) > bitCapacity_ - bitPos_) {
    Fail("bit stream overflow: " + std::to_string(count) + " bits at bit " + std::to_string(bitPos_) +
         " of a " + std::to_string(buffer_.size()) + "-byte buffer");
    return;
  }
  for (int i = 0; i < count; ++i, ++bitPos_) {
    // Bit position 10 lands in byte 1 (10 >> 3) with mask 4 (1 << 2).
    const uint8_t mask = static_cast<uint8_t>(1u << (bitPos_ & 7));
    if ((value >> i) & 1u) buffer_[bitPos_ >> 3] |= mask; else buffer_[bitPos_ >> 3] &= static_cast<uint8_t>(~mask);
  }
}

uint64_t BitStream::ReadBits(int count) {
  if (!Ok()) return 0;
  if (static_cast<size_t>(count) > bitCapacity_ - bitPos_) {
    Fail("bit stream read past the end: " + std::to_string(count) + " bits at bit " + std::to_string(bitPos_) +
         " of " + std::to_string(bitCapacity_));
    return 0;
  }
  uint64_t value = 0;
  for (int i = 0; i < count; ++i, ++bitPos_) {
    if ((buffer_[bitPos_ >> 3] >> (bitPos_ & 7)) & 1u) value |= uint64_t{1} << i;
  }
  return value;
}

void BitStream::Serialize(uint32_t& v) {
  if (writing_) WriteBits(v, 32); else v = static_cast<uint32_t>(ReadBits(32));
}
void BitStream::Serialize(int32_t& v) {
  uint32_t u = static_cast<uint32_t>(v);
  Serialize(u);
  v = static_cast<int32_t>(u);
}
void BitStream::Serialize(uint16_t& v) {
  if (writing_) WriteBits(v, 16); else v = static_cast<uint16_t>(ReadBits(16));
}
void BitStream::Serialize(uint8_t& v) {
  if (writing_) WriteBits(v, 8); else v = static_cast<uint8_t>(ReadBits(8));
}
// The halves are rebuilt in both directions: writing puts the same value back, and a failed read
// of the low half leaves 0, as the high half then reads zero too.
void BitStream::Serialize(uint64_t& v) {
  uint32_t lo = static_cast<uint32_t>(v);
  uint32_t hi = static_cast<uint32_t>(v >> 32);
  Serialize(lo);
  Serialize(hi);
  v = (static_cast<uint64_t>(hi) << 32) | lo;
}
void BitStream::Serialize(int64_t& v) {
  uint64_t u = static_cast<uint64_t>(v);
  Serialize(u);
  v = static_cast<int64_t>(u);
}
void BitStream::Serialize(Fixed& v) { Serialize(v.Raw); }
void BitStream::Serialize(bool& v) {
  if (writing_) WriteBits(v ? 1 : 0, 1); else v = ReadBits(1) != 0;
}
// Deliberate exception to the no-floating-point rule: the player record's prize is a
// 32-bit float on the wire. Only its bits are moved; no arithmetic touches it, so the
// simulation stays exact.
void BitStream::Serialize(float& v) {
  uint32_t bits = std::bit_cast<uint32_t>(v);
  Serialize(bits);
  v = std::bit_cast<float>(bits);
}

void BitStream::Serialize(std::optional<std::string>& v) {
  bool isNull = !v.has_value();
  Serialize(isNull);
  // A failed read of the null bit gives false and so goes on to the length, where the Ok() check
  // returns with v unchanged.
  if (isNull) {
    if (Reading()) v.reset();
    return;
  }
  if (writing_) {
    if (v->size() > UINT16_MAX) {
      Fail("string of " + std::to_string(v->size()) + " bytes is longer than 65535");
      return;
    }
    uint16_t length = static_cast<uint16_t>(v->size());
    Serialize(length);
    for (char c : *v) WriteBits(static_cast<uint8_t>(c), 8);
    return;
  }
  uint16_t length = 0;
  Serialize(length);
  if (!Ok()) return;
  // Checked before the string is allocated, so a false length costs nothing. With 15 bits left, a
  // length of 200 needs 1600 and fails.
  if (static_cast<size_t>(length) * 8 > BitsLeft()) {
    Fail("string length " + std::to_string(length) + " runs past the end of the data");
    return;
  }
  std::string s(length, '\0');
  for (auto& c : s) c = static_cast<char>(ReadBits(8));
  v = std::move(s);
}

// A partly filled last byte is included whole: 217 bits give 28 bytes.
std::vector<uint8_t> BitStream::ToBytes() const {
  return std::vector<uint8_t>(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(BytesUsed()));
}

std::vector<uint8_t> FinishByteForm(const BitStream& stream, std::string_view name) {
  if (!stream.Ok()) {
    dflog::Error(std::string(name) + " could not be written: " + stream.Error());
    return {};
  }
  return stream.ToBytes();
}

// Run before the data is copied into a stream. The limit equals the default writing buffer, so a
// form written by WriteByteForm passes.
bool CheckByteFormSize(size_t size, std::string_view name) {
  if (size <= BitStream::kDefaultCapacity) return true;
  dflog::Error(std::string(name) + " of " + std::to_string(size) + " bytes is larger than " +
               std::to_string(BitStream::kDefaultCapacity));
  return false;
}

// Only a failed stream is refused; bits left over after the record do not count as an error.
bool CheckByteFormRead(const BitStream& stream, size_t size, std::string_view name) {
  if (stream.Ok()) return true;
  dflog::Error(std::string(name) + " could not be read from " + std::to_string(size) + " bytes: " + stream.Error());
  return false;
}

}  // namespace sim
