#pragma once
// The room protocol's writer and bounds-checked reader: the shared little-endian
// integers plus the protocol's own values (doubles, flags, texts and payloads with
// their lengths, list counts). The reader never reads past its span: the first
// failure sticks, and every later read returns a zero value, so a decoder checks
// Ok() once at the end.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes/little_endian.h"

namespace rooms::wire {

class Writer : public bytes::Writer {
 public:
  void F64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  void Bool(bool v) { U8(v ? 1 : 0); }
  // u16 length then the bytes; the caller keeps texts within kMaxText.
  void Str(std::string_view s) {
    U16(static_cast<uint16_t>(s.size()));
    Raw({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
  }
  // u32 length then the bytes.
  void Bytes(std::span<const uint8_t> b) {
    U32(static_cast<uint32_t>(b.size()));
    Raw(b);
  }
};

class Reader : public bytes::Reader {
 public:
  using bytes::Reader::Reader;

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
    const std::span<const uint8_t> b = Raw(n);
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
  }
  std::vector<uint8_t> Bytes(size_t max) {
    const size_t n = U32();
    if (n > max) return Fail("a payload of " + std::to_string(n) + " bytes (at most " + std::to_string(max) + ")"), std::vector<uint8_t>{};
    const std::span<const uint8_t> b = Raw(n);
    return {b.begin(), b.end()};
  }
  // A list count, refused above max; also refused when even one byte per entry would not fit.
  size_t Count(size_t max, std::string_view what) {
    const size_t n = U16();
    if (n > max) Fail(std::to_string(n) + " " + std::string(what) + " (at most " + std::to_string(max) + ")");
    else if (n > Remaining()) Fail(std::to_string(n) + " " + std::string(what) + " in " + std::to_string(Remaining()) + " bytes");
    return Ok() ? n : 0;
  }

 protected:
  std::string EndsEarly(size_t need) const override {
    return "the message ends early (needs " + std::to_string(need) + " more bytes, has " + std::to_string(Remaining()) + ")";
  }
};

}  // namespace rooms::wire
