#include "platform/phone/picked_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace phone {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL stream that appends everything written to a byte vector.
SDL_RWops* VectorWriter(std::vector<uint8_t>& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* bytes = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

PickedImage Fail(std::string error) {
  PickedImage image;
  image.error = std::move(error);
  return image;
}

// Width and height from a PNG, JPEG or BMP header, read before anything is decoded:
// a small file may announce a picture that takes gigabytes to decode.
struct Header {
  std::uint32_t width = 0, height = 0;
};

std::optional<Header> ProbeHeader(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(64 * 1024);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const auto be16 = [&](std::size_t at) { return static_cast<std::uint32_t>(head[at] << 8 | head[at + 1]); };
  const auto be32 = [&](std::size_t at) { return be16(at) << 16 | be16(at + 2); };
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (head.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), head.begin()))
    return Header{be32(16), be32(20)};
  if (head.size() >= 4 && head[0] == 0xFF && head[1] == 0xD8) {
    // Markers up to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
    for (std::size_t at = 2; at + 9 < head.size();) {
      if (head[at] != 0xFF) break;
      const unsigned char marker = head[at + 1];
      if (marker == 0xFF) {
        ++at;
        continue;
      }
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        return Header{be16(at + 7), be16(at + 5)};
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
    const auto side = [](std::int32_t v) { return static_cast<std::uint32_t>(v < 0 ? -static_cast<std::int64_t>(v) : v); };
    return Header{side(le32(18)), side(le32(22))};
  }
  error = "not a PNG, JPEG or BMP picture";
  return std::nullopt;
}

}  // namespace

PickedImage LoadPickedImage(const std::string& path, int maxSide, int jpegQuality) {
  std::string probeError;
  const auto header = ProbeHeader(path, probeError);
  if (!header) return Fail("cannot load image " + path + ": " + probeError);
  if (header->width == 0 || header->height == 0 || header->width > kMaxPickedSide || header->height > kMaxPickedSide ||
      static_cast<std::uint64_t>(header->width) * header->height > kMaxPickedPixels)
    return Fail("cannot load image " + path + ": a picture of " + std::to_string(header->width) + "x" +
                std::to_string(header->height) + " is larger than a phone picture");
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return Fail("cannot load image " + path + ": " + SDL_GetError());
  Surface source(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!source || source->w <= 0 || source->h <= 0) return Fail("cannot convert image " + path + ": " + SDL_GetError());

  const int longest = std::max(source->w, source->h);
  Surface scaled;
  if (maxSide > 0 && longest > maxSide) {
    const int w = std::max(1, static_cast<int>(static_cast<int64_t>(source->w) * maxSide / longest));
    const int h = std::max(1, static_cast<int>(static_cast<int64_t>(source->h) * maxSide / longest));
    scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!scaled || SDL_BlitScaled(source.get(), nullptr, scaled.get(), nullptr) != 0)
      return Fail("cannot scale image " + path + ": " + SDL_GetError());
  } else {
    scaled = std::move(source);
  }

  PickedImage image;
  image.width = scaled->w;
  image.height = scaled->h;
  SDL_RWops* writer = VectorWriter(image.jpeg);
  if (!writer || IMG_SaveJPG_RW(scaled.get(), writer, 1, jpegQuality) != 0 || image.jpeg.empty())
    return Fail("cannot encode image " + path + " as JPEG: " + SDL_GetError());
  return image;
}

}  // namespace phone
