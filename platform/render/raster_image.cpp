#include "platform/render/raster_image.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/image_header.h"
#include "platform/image_codec/image_codec.h"
#include "platform/image_codec/run_length.h"
#include "platform/render/svg_library.h"

namespace render {
namespace {

// Resampling reads a pixel's channels as the bytes it lies in.
static_assert(std::endian::native == std::endian::little);

bool EndsWith(const std::string& file, const char* extension) {
  const size_t n = SDL_strlen(extension);
  return file.size() >= n && SDL_strcasecmp(file.c_str() + file.size() - n, extension) == 0;
}
bool IsSvg(const std::string& file) { return EndsWith(file, ".svg"); }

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

// The source pixels that make one shown pixel along a side, and their shares (summing to 1;
// `fixed` the same in parts of kOne, summing to it exactly).
constexpr uint32_t kOneBits = 14;
constexpr uint32_t kOne = 1u << kOneBits;
struct Taps {
  int first = 0;
  std::vector<float> weights;
  std::vector<uint32_t> fixed;
};

// Each shown pixel along a side of `pixels` from the source's `size` pixels, cell by cell
// (`cuts` in source units times `perUnit`): the area it covers when shrinking, the two
// nearest pixels when growing; past the source's edges its edge pixels go on.
std::vector<Taps> TapsFor(const Cuts& cuts, double perUnit, int size) {
  std::vector<Taps> out(static_cast<size_t>(cuts.dst[3]));
  for (int c = 0; c < 3; ++c) {
    const int d0 = cuts.dst[c], d1 = cuts.dst[c + 1];
    const double s0 = cuts.src[c] * perUnit, s1 = cuts.src[c + 1] * perUnit;
    if (d1 <= d0) continue;
    const double step = (s1 - s0) / (d1 - d0);
    for (int d = d0; d < d1; ++d) {
      Taps& t = out[static_cast<size_t>(d)];
      const double at = s0 + (d - d0 + 0.5) * step;
      if (step > 1.0) {
        const double a = at - step / 2, b = at + step / 2;
        const int i0 = static_cast<int>(std::floor(a)), i1 = static_cast<int>(std::ceil(b));
        t.first = i0;
        for (int i = i0; i < i1; ++i)
          t.weights.push_back(static_cast<float>((std::min<double>(b, i + 1) - std::max<double>(a, i)) / step));
      } else {
        const double p = at - 0.5;
        const int i0 = static_cast<int>(std::floor(p));
        const float f = static_cast<float>(p - i0);
        t.first = i0;
        if (f <= 0.0f) t.weights = {1.0f};
        else t.weights = {1.0f - f, f};
      }
    }
  }
  // A source pixel past an edge is the edge pixel.
  for (Taps& t : out) {
    if (t.first >= 0 && t.first + static_cast<int>(t.weights.size()) <= size) continue;
    std::vector<float> folded;
    int first = std::clamp(t.first, 0, size - 1);
    for (size_t k = 0; k < t.weights.size(); ++k) {
      const int i = std::clamp(t.first + static_cast<int>(k), 0, size - 1);
      if (folded.empty()) first = i;
      if (static_cast<size_t>(i - first) >= folded.size()) folded.resize(static_cast<size_t>(i - first) + 1, 0.0f);
      folded[static_cast<size_t>(i - first)] += t.weights[k];
    }
    t.first = first;
    t.weights = std::move(folded);
  }
  for (Taps& t : out) {
    uint32_t sum = 0;
    size_t largest = 0;
    for (size_t k = 0; k < t.weights.size(); ++k) {
      t.fixed.push_back(static_cast<uint32_t>(std::lround(t.weights[k] * kOne)));
      sum += t.fixed.back();
      if (t.weights[k] > t.weights[largest]) largest = k;
    }
    if (!t.fixed.empty()) t.fixed[largest] = t.fixed[largest] + kOne - sum;  // rounding's rest on the largest share
  }
  return out;
}

bool Identity(const std::vector<Taps>& taps) {
  for (size_t i = 0; i < taps.size(); ++i)
    if (taps[i].first != static_cast<int>(i) || taps[i].weights.size() != 1) return false;
  return true;
}

// The taps of a side laid flat, each shown pixel with the same number of shares (zeros
// after its own), for the inner loops.
struct FlatTaps {
  size_t count = 0;
  std::vector<int> first;
  std::vector<uint32_t> fixed;  // count per shown pixel
};

FlatTaps Flatten(const std::vector<Taps>& taps, int size) {
  FlatTaps f;
  for (const Taps& t : taps) f.count = std::max(f.count, t.fixed.size());
  f.first.reserve(taps.size());
  f.fixed.assign(taps.size() * f.count, 0);
  for (size_t i = 0; i < taps.size(); ++i) {
    // A pixel near the end starts earlier so its zero shares stay inside the source.
    const int first = std::min(taps[i].first, std::max(0, size - static_cast<int>(f.count)));
    f.first.push_back(first);
    for (size_t k = 0; k < taps[i].fixed.size(); ++k)
      f.fixed[i * f.count + static_cast<size_t>(taps[i].first - first) + k] = taps[i].fixed[k];
  }
  return f;
}

uint32_t Premultiplied(uint32_t p) {
  const uint32_t a = p >> 24;
  const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (pre((p >> 16) & 0xFF) << 16) | (pre((p >> 8) & 0xFF) << 8) | pre(p & 0xFF);
}

// For each alpha a, ceil(2^32 / a): n * it >> 32 is n / a rounded down, exactly for every
// n below 2^16 (the error stays under 2^-16, less than n / a's distance to the next whole).
constexpr std::array<uint64_t, 256> kReciprocals = [] {
  std::array<uint64_t, 256> r{};
  for (uint64_t a = 1; a < 256; ++a) r[a] = ((uint64_t{1} << 32) + a - 1) / a;
  return r;
}();

uint32_t Straight(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  // (c * 255 + a / 2) / a without a division per channel.
  const auto straight = [a](uint32_t c) {
    return std::min<uint32_t>(255, static_cast<uint32_t>((uint64_t{c * 255 + a / 2} * kReciprocals[a]) >> 32));
  };
  return (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
}

// A surface's pixels as ARGB8888 rows (the surface freed); false (with the reason) when it
// cannot be converted.
bool TakePixels(SDL_Surface* loaded, int* w, int* h, std::vector<uint32_t>& pixels, bool* opaque, std::string* error) {
  SDL_Surface* argb = loaded->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? loaded
                          : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb != loaded) SDL_FreeSurface(loaded);
  if (!argb) {
    if (error) *error = SDL_GetError();
    return false;
  }
  *w = argb->w, *h = argb->h;
  pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  uint32_t all = 0xFF000000u;
  for (int y = 0; y < argb->h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
    uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w);
    std::memcpy(row, in, static_cast<size_t>(argb->w) * 4);
    for (int x = 0; x < argb->w; ++x) all &= in[x];
  }
  *opaque = all == 0xFF000000u;
  SDL_FreeSurface(argb);
  return true;
}

bool ReadBitmap(const std::string& file, bool runLength, int* w, int* h, std::vector<uint32_t>& pixels, bool* opaque,
                std::string* error) {
  if (runLength) {
    // Straight into the pixels: no surface to fill and copy on the way to the first frame.
    const std::string problem = imagecodec::ReadRunLength(file, w, h, pixels, kMaxBitmapPixels);
    if (!problem.empty()) {
      if (error) *error = problem;
      return false;
    }
    uint32_t all = 0xFF000000u;
    for (const uint32_t p : pixels) all &= p;
    *opaque = all == 0xFF000000u;
    return true;
  }
  SDL_Surface* loaded = imagecodec::Load(file, error);
  return loaded && TakePixels(loaded, w, h, pixels, opaque, error);
}

}  // namespace

std::unique_ptr<RasterSource> RasterSource::Load(const std::string& file, std::string* error) {
  std::unique_ptr<RasterSource> source(new RasterSource());
  if (IsSvg(file)) {
    std::string unavailable;
    const SvgLibrary* svg = Svg(&unavailable);
    if (!svg) {
      if (error) *error = unavailable;
      return nullptr;
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = svg->new_from_file(file.c_str(), &gerror);
    if (!handle) {
      if (error) *error = gerror ? gerror->message : "unreadable SVG";
      if (gerror) svg->error_free(gerror);
      return nullptr;
    }
    source->svg_ = handle;
    gdouble w = 0, h = 0;
    if (!svg->intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
      // No width and height: the view box's size, else a square.
      gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
      RsvgLength lw, lh;
      RsvgRectangle box{0, 0, 0, 0};
      svg->intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
      w = hasBox && box.width > 0 ? box.width : 100;
      h = hasBox && box.height > 0 ? box.height : 100;
    }
    // A size that is no number, or none a screen could show, is taken as unknown.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0 || w > 1e6 || h > 1e6) w = h = 100;
    source->width_ = w, source->height_ = h;
    return source;
  }
  // A drawing made by the build (a theme's, from its bundle), with its double-size file beside it.
  if (EndsWith(file, ".dfrl")) return LoadDrawn(file, file.substr(0, file.size() - 5) + "@2x.dfrl", error);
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
  Bitmap& b = source->bitmap_;
  if (!ReadBitmap(file, false, &b.w, &b.h, b.pixels, &b.opaque, error)) return nullptr;
  source->width_ = b.w, source->height_ = b.h;
  return source;
}

std::unique_ptr<RasterSource> RasterSource::LoadDrawn(const std::string& drawn, const std::string& twice,
                                                      std::string* error) {
  std::unique_ptr<RasterSource> source(new RasterSource());
  Bitmap& b = source->bitmap_;
  if (!ReadBitmap(drawn, true, &b.w, &b.h, b.pixels, &b.opaque, error)) return nullptr;
  source->width_ = b.w, source->height_ = b.h;
  source->twicePath_ = twice;
  return source;
}

RasterSource::~RasterSource() {
  if (svg_) Svg()->object_unref(svg_);
}

SDL_Surface* RasterSource::Render(int w, int h, const Slice& slice, bool* opaque) const {
  if (w <= 0 || h <= 0) return nullptr;
  if (svg_) return RenderSvg(w, h, slice, opaque);
  // Shown larger than its own size, a drawing is made from its double-size file; sliced, only
  // its borders' scale counts (its middle is stretched by design, in the direction its
  // fills run).
  const double larger = slice.Empty() ? std::max(w / width_, h / height_) : static_cast<double>(slice.scale);
  if (larger > 1.0 && !twicePath_.empty() && !twiceFailed_) {
    if (!twice_) {
      auto read = std::make_unique<Bitmap>();
      std::string ignored;
      if (ReadBitmap(twicePath_, true, &read->w, &read->h, read->pixels, &read->opaque, &ignored) &&
          read->w == 2 * bitmap_.w && read->h == 2 * bitmap_.h)
        twice_ = std::move(read);
      else
        twiceFailed_ = true;
    }
    if (twice_) return RenderBitmap(*twice_, 2.0, w, h, slice, opaque);
  }
  return RenderBitmap(bitmap_, 1.0, w, h, slice, opaque);
}

SDL_Surface* RasterSource::RenderBitmap(const Bitmap& bitmap, double pixelsPerUnit, int w, int h, const Slice& slice,
                                        bool* opaque) const {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  const std::vector<Taps> across = TapsFor(CutsFor(width_, w, slice.left, slice.right, slice.scale), pixelsPerUnit, bitmap.w);
  const std::vector<Taps> down = TapsFor(CutsFor(height_, h, slice.top, slice.bottom, slice.scale), pixelsPerUnit, bitmap.h);
  if (Identity(across) && Identity(down)) {
    // Shown at its own size: its pixels as they are.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<unsigned char*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch,
                  bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.w), static_cast<size_t>(w) * 4);
    if (opaque) *opaque = bitmap.opaque;
    return out;
  }
  // Colours are mixed premultiplied by alpha, so a clear pixel's colour adds nothing.
  if (bitmap.premultiplied.empty()) {
    bitmap.premultiplied.resize(bitmap.pixels.size());
    std::transform(bitmap.pixels.begin(), bitmap.pixels.end(), bitmap.premultiplied.begin(), Premultiplied);
  }
  bool solid = true;
  // Down each column first, into one row of the source's width (each channel a level with
  // 8 bits below the point), then along that row: whole numbers, byte by byte, a loop the
  // compiler runs many channels at a time.
  const FlatTaps flatDown = Flatten(down, bitmap.h), flatAcross = Flatten(across, bitmap.w);
  const size_t rowBytes = static_cast<size_t>(bitmap.w) * 4;
  std::vector<uint32_t> column(rowBytes);
  const auto* bytes = reinterpret_cast<const uint8_t*>(bitmap.premultiplied.data());
  // A sliced image's middle is mostly one fill: the shown pixels made only of alike source
  // rows (or, along a row, of alike columns) are all the same, made once and copied.
  const auto within = [](const FlatTaps& f, size_t i, int from, int to) {
    for (size_t k = 0; k < f.count; ++k)
      if (f.fixed[i * f.count + k] != 0 && (f.first[i] + static_cast<int>(k) < from || f.first[i] + static_cast<int>(k) >= to))
        return false;
    return true;
  };
  const auto middleOf = [](const std::vector<Taps>& taps, int size) {
    return std::clamp(taps.empty() ? 0 : taps[taps.size() / 2].first, 0, size - 1);
  };
  int alike0 = middleOf(down, bitmap.h), alike1 = alike0 + 1;
  const auto rowAt = [&](int r) { return bytes + static_cast<size_t>(r) * rowBytes; };
  while (alike0 > 0 && std::memcmp(rowAt(alike0 - 1), rowAt(alike0), rowBytes) == 0) --alike0;
  while (alike1 < bitmap.h && std::memcmp(rowAt(alike1), rowAt(alike1 - 1), rowBytes) == 0) ++alike1;
  int alikeRowShown = -1;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch);
    const bool alikeRow = within(flatDown, static_cast<size_t>(y), alike0, alike1);
    if (alikeRow && alikeRowShown >= 0) {
      std::memcpy(row, static_cast<unsigned char*>(out->pixels) + static_cast<ptrdiff_t>(alikeRowShown) * out->pitch,
                  static_cast<size_t>(w) * 4);
      continue;
    }
    if (alikeRow) alikeRowShown = y;
    std::fill(column.begin(), column.end(), 0u);
    const uint32_t* weights = &flatDown.fixed[static_cast<size_t>(y) * flatDown.count];
    for (size_t k = 0; k < flatDown.count; ++k) {
      const uint32_t wt = weights[k];
      if (wt == 0) continue;
      const uint8_t* in = rowAt(flatDown.first[static_cast<size_t>(y)] + static_cast<int>(k));
      for (size_t i = 0; i < rowBytes; ++i) column[i] += wt * in[i];
    }
    for (uint32_t& c : column) c = (c + (1u << (kOneBits - 9))) >> (kOneBits - 8);
    const auto sameColumns = [&](int a, int b) { return std::memcmp(&column[static_cast<size_t>(a) * 4], &column[static_cast<size_t>(b) * 4], 16) == 0; };
    int same0 = middleOf(across, bitmap.w), same1 = same0 + 1;
    while (same0 > 0 && sameColumns(same0 - 1, same0)) --same0;
    while (same1 < bitmap.w && sameColumns(same1, same1 - 1)) ++same1;
    bool alikeMade = false;
    uint32_t alikePixel = 0;
    for (int x = 0; x < w; ++x) {
      const bool alike = within(flatAcross, static_cast<size_t>(x), same0, same1);
      if (alike && alikeMade) {
        row[x] = alikePixel;
        continue;
      }
      const uint32_t* shares = &flatAcross.fixed[static_cast<size_t>(x) * flatAcross.count];
      const uint32_t* c = &column[static_cast<size_t>(flatAcross.first[static_cast<size_t>(x)]) * 4];
      uint32_t b = 0, g = 0, r = 0, al = 0;
      for (size_t k = 0; k < flatAcross.count; ++k, c += 4) {
        const uint32_t wt = shares[k];
        b += wt * c[0], g += wt * c[1], r += wt * c[2], al += wt * c[3];
      }
      // Bytes of a little-endian ARGB pixel: blue, green, red, alpha.
      const auto level = [](uint32_t v) { return std::min<uint32_t>(255, (v + (1u << (kOneBits + 7))) >> (kOneBits + 8)); };
      const uint32_t alpha = level(al);
      const auto colour = [&](uint32_t v) { return std::min(alpha, level(v)); };  // premultiplied: never above alpha
      const uint32_t p = (alpha << 24) | (colour(r) << 16) | (colour(g) << 8) | colour(b);
      solid = solid && alpha == 255;
      row[x] = Straight(p);
      if (alike) alikeMade = true, alikePixel = row[x];
    }
  }
  if (opaque) *opaque = solid;
  return out;
}

SDL_Surface* RasterSource::RenderSvg(int w, int h, const Slice& slice, bool* opaque) const {
  const SvgLibrary& svg = *Svg();
  cairo_surface_t* target = svg.image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (svg.surface_status(target) != CAIRO_STATUS_SUCCESS) {
    svg.surface_destroy(target);
    return nullptr;
  }
  cairo_t* cr = svg.create(target);
  const Cuts across = CutsFor(width_, w, slice.left, slice.right, slice.scale);
  const Cuts down = CutsFor(height_, h, slice.top, slice.bottom, slice.scale);
  // Each of the nine cells maps its part of the image onto its part of the target;
  // clipped at whole pixels, so the cells meet without seams.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double sw = across.src[i + 1] - across.src[i], sh = down.src[j + 1] - down.src[j];
      const int dw = across.dst[i + 1] - across.dst[i], dh = down.dst[j + 1] - down.dst[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      svg.save(cr);
      svg.rectangle(cr, across.dst[i], down.dst[j], dw, dh);
      svg.clip(cr);
      svg.translate(cr, across.dst[i], down.dst[j]);
      svg.scale(cr, dw / sw, dh / sh);
      svg.translate(cr, -across.src[i], -down.src[j]);
      const RsvgRectangle viewport{0, 0, width_, height_};
      svg.render_document(static_cast<RsvgHandle*>(svg_), cr, &viewport, nullptr);
      svg.restore(cr);
    }
  }
  svg.destroy(cr);
  svg.surface_flush(target);

  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out) {
    bool solid = true;
    const int stride = svg.image_surface_get_stride(target);
    const unsigned char* data = svg.image_surface_get_data(target);
    for (int y = 0; y < h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
      auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < w; ++x) {
        solid = solid && (in[x] >> 24) == 255;
        row[x] = Straight(in[x]);  // cairo keeps colour premultiplied by alpha; SDL blends straight colour
      }
    }
    if (opaque) *opaque = solid;
  }
  svg.surface_destroy(target);
  return out;
}

}  // namespace render
