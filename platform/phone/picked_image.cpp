#include "platform/phone/picked_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/engine/image_header.h"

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

}  // namespace

PickedImage LoadPickedImage(const std::string& path, int maxSide, int jpegQuality) {
  std::string probeError;
  const auto header = engine::ProbeImageHeader(path, probeError);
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
