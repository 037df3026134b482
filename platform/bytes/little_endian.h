#pragma once
// Little-endian integers written to and read from bytes: the one writer and reader
// of the formats that are ours (the room protocol, the input log). The reader never
// reads past its span: the first failure sticks and every later read returns zero,
// so a decoder checks Ok() once at the end. A format says how its failures read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace bytes {

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) { Le(v, 8); }
  // The bytes as they are, no length before them.
  void Raw(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  void Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> out_;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  virtual ~Reader() = default;
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() { return Le(8); }
  // The next n bytes as they are (a view into the input); none when fewer are left.
  std::span<const uint8_t> Raw(size_t n) {
    if (!Have(n)) return {};
    const std::span<const uint8_t> b = in_.subspan(pos_, n);
    pos_ += n;
    return b;
  }

  void Fail(std::string why) {
    if (!ok_) return;
    ok_ = false;
    error_ = Told(std::move(why));
  }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  size_t Remaining() const { return in_.size() - pos_; }
  size_t Position() const { return pos_; }
  const std::string& Error() const { return error_; }

 protected:
  // Whether n more bytes are there; fails (once) when they are not.
  bool Have(size_t n) {
    if (!ok_) return false;
    if (n > Remaining()) {
      Fail(EndsEarly(n));
      return false;
    }
    return true;
  }
  // How a failure reads in this format (the input log names itself and the byte).
  virtual std::string Told(std::string why) const { return why; }
  // What running out of bytes says.
  virtual std::string EndsEarly(size_t need) const {
    return "the data ends early (needs " + std::to_string(need) + " more bytes, has " + std::to_string(Remaining()) + ")";
  }

 private:
  uint64_t Le(int n) {
    if (!Have(static_cast<size_t>(n))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return v;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

}  // namespace bytes
