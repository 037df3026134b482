#pragma once
// Width and height of a PNG, JPEG or BMP file, read from its header before
// anything is decoded: a small file may announce a picture that takes gigabytes
// to decode, so a decoder of outside files asks here first.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct ImageHeader {
  std::uint32_t width = 0, height = 0;
};

// The size the file announces, or nothing with `error` saying why.
std::optional<ImageHeader> ProbeImageHeader(const std::string& path, std::string& error);

}  // namespace engine
