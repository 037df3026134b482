#pragma once
// An image file turned into pixels at the size it is shown. The game's own SVG art is
// drawn at build time (art/<path>.dfrl, and @2x for larger screens) and read as a bitmap;
// any other SVG (a downloaded theme's) is drawn by librsvg, opened only then (gradients,
// strokes and opacity as the file says). Bitmaps (PNG, JPEG and BMP only, their size
// checked first) are resampled smoothly by our own filter. A sliced image keeps its
// borders (corners and edges) at their own size and stretches only the middle, so
// rounded corners do not stretch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/canvas.h"

struct SDL_Surface;

namespace render {

// A bitmap larger than this is refused before it is decoded.
inline constexpr std::uint32_t kMaxBitmapSide = 8192;
inline constexpr std::uint64_t kMaxBitmapPixels = 16u << 20;

class RasterSource {
 public:
  // Null with a reason when the file cannot be read as an image.
  static std::unique_ptr<RasterSource> Load(const std::string& file, std::string* error);
  // An SVG drawn at build time (run-length pictures): `drawn` at the drawing's own size
  // (which it gives), and `twice` (read when first needed) at double it.
  static std::unique_ptr<RasterSource> LoadDrawn(const std::string& drawn, const std::string& twice, std::string* error);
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
  struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // ARGB, straight alpha
    bool opaque = false;           // every pixel fully opaque
    mutable std::vector<uint32_t> premultiplied;  // made when first resampled
  };
  SDL_Surface* RenderSvg(int w, int h, const Slice& slice, bool* opaque) const;
  SDL_Surface* RenderBitmap(const Bitmap& bitmap, double pixelsPerUnit, int w, int h, const Slice& slice,
                            bool* opaque) const;
  void* svg_ = nullptr;  // RsvgHandle*
  Bitmap bitmap_;
  std::string twicePath_;               // a drawn SVG's double-size file, not read yet
  mutable std::unique_ptr<Bitmap> twice_;  // read when first shown past its own size
  mutable bool twiceFailed_ = false;
  double width_ = 0, height_ = 0;
};

}  // namespace render
