#pragma once
// An image file turned into pixels at the size it is shown: SVG drawn by librsvg
// (gradients, strokes and opacity as the file says), other formats by libpng, libjpeg or SDL (BMP) and
// resampled smoothly (PNG, JPEG and BMP only, their size checked first). A sliced image keeps its borders (corners and edges) at their
// own size and stretches only the middle, so rounded corners do not stretch.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/canvas.h"

struct SDL_Surface;
typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo_surface cairo_surface_t;

namespace render {

// A bitmap larger than this is refused before it is decoded.
inline constexpr std::uint32_t kMaxBitmapSide = 8192;
inline constexpr std::uint64_t kMaxBitmapPixels = 16u << 20;

class RasterSource {
 public:
  // Null with a reason when the file cannot be read as an image.
  static std::unique_ptr<RasterSource> Load(const std::string& file, std::string* error);
  ~RasterSource();
  RasterSource(const RasterSource&) = delete;
  RasterSource& operator=(const RasterSource&) = delete;

  // The image's own size, in its units (an SVG's width and height, a bitmap's pixels).
  double Width() const { return width_; }
  double Height() const { return height_; }

  // The image at w x h pixels (ARGB8888, straight alpha); null when it cannot be made.
  // `opaque` tells whether every pixel is fully opaque (it may be drawn without blending).
  SDL_Surface* Render(int w, int h, const Slice& slice, bool* opaque) const;

 private:
  RasterSource() = default;
  RsvgHandle* svg_ = nullptr;
  cairo_surface_t* bitmap_ = nullptr;  // premultiplied, for the other formats
  double width_ = 0, height_ = 0;
};

}  // namespace render
