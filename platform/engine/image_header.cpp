/*
 * Reads at most the first 64 KiB of a file and takes the picture's size from fixed places in it,
 * trying PNG, then JPEG, then BMP. The size is returned as announced, zero or huge values
 * included, so limits are the caller's to set. A file that cannot be opened leaves the buffer
 * empty and ends in the last error.
 */
#include "platform/engine/image_header.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

std::optional<ImageHeader> ProbeImageHeader(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  // No bounds check here: each use must first make sure that `head` is long enough.
  const auto be16 = [&](std::size_t at) { return static_cast<std::uint32_t>(head[at] << 8 | head[at + 1]); };
  const auto be32 = [&](std::size_t at) { return be16(at) << 16 | be16(at + 2); };
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (head.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), head.begin()))
    return ImageHeader{be32(16), be32(20)};
  if (head.size() >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
    // Markers up to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
    for (std::size_t at = 2; at + 9 < head.size();) {
      if (head[at] != 0xFF) break;
      const unsigned char marker = head[at + 1];
      // Extra 0xFF bytes may pad the space before a marker.
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        return ImageHeader{be16(at + 7), be16(at + 5)};
      // The length counts its own two bytes but not the marker: a length of 16 moves on by 18.
      // Even a length of 0 advances, so the loop ends.
      at += 2 + be16(at + 2);
    }
    error = "no picture size found in the JPEG header";
    return std::nullopt;
  }
  if (head.size() >= 26 && head[0] == 'B' && head[1] == 'M') {
    const auto le32 = [&](std::size_t at) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(head[at]) | head[at + 1] << 8 | head[at + 2] << 16 |
                                       static_cast<std::uint32_t>(head[at + 3]) << 24);
    };
    // A negative height marks rows stored top down, so -600 gives 600. Widening first lets the
    // lowest 32-bit value be negated without overflow.
    const auto side = [](std::int32_t v) { return static_cast<std::uint32_t>(v < 0 ? -static_cast<std::int64_t>(v) : v); };
    return ImageHeader{side(le32(18)), side(le32(22))};
  }
  error = "not a PNG, JPEG or BMP picture";
  return std::nullopt;
}

}  // namespace engine
