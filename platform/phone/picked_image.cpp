/*
 * Turns a picture file into JPEG bytes within a side limit. The header is checked first, then the
 * file is decoded, converted to RGB24, scaled if needed and encoded. Any step that fails ends the
 * load through Fail, whose result carries only an error text.
 */
#include "platform/phone/picked_image.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/engine/image_header.h"
#include "platform/image_codec/image_codec.h"

namespace phone {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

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
  // Both limits apply: 16384x4097 passes the side check, but its 67125248 pixels exceed the
  // 67108864 allowed.
  if (header->width == 0 || header->height == 0 || header->width > kMaxPickedSide || header->height > kMaxPickedSide ||
      static_cast<std::uint64_t>(header->width) * header->height > kMaxPickedPixels)
    return Fail("cannot load image " + path + ": a picture of " + std::to_string(header->width) + "x" +
                std::to_string(header->height) + " is larger than a phone picture");
  std::string loadError;
  Surface loaded(imagecodec::Load(path, &loadError));
  if (!loaded) return Fail("cannot load image " + path + ": " + loadError);
  // One fixed 24-bit format for scaling and encoding, whatever the decoder returned; it has no
  // alpha channel.
  Surface source(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!source || source->w <= 0 || source->h <= 0) return Fail("cannot convert image " + path + ": " + SDL_GetError());

  const int longest = std::max(source->w, source->h);
  Surface scaled;
  // A maxSide of zero or less turns scaling off.
  if (maxSide > 0 && longest > maxSide) {
    // Division rounds down: 600x3000 with a limit of 1024 gives 204x1024. A very thin picture, say
    // 3x5000, would get width 0, so each side is kept at 1 or more.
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
  // An error text or an empty result both count as failure.
  if (std::string encoded = imagecodec::EncodeJpeg(scaled.get(), jpegQuality, image.jpeg);
      !encoded.empty() || image.jpeg.empty())
    return Fail("cannot encode image " + path + " as JPEG: " + encoded);
  return image;
}

}  // namespace phone
