#pragma once
// An image the user picked, loaded for upload: scaled down so that neither side
// exceeds a limit (aspect kept, never scaled up) and encoded as JPEG.

#include <cstdint>
#include <string>
#include <vector>

namespace phone {

struct PickedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> jpeg;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
};

// Only PNG, JPEG and BMP pictures are taken, and only up to these sizes (read from
// the header, before decoding).
inline constexpr std::uint32_t kMaxPickedSide = 16384;
inline constexpr std::uint64_t kMaxPickedPixels = 64u << 20;

PickedImage LoadPickedImage(const std::string& path, int maxSide = 1024, int jpegQuality = 85);

}  // namespace phone
