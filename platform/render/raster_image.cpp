#include "platform/render/raster_image.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/image_header.h"
#include "platform/image_codec/image_codec.h"

namespace render {
namespace {

bool IsSvg(const std::string& file) {
  return file.size() >= 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".svg") == 0;
}

// Where the slice lines fall along one side: the source's in image units, the
// destination's in whole pixels. Borders wider than the shown size shrink to fit it.
struct Cuts {
  double src[4];
  int dst[4];
};

Cuts CutsFor(double size, int pixels, float lead, float trail, float scale) {
  lead = std::max(0.0f, lead), trail = std::max(0.0f, trail);
  if (lead + trail > size) lead = trail = 0;  // borders that do not fit the image mean no slicing
  double a = lead * scale, b = trail * scale;
  if (a + b > pixels) {
    const double k = pixels / (a + b);
    a *= k, b *= k;
  }
  const int da = static_cast<int>(std::lround(a)), db = static_cast<int>(std::lround(b));
  return {{0, lead, size - trail, size}, {0, da, std::max(da, pixels - db), pixels}};
}

}  // namespace

std::unique_ptr<RasterSource> RasterSource::Load(const std::string& file, std::string* error) {
  std::unique_ptr<RasterSource> source(new RasterSource());
  if (IsSvg(file)) {
    GError* gerror = nullptr;
    source->svg_ = rsvg_handle_new_from_file(file.c_str(), &gerror);
    if (!source->svg_) {
      if (error) *error = gerror ? gerror->message : "unreadable SVG";
      if (gerror) g_error_free(gerror);
      return nullptr;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(source->svg_, &w, &h) || w <= 0 || h <= 0) {
      // No width and height: the view box's size, else a square.
      gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
      RsvgLength lw, lh;
      RsvgRectangle box{0, 0, 0, 0};
      rsvg_handle_get_intrinsic_dimensions(source->svg_, &hasW, &lw, &hasH, &lh, &hasBox, &box);
      w = hasBox && box.width > 0 ? box.width : 100;
      h = hasBox && box.height > 0 ? box.height : 100;
    }
    // A size that is no number, or none a screen could show, is taken as unknown.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || w > 1e6 || h > 1e6) w = h = 100;
    source->width_ = w, source->height_ = h;
    return source;
  }
  // A downloaded sprite may announce a picture far larger than its file: the
  // size is checked in the header before any of it is decoded.
  std::string probeError;
  const auto header = engine::ProbeImageHeader(file, probeError);
  if (!header || header->width == 0 || header->height == 0 || header->width > kMaxBitmapSide ||
      header->height > kMaxBitmapSide || std::uint64_t{header->width} * header->height > kMaxBitmapPixels) {
    if (error)
      *error = header ? "a picture of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                            " is larger than a sprite may be"
                      : probeError;
    return nullptr;
  }
  SDL_Surface* loaded = imagecodec::Load(file, error);
  if (!loaded) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  source->bitmap_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
  const int stride = cairo_image_surface_get_stride(source->bitmap_);
  unsigned char* out = cairo_image_surface_get_data(source->bitmap_);
  for (int y = 0; y < argb->h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
    auto* row = reinterpret_cast<uint32_t*>(out + y * stride);
    for (int x = 0; x < argb->w; ++x) {
      const uint32_t p = in[x], a = p >> 24;
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(source->bitmap_);
  source->width_ = argb->w, source->height_ = argb->h;
  SDL_FreeSurface(argb);
  return source;
}

RasterSource::~RasterSource() {
  if (svg_) g_object_unref(svg_);
  if (bitmap_) cairo_surface_destroy(bitmap_);
}

SDL_Surface* RasterSource::Render(int w, int h, const Slice& slice, bool* opaque) const {
  if (w <= 0 || h <= 0) return nullptr;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(target);
    return nullptr;
  }
  cairo_t* cr = cairo_create(target);
  const Cuts across = CutsFor(width_, w, slice.left, slice.right, slice.scale);
  const Cuts down = CutsFor(height_, h, slice.top, slice.bottom, slice.scale);
  // Each of the nine cells maps its part of the image onto its part of the target;
  // clipped at whole pixels, so the cells meet without seams.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double sw = across.src[i + 1] - across.src[i], sh = down.src[j + 1] - down.src[j];
      const int dw = across.dst[i + 1] - across.dst[i], dh = down.dst[j + 1] - down.dst[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      cairo_save(cr);
      cairo_rectangle(cr, across.dst[i], down.dst[j], dw, dh);
      cairo_clip(cr);
      cairo_translate(cr, across.dst[i], down.dst[j]);
      cairo_scale(cr, dw / sw, dh / sh);
      cairo_translate(cr, -across.src[i], -down.src[j]);
      if (svg_) {
        const RsvgRectangle viewport{0, 0, width_, height_};
        rsvg_handle_render_document(svg_, cr, &viewport, nullptr);
      } else {
        cairo_set_source_surface(cr, bitmap_, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
      }
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);

  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    bool solid = true;
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    for (int y = 0; y < h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
      auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < w; ++x) {
        const uint32_t p = in[x], a = p >> 24;
        if (a == 255) {
          row[x] = p;
          continue;
        }
        solid = false;
        if (a == 0) {
          row[x] = 0;
          continue;
        }
        // Cairo keeps colour premultiplied by alpha; SDL blends straight colour.
        auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        row[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
      }
    }
    if (opaque) *opaque = solid;
  }
  cairo_surface_destroy(target);
  return out;
}

}  // namespace render
