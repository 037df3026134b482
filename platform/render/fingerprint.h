#pragma once
// FNV-1a over the bytes that decide a frame's pixels: two draws with the same
// fingerprint draw the same pixels.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace render {

class Fingerprint {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
  }
  // Many bytes (a picture's pixels): eight at a time.
  void Block(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, p + i, 8);
      hash_ = (hash_ ^ v) * 1099511628211ull;
      hash_ ^= hash_ >> 29;
    }
    Bytes(p + i, size - i);
  }
  template <class T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Text(std::string_view s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  std::uint64_t Get() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace render
