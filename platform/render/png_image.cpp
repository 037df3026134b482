/*
 * Decodes an image file once into tightly packed RGBA bytes, four per pixel, which later reads
 * index directly. Count reaches pixels through At, so both share one layout and one bounds rule.
 */
#include "platform/render/png_image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/image_codec/image_codec.h"

namespace render {

std::optional<PngImage> PngImage::Load(const std::string& path, std::string* error) {
  std::string why;
  SDL_Surface* loaded = imagecodec::Load(path, &why);
  if (!loaded) {
    if (error) *error = "cannot read " + path + ": " + why;
    return std::nullopt;
  }
  // RGBA32 names a byte order, not a packed integer, so At finds red first on any endianness.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = std::string("cannot convert ") + path + ": " + SDL_GetError();
    return std::nullopt;
  }
  PngImage image;
  image.width_ = rgba->w;
  image.height_ = rgba->h;
  image.rgba_.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  // Copied row by row because a surface's pitch may exceed width * 4; the padding is dropped here.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image.rgba_.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

Color PngImage::At(int x, int y) const {
  // Outside the image reads as transparent black, which also covers an empty image.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

int PngImage::Count(const Rect& rect, const std::function<bool(Color)>& test) const {
  // Partly covered pixels count whole: x = 1.5 with w = 2 visits columns 1 to 3.
  const int x0 = std::max(0, static_cast<int>(std::floor(rect.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(rect.y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(rect.x + rect.w)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(rect.y + rect.h)));
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (test(At(x, y))) ++count;
  return count;
}

bool Near(Color a, Color b, int tolerance) {
  // The tolerance is inclusive, and alpha is not compared.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace render
