#pragma once
// Bit stream for the byte forms that travel between peers (runtime settings,
// player data, commands). One Serialize call per field serves both directions.
// Bits are packed least significant first. A stream that runs out of room or
// out of data fails once, keeps its first error, and ignores everything after:
// reads then yield zero, so callers check Ok() at the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/fixed.h"

namespace sim {

class BitStream {
 public:
  static constexpr size_t kDefaultCapacity = 8192;

  // A writing stream over a buffer of capacityBytes.
  explicit BitStream(size_t capacityBytes = kDefaultCapacity);
  // A reading stream over data (copied).
  explicit BitStream(std::span<const uint8_t> data);

  bool Writing() const { return writing_; }
  bool Reading() const { return !writing_; }
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  void Serialize(int32_t& v);
  void Serialize(uint32_t& v);
  void Serialize(uint16_t& v);
  void Serialize(uint8_t& v);
  // 64-bit values go as the low 32 bits, then the high 32 bits.
  void Serialize(int64_t& v);
  void Serialize(uint64_t& v);
  void Serialize(Fixed& v);
  // One bit.
  void Serialize(bool& v);
  // The float's 32 bits, untouched (carried, never computed with).
  void Serialize(float& v);
  // A null bit (1 = no string), then the UTF-8 byte length as 16 bits, then the bytes.
  void Serialize(std::optional<std::string>& v);

  void WriteBits(uint64_t value, int count);
  uint64_t ReadBits(int count);

  size_t BitPosition() const { return bitPos_; }
  // Bytes holding the bits written (or read) so far.
  size_t BytesUsed() const { return (bitPos_ + 7) / 8; }
  // Bits of data left to read.
  size_t BitsLeft() const { return bitCapacity_ - bitPos_; }
  // The bytes written so far.
  std::vector<uint8_t> ToBytes() const;

  // Marks the stream failed with a message, unless it already failed.
  void Fail(std::string message);

 private:
  std::vector<uint8_t> buffer_;
  size_t bitCapacity_;
  size_t bitPos_ = 0;
  bool writing_;
  std::string error_;
};

// The byte form of a record with a Serialize(BitStream&): written into an
// 8192-byte buffer, or read from data of at most that size. Failures are logged
// with the record's name and give an empty result.
std::vector<uint8_t> FinishByteForm(const BitStream& stream, std::string_view name);
bool CheckByteFormSize(size_t size, std::string_view name);
bool CheckByteFormRead(const BitStream& stream, size_t size, std::string_view name);

template <class T>
std::vector<uint8_t> WriteByteForm(T record, std::string_view name) {
  BitStream stream;
  record.Serialize(stream);
  return FinishByteForm(stream, name);
}

template <class T>
std::optional<T> ReadByteForm(std::span<const uint8_t> data, std::string_view name) {
  if (!CheckByteFormSize(data.size(), name)) return std::nullopt;
  T record;
  BitStream stream(data);
  record.Serialize(stream);
  if (!CheckByteFormRead(stream, data.size(), name)) return std::nullopt;
  return record;
}

}  // namespace sim
