#pragma once
// Little-endian byte writer and a bounds-checked reader for the room protocol.
// The reader never reads past its span: the first failure sticks, and every
// later read returns a zero value, so a decoder checks Ok() once at the end.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rooms::wire {

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) { Le(v, 2); }
  void U32(uint32_t v) { Le(v, 4); }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) { Le(v, 8); }
  void F64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Bool(bool v) { U8(v ? 1 : 0); }
  // u16 length then the bytes; the caller keeps texts within kMaxText.
  void Str(std::string_view s) {
    U16(static_cast<uint16_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  // u32 length then the bytes.
  void Bytes(std::span<const uint8_t> b) {
    U32(static_cast<uint32_t>(b.size()));
    out_.insert(out_.end(), b.begin(), b.end());
  }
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

  uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
  uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() { return Le(8); }
  double F64() {
    const uint64_t bits = U64();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) Fail("a flag of " + std::to_string(v));
    return v == 1;
  }
  std::string Str(size_t max) {
    const size_t n = U16();
    if (n > max) return Fail("a text of " + std::to_string(n) + " bytes (at most " + std::to_string(max) + ")"), "";
    if (!Have(n)) return "";
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
  }
  std::vector<uint8_t> Bytes(size_t max) {
    const size_t n = U32();
    if (n > max) return Fail("a payload of " + std::to_string(n) + " bytes (at most " + std::to_string(max) + ")"), std::vector<uint8_t>{};
    if (!Have(n)) return {};
    std::vector<uint8_t> b(in_.begin() + static_cast<std::ptrdiff_t>(pos_), in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return b;
  }
  // A list count, refused above max; also refused when even one byte per entry would not fit.
  size_t Count(size_t max, std::string_view what) {
    const size_t n = U16();
    if (n > max) Fail(std::to_string(n) + " " + std::string(what) + " (at most " + std::to_string(max) + ")");
    else if (n > in_.size() - pos_) Fail(std::to_string(n) + " " + std::string(what) + " in " + std::to_string(in_.size() - pos_) + " bytes");
    return ok_ ? n : 0;
  }

  void Fail(std::string why) {
    if (ok_) error_ = std::move(why);
    ok_ = false;
  }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  size_t Remaining() const { return in_.size() - pos_; }
  const std::string& Error() const { return error_; }

 private:
  bool Have(size_t n) {
    if (!ok_) return false;
    if (n > in_.size() - pos_) {
      Fail("the message ends early (needs " + std::to_string(n) + " more bytes, has " + std::to_string(in_.size() - pos_) + ")");
      return false;
    }
    return true;
  }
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

}  // namespace rooms::wire
