#include "platform/render/sdl_canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/image_codec/image_codec.h"
#include "platform/log/log.h"
#include "platform/render/pixel_blend.h"

namespace render {
namespace {

constexpr size_t kMaxCachedTexts = 512;
constexpr size_t kMaxMeasuredTexts = 8192;
// Images are kept at the sizes they are shown, up to this many pixels in all (the
// least recently drawn go first) and this many on a side.
constexpr size_t kMaxSizedPixels = 24u * 1024 * 1024;
constexpr int kMaxSizedSide = 4096;
constexpr size_t kMaxTintedPixels = 8u * 1024 * 1024;
// A see-through image at least this big is copied in parts: its opaque inside without
// blending (a plain row copy), only the rest blended.
constexpr int kLeastSplitArea = 64 * 64;
constexpr size_t kMaxTintsSeen = 4096;
constexpr int kAsksBeforeTinting = 8;
// Small images drawn turned (rain drops, spinning leaves and snow, the referee's arm)
// are kept turned, by size and by steps of this many degrees: SDL's software renderer
// turns an image by remaking it on every copy.
constexpr int kTurnStepDegrees = 2;
constexpr int kMaxTurnedArea = 96 * 96;
// The backdrop is laid again in squares of this many pixels on a side, only those drawn on
// since: small enough that a frame of falling snow copies back little more than the flakes' boxes.
constexpr int kBackdropTile = 16;
// See-through fills are copied from tiles of their colour this many pixels on a side.
constexpr int kFillTile = 256;
constexpr size_t kMaxFillTiles = 64;
// Textures kept for pictures drawn through SDL, one for each size.
constexpr size_t kMaxPictureTextures = 8;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

std::string TextKey(std::string_view utf8, const TextStyle& s) {
  std::string key;
  key.reserve(utf8.size() + 16);
  key += std::to_string(s.size);
  key += s.bold ? 'b' : '-';
  key += s.italic ? 'i' : '-';
  key += s.underline ? 'u' : '-';
  key += '|';
  key += utf8;
  return key;
}

// A colour as one number (alpha ignored when `withAlpha` is false).
uint32_t Packed(Color c, bool withAlpha = true) {
  return (static_cast<uint32_t>(withAlpha ? c.a : 255) << 24) | (static_cast<uint32_t>(c.r) << 16) |
         (static_cast<uint32_t>(c.g) << 8) | c.b;
}

// SDL's software renderer tints and fades an image through a slow per-pixel path
// (several times the cost of a plain blend): a tint is put into the pixels once instead.
// Each channel is rounded down as the blend loops round a tint applied as they copy, so
// pixels tinted here and copied plain equal the plain pixels copied tinted.
void Tint(uint32_t* pixels, int w, int h, int pitch, Color tint) {
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      auto mod = [](uint32_t v, uint32_t by) { return v * by / 255; };
      row[x] = (mod(p >> 24, tint.a) << 24) | (mod((p >> 16) & 0xFF, tint.r) << 16) | (mod((p >> 8) & 0xFF, tint.g) << 8) |
               mod(p & 0xFF, tint.b);
    }
  }
}

void Tint(SDL_Surface* surface, Color tint) {
  Tint(static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch, tint);
}

Color Unpacked(uint32_t argb) {
  return Color::Rgba(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                     static_cast<uint8_t>(argb >> 24));
}

// The largest box of fully opaque pixels found around a few rows (a panel's inside,
// short of its rounded corners and soft edges); empty when there is none worth it.
SDL_Rect OpaqueCore(const SDL_Surface* surface) {
  const int w = surface->w, h = surface->h;
  if (w * h < kLeastSplitArea) return {};
  // Each row's longest run of opaque pixels.
  std::vector<std::pair<int, int>> runs(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch);
    int best = 0, bestAt = 0;
    for (int x = 0; x < w;) {
      if ((row[x] >> 24) != 255) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && (row[x] >> 24) == 255) ++x;
      if (x - start > best) best = x - start, bestAt = start;
    }
    runs[static_cast<size_t>(y)] = {bestAt, bestAt + best};
  }
  SDL_Rect core{};
  for (const int y0 : {h / 2, h / 3, 2 * h / 3, h / 4, 3 * h / 4}) {
    const int left = runs[static_cast<size_t>(y0)].first, right = runs[static_cast<size_t>(y0)].second;
    if (right <= left) continue;
    auto holds = [&](int y) { return runs[static_cast<size_t>(y)].first <= left && runs[static_cast<size_t>(y)].second >= right; };
    int top = y0, bottom = y0 + 1;
    while (top > 0 && holds(top - 1)) --top;
    while (bottom < h && holds(bottom)) ++bottom;
    if ((right - left) * (bottom - top) > core.w * core.h) core = {left, top, right - left, bottom - top};
  }
  // Splitting costs a few more copies: only for a core that spares much blending.
  return core.w * core.h * 2 >= w * h ? core : SDL_Rect{};
}

}  // namespace

std::string DefaultFontPath(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/"}) {
    const std::string path = std::string(dir) + name;
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

std::string FallbackFontPath() {
  for (const char* path : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"})
    if (std::filesystem::exists(path)) return path;
  return {};
}

template <class F>
void SdlCanvas::InDamage(PixelBox box, const F& draw) const {
  if (box.w <= 0 || box.h <= 0) return;
  if (!damageOn_) {
    draw(box);
    return;
  }
  // The bands run down the frame: only those from the box's top to its bottom are looked at.
  const auto from = std::partition_point(bands_.begin(), bands_.end(), [&](const Band& b) { return b.y2 <= box.y; });
  for (auto it = from; it != bands_.end() && it->y1 < box.y + box.h; ++it) {
    const Band& band = *it;
    for (const auto& [x1, x2] : band.runs) {
      const PixelBox part = Intersect(box, {x1, band.y1, x2 - x1, band.y2 - band.y1});
      if (part.w > 0) draw(part);
    }
  }
}

template <class F>
void SdlCanvas::ThroughSdl(const F& draw) {
  if (!damageOn_) {
    draw();
    return;
  }
  const PixelBox clip = ClipBox();
  InDamage(clip, [&](PixelBox part) {
    const SDL_Rect r{part.x, part.y, part.w, part.h};
    SDL_RenderSetClipRect(renderer_, &r);
    draw();
  });
  ApplyClip();
}

std::unique_ptr<SdlCanvas> SdlCanvas::Create(const VideoOptions& options, std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<SdlCanvas> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::unique_ptr<SdlCanvas> canvas(new SdlCanvas());
  canvas->options_ = options;
  if (canvas->options_.fontPath.empty()) canvas->options_.fontPath = DefaultFontPath(false);
  if (canvas->options_.boldFontPath.empty()) canvas->options_.boldFontPath = DefaultFontPath(true);
  canvas->width_ = options.width;
  canvas->height_ = options.height;

  const bool headless = options.headless || !HasDisplay();
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail(std::string("cannot start SDL video: ") + SDL_GetError());
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());

  if (headless) {
    canvas->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas->surface_) return fail(std::string("cannot make an offscreen surface: ") + SDL_GetError());
    canvas->renderer_ = SDL_CreateSoftwareRenderer(canvas->surface_);
  } else {
    canvas->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!canvas->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    canvas->renderer_ = SDL_CreateRenderer(canvas->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!canvas->renderer_) canvas->renderer_ = SDL_CreateRenderer(canvas->window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    if (canvas->renderer_ && SDL_GetRendererInfo(canvas->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
      // No graphics device: the frame is drawn in memory as offscreen (our own blending)
      // and copied to the window where it changed.
      SDL_DestroyRenderer(canvas->renderer_);
      canvas->renderer_ = nullptr;
      canvas->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!canvas->surface_) return fail(std::string("cannot make a surface for the window: ") + SDL_GetError());
      SDL_SetSurfaceBlendMode(canvas->surface_, SDL_BLENDMODE_NONE);  // copied to the window as it is
      canvas->renderer_ = SDL_CreateSoftwareRenderer(canvas->surface_);
    } else if (canvas->renderer_) {
      SDL_RenderSetLogicalSize(canvas->renderer_, options.width, options.height);
    }
  }
  if (!canvas->renderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
  // A software renderer draws into a surface that persists; a GPU's back buffer does not.
  SDL_RendererInfo info;
  canvas->keepsFrame_ = options.forgetsFrame ? false : headless || (SDL_GetRendererInfo(canvas->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
  SDL_SetRenderDrawBlendMode(canvas->renderer_, SDL_BLENDMODE_BLEND);
  return canvas;
}

SdlCanvas::~SdlCanvas() {
  for (auto& [key, entry] : texts_) {
    SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.surface);
  }
  sized_.Clear();
  tinted_.Clear();
  for (auto& [key, turned] : turned_) SDL_DestroyTexture(turned.texture);
  for (auto& [key, tile] : fillTiles_) SDL_DestroyTexture(tile);
  for (auto& [size, picture] : pictures_)
    if (picture) SDL_DestroyTexture(picture);
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  for (auto& [key, font] : fallbackFonts_)
    if (font) TTF_CloseFont(font);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlCanvas::Clear(Color c) {
  TouchAll();
  if (InMemory()) {
    // Written when something else is drawn: an opaque image over the whole frame makes it needless.
    pendingClear_ = Packed(c);
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  ApplyClip();
}

void SdlCanvas::FillRect(const Rect& rect, Color c) {
  if (c.a == 0 || !Damaged(rect)) return;
  Touch(rect);
  ResolveClear();
  const SDL_FRect r = ToSdl(rect);
  PixelTarget target;
  if (Direct(target)) {
    // In memory an opaque colour is a row fill, a see-through one our own blend.
    InDamage(Intersect(Rounded(rect), ClipBox()), [&](PixelBox part) {
      if (c.a == 255) FillRows(target, part, Packed(c));
      else BlendFill(target, part, Packed(c));
    });
    return;
  }
  if (c.a < 255) {
    if (SDL_Texture* tile = FillTile(c)) {
      // A see-through colour: SDL's software renderer blends a fill pixel by pixel
      // several times slower than it blends a copied image, so tiles of it are copied.
      const int x1 = static_cast<int>(std::lround(r.x)), y1 = static_cast<int>(std::lround(r.y));
      const int x2 = static_cast<int>(std::lround(r.x + r.w)), y2 = static_cast<int>(std::lround(r.y + r.h));
      for (int y = y1; y < y2; y += kFillTile)
        for (int x = x1; x < x2; x += kFillTile) {
          const SDL_Rect src{0, 0, std::min(kFillTile, x2 - x), std::min(kFillTile, y2 - y)};
          const SDL_Rect dst{x, y, src.w, src.h};
          SDL_RenderCopy(renderer_, tile, &src, &dst);
        }
      return;
    }
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // An opaque colour replaces what is under it: no blending needed.
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &r);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlCanvas::FillTile(Color c) {
  const uint32_t key = Packed(c);
  if (auto it = fillTiles_.find(key); it != fillTiles_.end()) return it->second;
  if (fillTiles_.size() >= kMaxFillTiles) {
    for (auto& [k, tile] : fillTiles_) SDL_DestroyTexture(tile);
    fillTiles_.clear();
  }
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kFillTile, kFillTile, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!pixels) return nullptr;
  SDL_FillRect(pixels, nullptr, key);
  SDL_Texture* tile = SDL_CreateTextureFromSurface(renderer_, pixels);
  SDL_FreeSurface(pixels);
  if (tile) SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
  return fillTiles_[key] = tile;
}

void SdlCanvas::FillCircle(float cx, float cy, float radius, Color c) { FillPie(cx, cy, radius, 1, c); }

void SdlCanvas::FillPie(float cx, float cy, float radius, float fill, Color c) {
  const Rect bounds{cx - radius, cy - radius, 2 * radius, 2 * radius};
  if (!Damaged(bounds)) return;
  ResolveClear();
  fill = std::clamp(fill, 0.0f, 1.0f);
  Touch(bounds);
  PixelTarget target;
  if (Direct(target)) {
    // SDL's software renderer draws a fan of triangles a pixel at a time, with a hard
    // edge: in memory the disc (or a timer's part of it) is laid in row spans, its round edge smoothed.
    InDamage(Intersect(Rounded({bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2}), ClipBox()),
             [&](PixelBox part) { BlendPie(target, part, cx, cy, radius, fill, Packed(c)); });
    return;
  }
  const int segments = std::max(3, static_cast<int>(std::max(12.0f, radius * 0.8f) * fill));
  std::vector<SDL_Vertex> verts;
  verts.reserve(static_cast<size_t>(segments) * 3);
  const SDL_Color col{c.r, c.g, c.b, c.a};
  const float total = 2.0f * static_cast<float>(M_PI) * fill;
  auto at = [&](int i) {
    const float a = total * static_cast<float>(i) / static_cast<float>(segments);
    return SDL_FPoint{cx + radius * std::sin(a), cy - radius * std::cos(a)};
  };
  for (int i = 0; i < segments; ++i) {
    verts.push_back({{cx, cy}, col, {0, 0}});
    verts.push_back({at(i), col, {0, 0}});
    verts.push_back({at(i + 1), col, {0, 0}});
  }
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlCanvas::DrawLine(float x1, float y1, float x2, float y2, Color c) {
  const Rect bounds{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
  if (!Damaged(bounds)) return;
  Touch(bounds);
  ResolveClear();
  PixelTarget target;
  if (Direct(target)) {
    // Our own line in memory: a part of it within a clip (or the damage) is that part of the whole.
    InDamage(Intersect(Rounded({bounds.x - 1, bounds.y - 1, bounds.w + 2, bounds.h + 2}), ClipBox()),
             [&](PixelBox part) { BlendLine(target, part, x1, y1, x2, y2, Packed(c)); });
    return;
  }
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
}

std::filesystem::path SdlCanvas::DrawnArt(const std::filesystem::path& file) const {
  namespace fs = std::filesystem;
  if (options_.artDir.empty() || options_.contentDir.empty() || file.extension() != ".svg") return {};
  // Only the content's own files: the path below the content folder, without a step out of it.
  const fs::path below = file.lexically_normal().lexically_relative(fs::path(options_.contentDir).lexically_normal());
  if (below.empty() || *below.begin() == ".." || below.is_absolute()) return {};
  fs::path drawn = fs::path(options_.artDir) / below;
  drawn.replace_extension(".dfrl");
  // A drawing older than its SVG (the file changed since the build, or another folder's
  // file of the same name) is not that SVG's.
  std::error_code ec, svgEc;
  const auto drawnTime = fs::last_write_time(drawn, ec);
  const auto svgTime = fs::last_write_time(file, svgEc);
  return !ec && !svgEc && drawnTime >= svgTime ? drawn : fs::path{};
}

RasterSource* SdlCanvas::Source(const std::string& path) {
  if (auto it = sources_.find(path); it != sources_.end()) return it->second.get();
  std::filesystem::path full(path);
  if (full.is_relative() && !options_.contentDir.empty()) full = std::filesystem::path(options_.contentDir) / full;
  std::string error;
  std::unique_ptr<RasterSource> source;
  if (const std::filesystem::path drawn = DrawnArt(full); !drawn.empty()) {
    source = RasterSource::LoadDrawn(drawn.string(), (drawn.parent_path() / (drawn.stem().string() + "@2x.dfrl")).string(),
                                     &error);
    if (!source) dflog::Warning("drawn art not read: " + drawn.string() + " (" + error + "); drawing the SVG");
  }
  if (!source) source = RasterSource::Load(full.string(), &error);
  if (!source) dflog::Warning("image not loaded: " + full.string() + " (" + error + ")");
  return (sources_[path] = std::move(source)).get();
}

SdlCanvas::SdlCanvas() : sized_(kMaxSizedPixels), tinted_(kMaxTintedPixels) {}

size_t SdlCanvas::SizedKeyHash::operator()(const SizedKey& k) const {
  size_t h = std::hash<std::string>()(std::get<0>(k));
  const auto mix = [&h](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  const auto bits = [](float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  mix((static_cast<uint64_t>(static_cast<uint32_t>(std::get<1>(k))) << 32) | static_cast<uint32_t>(std::get<2>(k)));
  mix((static_cast<uint64_t>(bits(std::get<3>(k))) << 32) | bits(std::get<4>(k)));
  mix((static_cast<uint64_t>(bits(std::get<5>(k))) << 32) | bits(std::get<6>(k)));
  mix((static_cast<uint64_t>(bits(std::get<7>(k))) << 32) | std::get<8>(k));
  return h;
}

SdlCanvas::Sized* SdlCanvas::SizedCache::Find(const SizedKey& key) {
  auto it = entries.find(key);
  if (it == entries.end()) return nullptr;
  order.splice(order.end(), order, it->second.order);
  return &it->second;
}

SdlCanvas::Sized* SdlCanvas::SizedCache::Add(const SizedKey& key, Sized entry) {
  while (!order.empty() && pixels + entry.pixels > budget) {
    auto old = entries.find(order.front());
    SDL_DestroyTexture(old->second.texture);
    if (old->second.surface) SDL_FreeSurface(old->second.surface);
    pixels -= old->second.pixels;
    entries.erase(old);
    order.pop_front();
  }
  pixels += entry.pixels;
  entry.order = order.insert(order.end(), key);
  return &(entries[key] = entry);
}

void SdlCanvas::SizedCache::Clear() {
  for (auto& [key, image] : entries) {
    SDL_DestroyTexture(image.texture);
    if (image.surface) SDL_FreeSurface(image.surface);
  }
  entries.clear();
  order.clear();
  pixels = 0;
}

SdlCanvas::Sized* SdlCanvas::SizedImage(const std::string& path, int w, int h, const Slice& slice, Color tint,
                                        bool* modulate) {
  if (modulate) *modulate = false;
  const Slice s = slice.Empty() ? Slice{} : slice;
  const uint32_t tinted = Packed(tint);
  const SizedKey key{path, w, h, s.left, s.top, s.right, s.bottom, s.scale, tinted};
  const bool plain = tinted == 0xFFFFFFFFu;
  SizedCache& cache = plain ? sized_ : tinted_;
  if (Sized* found = cache.Find(key)) return found;
  if (!plain && modulate) {
    // A tint asked for a few times only is likely a step of a fade: the untinted image
    // is tinted as it is copied. Asked more often, a tinted copy is made and kept.
    if (tintsSeen_.size() >= kMaxTintsSeen) tintsSeen_.clear();
    if (++tintsSeen_[key] < kAsksBeforeTinting) {
      *modulate = true;
      return SizedImage(path, w, h, slice);
    }
  }
  Sized entry;
  entry.pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (plain) {
    RasterSource* source = Source(path);
    if (!source) return nullptr;
    entry.surface = source->Render(w, h, s, &entry.opaque);
    if (!entry.surface) return nullptr;
    if (!entry.opaque) entry.core = OpaqueCore(entry.surface);
    entry.texture = SDL_CreateTextureFromSurface(renderer_, entry.surface);
  } else {
    const Sized* base = SizedImage(path, w, h, slice);
    if (!base || !base->surface) return nullptr;
    SDL_Surface* pixels = SDL_DuplicateSurface(base->surface);
    if (!pixels) return nullptr;
    Tint(pixels, tint);
    entry.opaque = base->opaque && tint.a == 255;
    if (tint.a == 255) entry.core = base->core;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
    SDL_FreeSurface(pixels);
  }
  if (!entry.texture) {
    if (entry.surface) SDL_FreeSurface(entry.surface);
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture, entry.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return cache.Add(key, entry);
}

bool SdlCanvas::CopyImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) {
  if (!Damaged(dst)) return Source(path) != nullptr;
  Touch(dst);
  const SDL_Rect r{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                   static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
                   static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
  if (r.w <= 0 || r.h <= 0) return Source(path) != nullptr;
  // Past the largest size kept, the largest is scaled by SDL.
  const int w = std::min(r.w, kMaxSizedSide), h = std::min(r.h, kMaxSizedSide);
  // An opaque image shown unfaded replaces what is under it: it is copied without blending.
  PixelTarget target;
  const bool plain = Packed(tint) == 0xFFFFFFFFu;
  if (w == r.w && h == r.h && InMemory()) {
    // In memory: images are blended or copied here.
    Sized* image = SizedImage(path, w, h, slice);
    if (!image) return false;
    if (image->surface) {
      const PixelBox whole{0, 0, width_, height_}, shown = Intersect({r.x, r.y, r.w, r.h}, ClipBox());
      if (image->opaque && plain && shown.x == 0 && shown.y == 0 && shown.w == whole.w && shown.h == whole.h)
        pendingClear_.reset();  // every pixel is replaced
      Direct(target);
      const PixelBox clip = ClipBox();
      const auto* pixels = static_cast<const uint32_t*>(image->surface->pixels);
      const int pitch = image->surface->pitch;
      // One part of the image: its opaque inside copied as it is, the rest blended.
      const auto part = [&](int x, int y, int pw, int ph, bool opaque) {
        InDamage(Intersect({r.x + x, r.y + y, pw, ph}, clip), [&](PixelBox shown) {
          if (opaque) CopyRows(target, shown, pixels, pitch, shown.x - r.x, shown.y - r.y);
          else BlendCopy(target, shown, pixels, pitch, shown.x - r.x, shown.y - r.y, Packed(tint));
        });
      };
      if (image->opaque && plain) {
        part(0, 0, w, h, true);
        return true;
      }
      const SDL_Rect& core = image->core;
      if (!plain || core.w <= 0) {
        part(0, 0, w, h, false);
        return true;
      }
      part(0, 0, w, core.y, false);
      part(0, core.y + core.h, w, h - core.y - core.h, false);
      part(0, core.y, core.x, core.h, false);
      part(core.x + core.w, core.y, w - core.x - core.w, core.h, false);
      part(core.x, core.y, core.w, core.h, true);
      return true;
    }
  }
  ResolveClear();
  bool modulate = false;
  Sized* image = SizedImage(path, w, h, slice, tint, &modulate);
  if (!image) return false;
  if (modulate) {
    TintedCopy(image, tint, [&] { ThroughSdl([&] { SDL_RenderCopy(renderer_, image->texture, nullptr, &r); }); });
    return true;
  }
  const SDL_Rect& core = image->core;
  if (core.w <= 0 || r.w != w || r.h != h) {
    ThroughSdl([&] { SDL_RenderCopy(renderer_, image->texture, nullptr, &r); });
    return true;
  }
  const auto copy = [&](int x, int y, int cw, int ch) {
    if (cw <= 0 || ch <= 0) return;
    const SDL_Rect src{x, y, cw, ch}, to{r.x + x, r.y + y, cw, ch};
    ThroughSdl([&] { SDL_RenderCopy(renderer_, image->texture, &src, &to); });
  };
  copy(0, 0, w, core.y);
  copy(0, core.y + core.h, w, h - core.y - core.h);
  copy(0, core.y, core.x, core.h);
  copy(core.x + core.w, core.y, w - core.x - core.w, core.h);
  SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_NONE);
  copy(core.x, core.y, core.w, core.h);
  SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlCanvas::DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) {
  return CopyImage(path, dst, slice, tint);
}

bool SdlCanvas::DrawImage(const std::string& path, const Rect& dst, Color tint, float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill >= 1.0f) return CopyImage(path, dst, {}, tint);
  if (!Source(path)) return false;
  if (fill <= 0.0f || !Damaged(dst)) return true;
  Touch(dst);
  ResolveClear();
  const float cx = dst.x + dst.w / 2;
  const float cy = dst.y + dst.h / 2;
  const PixelBox r = Rounded(dst);
  PixelTarget target;
  if (r.w > 0 && r.h > 0 && r.w <= kMaxSizedSide && r.h <= kMaxSizedSide && InMemory()) {
    // In memory: the image's rows laid within the swept part, its straight edges smoothed.
    Sized* image = SizedImage(path, r.w, r.h, {});
    if (!image || !image->surface) return false;
    Direct(target);
    InDamage(Intersect(r, ClipBox()), [&](PixelBox shown) {
      BlendPieCopy(target, shown, static_cast<const uint32_t*>(image->surface->pixels), image->surface->pitch,
                   shown.x - r.x, shown.y - r.y, Packed(tint), cx, cy, fill);
    });
    return true;
  }
  const int w = std::clamp(static_cast<int>(std::lround(dst.w)), 1, kMaxSizedSide);
  const int h = std::clamp(static_cast<int>(std::lround(dst.h)), 1, kMaxSizedSide);
  Sized* image = SizedImage(path, w, h, {});
  if (!image) return false;
  SDL_Texture* texture = image->texture;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Radial fill: the part of the rectangle swept clockwise from twelve o'clock, a polygon
  // from the centre through the rectangle's edge at each end of the sweep and the corners
  // passed between, with the texture mapped by each vertex's place in the rectangle.
  const float hw = dst.w / 2, hh = dst.h / 2;
  const SDL_Color colour{tint.r, tint.g, tint.b, tint.a};
  const auto vertex = [&](float x, float y) {
    // SDL refuses the whole call for a texture place a rounding outside 0..1.
    const auto place = [](float at, float from, float size) { return size > 0 ? std::clamp((at - from) / size, 0.0f, 1.0f) : 0.5f; };
    return SDL_Vertex{{x, y}, colour, {place(x, dst.x, dst.w), place(y, dst.y, dst.h)}};
  };
  // Where the ray at `angle` leaves the rectangle.
  const auto edgeAt = [&](float angle) {
    const float sx = std::sin(angle), sy = -std::cos(angle);
    float t = std::numeric_limits<float>::max();
    if (std::abs(sx) > 1e-6f) t = std::min(t, hw / std::abs(sx));
    if (std::abs(sy) > 1e-6f) t = std::min(t, hh / std::abs(sy));
    return vertex(cx + t * sx, cy + t * sy);
  };
  const float total = 2.0f * static_cast<float>(M_PI) * fill;
  const float corner = std::atan2(hw, hh);  // the top-right corner's angle from twelve o'clock
  const float corners[4] = {corner, static_cast<float>(M_PI) - corner, static_cast<float>(M_PI) + corner,
                            2 * static_cast<float>(M_PI) - corner};
  const SDL_FPoint at[4] = {{cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}, {cx - hw, cy - hh}};
  std::vector<SDL_Vertex> rim{edgeAt(0)};
  for (int i = 0; i < 4; ++i)
    if (corners[i] < total) rim.push_back(vertex(at[i].x, at[i].y));
  rim.push_back(edgeAt(total));
  std::vector<SDL_Vertex> verts;
  const SDL_Vertex centre = vertex(cx, cy);
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    verts.push_back(centre);
    verts.push_back(rim[i]);
    verts.push_back(rim[i + 1]);
  }
  const bool drawn = SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0) == 0;
  SDL_SetTextureBlendMode(texture, image->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return drawn;
}

bool SdlCanvas::DrawPixels(std::span<const uint8_t> rgba, int width, int height, const Rect& dst, bool mirrored,
                           Color tint) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  if (!Damaged(dst)) return true;
  Touch(dst);
  ResolveClear();
  PixelTarget target;
  if (Direct(target)) {
    // In memory: each shown pixel takes the picture's pixel under its centre, a row at a
    // time into ARGB, and is blended by our row loops.
    const PixelBox shown = Intersect(Rounded(dst), ClipBox());
    if (shown.w <= 0 || shown.h <= 0 || !(dst.w > 0) || !(dst.h > 0)) return true;
    std::vector<int> columns(static_cast<size_t>(shown.w));
    for (int i = 0; i < shown.w; ++i) {
      const float u = (static_cast<float>(shown.x + i) + 0.5f - dst.x) / dst.w * static_cast<float>(width);
      const int column = std::clamp(static_cast<int>(std::floor(u)), 0, width - 1);
      columns[static_cast<size_t>(i)] = mirrored ? width - 1 - column : column;
    }
    pictureRow_.resize(static_cast<size_t>(shown.w));
    InDamage(shown, [&](PixelBox part) {
    int made = -1;  // the picture's row now in pictureRow_
    for (int y = part.y; y < part.y + part.h; ++y) {
      const float v = (static_cast<float>(y) + 0.5f - dst.y) / dst.h * static_cast<float>(height);
      const int line = std::clamp(static_cast<int>(std::floor(v)), 0, height - 1);
      if (line != made) {
        const uint8_t* in = rgba.data() + static_cast<size_t>(line) * static_cast<size_t>(width) * 4;
        for (int i = 0; i < shown.w; ++i) {
          const uint8_t* p = in + static_cast<size_t>(columns[static_cast<size_t>(i)]) * 4;
          pictureRow_[static_cast<size_t>(i)] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                                                (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
        made = line;
      }
      BlendCopy(target, {part.x, y, part.w, 1}, pictureRow_.data(), 0, part.x - shown.x, 0, Packed(tint));
    }
    });
    return true;
  }
  // A picture changes every frame (a video): one texture of its size is kept and refilled.
  SDL_Texture*& texture = pictures_[{width, height}];
  if (!texture) {
    if (pictures_.size() > kMaxPictureTextures) {
      for (auto& [size, kept] : pictures_)
        if (kept) SDL_DestroyTexture(kept);
      pictures_.clear();
      return DrawPixels(rgba, width, height, dst, mirrored, tint);
    }
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
      pictures_.erase({width, height});
      return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4);  // SDL first draws what used it before
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_FRect to{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopyExF(renderer_, texture, nullptr, &to, 0, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  return true;
}

const SdlCanvas::Turned* SdlCanvas::TurnedImage(const std::string& path, SDL_Texture* source, int w, int h,
                                                int degrees, uint32_t tint) {
  const auto key = std::make_tuple(path, w, h, degrees, tint);
  if (auto it = turned_.find(key); it != turned_.end()) return &it->second;
  const double radians = degrees * M_PI / 180.0;
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  const int bw = static_cast<int>(std::ceil(w * c + h * s)) + 2;
  const int bh = static_cast<int>(std::ceil(w * s + h * c)) + 2;
  const size_t pixels = static_cast<size_t>(bw) * static_cast<size_t>(bh);
  if (tint != 0xFFFFFFFFu) {
    // The plain image turned, then tinted in memory: the same pixels as the plain one tinted
    // as it is copied (turning tinted pixels would round differently by a level or two).
    if (turnedPixels_ + 2 * pixels > kMaxTurnedPixels) ForgetTurnedImages();
    const Turned* plain = TurnedImage(path, source, w, h, degrees, 0xFFFFFFFFu);
    if (!plain || plain->pixels.empty()) return nullptr;
    Turned entry{nullptr, plain->w, plain->h, plain->pixels, plain->spans};
    Tint(entry.pixels.data(), entry.w, entry.h, entry.w * static_cast<int>(sizeof(uint32_t)), Unpacked(tint));
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, entry.w, entry.h);
    if (!entry.texture) return nullptr;
    SDL_UpdateTexture(entry.texture, nullptr, entry.pixels.data(), entry.w * static_cast<int>(sizeof(uint32_t)));
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    turnedPixels_ += pixels;
    return &(turned_[key] = std::move(entry));
  }
  if (turnedPixels_ + pixels > kMaxTurnedPixels) ForgetTurnedImages();
  SDL_Texture* turned = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
  if (!turned) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, turned) != 0) {
    SDL_DestroyTexture(turned);
    return nullptr;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);  // its own pixels, not blended onto the empty ones
  const SDL_FRect r{(bw - w) / 2.0f, (bh - h) / 2.0f, static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyExF(renderer_, source, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureBlendMode(source, mode);
  Turned entry{turned, bw, bh, {}, {}};
  turnedPixels_ += pixels;
  // Read back once: in memory each copy is then blended by our own row loops, and a tint
  // kept is made from these pixels.
  entry.pixels.resize(static_cast<size_t>(bw) * static_cast<size_t>(bh));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, entry.pixels.data(),
                           bw * static_cast<int>(sizeof(uint32_t))) != 0)
    entry.pixels.clear();
  for (int y = 0; y < bh && !entry.pixels.empty(); ++y) {
    const uint32_t* row = entry.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bw);
    int from = 0, to = bw;
    while (from < bw && (row[from] >> 24) == 0) ++from;
    while (to > from && (row[to - 1] >> 24) == 0) --to;
    entry.spans.emplace_back(from, to);
  }
  SDL_SetRenderTarget(renderer_, previous);
  ApplyClip();
  SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
  return &(turned_[key] = std::move(entry));
}

bool SdlCanvas::DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) {
  const float turn = std::fmod(degrees, 360.0f);
  if (turn == 0) return CopyImage(path, dst, {}, tint);
  const Rect bounds = TurnedBounds(dst, turn);
  if (!Damaged(bounds)) return Source(path) != nullptr;
  Touch(bounds);
  ResolveClear();
  const int w = std::clamp(static_cast<int>(std::lround(dst.w)), 1, kMaxSizedSide);
  const int h = std::clamp(static_cast<int>(std::lround(dst.h)), 1, kMaxSizedSide);
  // The image as it is, which the turned images (plain or kept in a tint) are made from.
  Sized* plain = SizedImage(path, w, h, {});
  if (!plain) return false;
  if (w * h <= kMaxTurnedArea) {
    bool modulate = false;
    if (Packed(tint) != 0xFFFFFFFFu && !SizedImage(path, w, h, {}, tint, &modulate)) return false;
    int step = static_cast<int>(std::lround(turn / kTurnStepDegrees)) * kTurnStepDegrees % 360;
    if (step < 0) step += 360;
    // In memory a tint asked for often is kept in the turned pixels, which our blend lays as
    // it lays the plain ones tinted. SDL's renderer blends a kept tinted image by another
    // rounding than a tinted copy: there the tint is always put on as the plain one is copied.
    const bool tinted = Packed(tint) != 0xFFFFFFFFu;
    const bool keptTint = tinted && !modulate && InMemory();
    if (const Turned* kept = TurnedImage(path, plain->texture, w, h, step, keptTint ? Packed(tint) : 0xFFFFFFFFu)) {
      SDL_Texture* turned = kept->texture;
      const int bw = kept->w, bh = kept->h;
      const SDL_FRect r{dst.x + dst.w / 2 - bw / 2.0f, dst.y + dst.h / 2 - bh / 2.0f, static_cast<float>(bw),
                        static_cast<float>(bh)};
      const bool copyTinted = tinted && !keptTint;
      PixelTarget target;
      if (!kept->pixels.empty() && Direct(target)) {
        // Placed where SDL's copy puts it: its corner cut to whole pixels toward zero.
        const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
        InDamage(Intersect({x, y, bw, bh}, ClipBox()), [&](PixelBox shown) {
          for (int row = shown.y; row < shown.y + shown.h; ++row) {
            const auto [from, to] = kept->spans[static_cast<size_t>(row - y)];
            const int x0 = std::max(shown.x, x + from), x1 = std::min(shown.x + shown.w, x + to);
            if (x0 < x1)
              BlendCopy(target, {x0, row, x1 - x0, 1}, kept->pixels.data(), bw * static_cast<int>(sizeof(uint32_t)),
                        x0 - x, row - y, copyTinted ? Packed(tint) : 0xFFFFFFFFu);
          }
        });
        return true;
      }
      if (!copyTinted) {
        ThroughSdl([&] { SDL_RenderCopyF(renderer_, turned, nullptr, &r); });
        return true;
      }
      SDL_SetTextureColorMod(turned, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(turned, tint.a);
      ThroughSdl([&] { SDL_RenderCopyF(renderer_, turned, nullptr, &r); });
      SDL_SetTextureColorMod(turned, 255, 255, 255);
      SDL_SetTextureAlphaMod(turned, 255);
      return true;
    }
  }
  // Larger ones are turned by SDL at each copy, always the plain image tinted as it is
  // copied: a kept tinted copy turned would round by a level otherwise once it is kept.
  const SDL_FRect r = ToSdl(dst);
  TintedCopy(plain, tint, [&] {
    SDL_SetTextureBlendMode(plain->texture, SDL_BLENDMODE_BLEND);
    ThroughSdl([&] { SDL_RenderCopyExF(renderer_, plain->texture, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE); });
  });
  return true;
}

void SdlCanvas::TintedCopy(Sized* image, Color tint, const std::function<void()>& copy) {
  SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(image->texture, tint.a);
  if (tint.a < 255) SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
  copy();
  SDL_SetTextureColorMod(image->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(image->texture, 255);
  SDL_SetTextureBlendMode(image->texture, image->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

TTF_Font* SdlCanvas::Font(const TextStyle& style) {
  const auto key = std::make_tuple(style.size, style.bold, style.italic, style.underline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = style.bold && !options_.boldFontPath.empty() ? options_.boldFontPath : options_.fontPath;
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), std::max(1, style.size));
  if (!font) {
    dflog::Error("font not loaded: " + path + " (" + TTF_GetError() + ")");
    fonts_[key] = nullptr;
    return nullptr;
  }
  TTF_SetFontStyle(font, (style.underline ? TTF_STYLE_UNDERLINE : 0) | (style.italic ? TTF_STYLE_ITALIC : 0));
  fonts_[key] = font;
  return font;
}

TTF_Font* SdlCanvas::FallbackFont(const TextStyle& style) {
  const auto key = std::make_tuple(style.size, style.bold, style.italic, style.underline);
  if (auto it = fallbackFonts_.find(key); it != fallbackFonts_.end()) return it->second;
  const std::string path = FallbackFontPath();
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), std::max(1, style.size));
  if (font)
    TTF_SetFontStyle(font, (style.bold ? TTF_STYLE_BOLD : 0) | (style.underline ? TTF_STYLE_UNDERLINE : 0) |
                               (style.italic ? TTF_STYLE_ITALIC : 0));
  fallbackFonts_[key] = font;
  return font;
}

std::vector<SdlCanvas::Run> SdlCanvas::Runs(std::string_view utf8, const TextStyle& style) {
  TTF_Font* main = Font(style);
  std::vector<Run> runs;
  if (!main) return runs;
  TTF_Font* fallback = nullptr;
  bool fallbackLooked = false;
  std::size_t i = 0;
  while (i < utf8.size()) {
    // One code point (a broken byte counts as one and is left to the main font).
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::size_t end = std::min(utf8.size(), i + length);
    std::uint32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (std::size_t k = i + 1; k < end; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3Fu);
    TTF_Font* font = main;
    if (code > 0x7F && !TTF_GlyphIsProvided32(main, code)) {
      if (!fallbackLooked) {
        fallback = FallbackFont(style);
        fallbackLooked = true;
      }
      if (fallback && TTF_GlyphIsProvided32(fallback, code)) font = fallback;
    }
    if (runs.empty() || runs.back().font != font) runs.push_back({{}, font});
    runs.back().text.append(utf8.substr(i, end - i));
    i = end;
  }
  return runs;
}

SDL_Surface* SdlCanvas::RenderRuns(const std::vector<Run>& runs, Color color) {
  const SDL_Color c{color.r, color.g, color.b, 255};
  if (runs.size() == 1) return TTF_RenderUTF8_Blended(runs[0].font, runs[0].text.c_str(), c);
  std::vector<SDL_Surface*> parts;
  int width = 0, ascent = 0, descent = 0;
  for (const Run& run : runs) {
    SDL_Surface* part = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), c);
    parts.push_back(part);
    if (!part) continue;
    width += part->w;
    ascent = std::max(ascent, TTF_FontAscent(run.font));
    descent = std::max(descent, part->h - TTF_FontAscent(run.font));
  }
  SDL_Surface* whole = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int x = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (!parts[k]) continue;
    if (whole) {
      SDL_SetSurfaceBlendMode(parts[k], SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - TTF_FontAscent(runs[k].font), parts[k]->w, parts[k]->h};
      SDL_BlitSurface(parts[k], nullptr, whole, &at);
    }
    x += parts[k]->w;
    SDL_FreeSurface(parts[k]);
  }
  return whole;
}

SdlCanvas::TextEntry* SdlCanvas::TextTexture(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  // Drawn in its own colour: a tinted copy is the renderer's slow path. A fading text
  // keeps one image and is faded as it is copied.
  std::string key = TextKey(utf8, style);
  key += '#';
  key += std::to_string(Packed(style.color, false));
  if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
  const std::vector<Run> runs = Runs(utf8, style);
  if (runs.empty()) return nullptr;
  SDL_Surface* surface = RenderRuns(runs, style.color);
  if (!surface) return nullptr;
  TextEntry entry{SDL_CreateTextureFromSurface(renderer_, surface), surface, surface->w, surface->h};
  if (!entry.texture) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  if (texts_.size() >= kMaxCachedTexts) {
    // Text changes every frame in places (clocks, scores): drop the oldest.
    auto old = texts_.find(textOrder_.front());
    SDL_DestroyTexture(old->second.texture);
    SDL_FreeSurface(old->second.surface);
    texts_.erase(old);
    textOrder_.pop_front();
  }
  textOrder_.push_back(key);
  return &texts_.emplace(key, entry).first->second;
}

TextSize SdlCanvas::DrawText(std::string_view utf8, float x, float y, const TextStyle& style) {
  TextEntry* entry = TextTexture(utf8, style);
  if (!entry) return {};
  // A text lands on whole pixels on every path: a glyph image laid between pixels is
  // sampled a column or a row off here and there, so thin strokes draw dimmer or brighter
  // than their neighbours.
  const PixelBox box{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), entry->w, entry->h};
  Touch({static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w), static_cast<float>(box.h)});
  ResolveClear();
  PixelTarget target;
  if (entry->surface->format->format == SDL_PIXELFORMAT_ARGB8888 && Direct(target)) {
    InDamage(Intersect(box, ClipBox()), [&](PixelBox shown) {
      BlendCopy(target, shown, static_cast<const uint32_t*>(entry->surface->pixels), entry->surface->pitch,
                shown.x - box.x, shown.y - box.y, (static_cast<uint32_t>(style.color.a) << 24) | 0xFFFFFFu);
    });
    return {entry->w, entry->h};
  }
  SDL_SetTextureAlphaMod(entry->texture, style.color.a);
  const SDL_Rect dst{box.x, box.y, box.w, box.h};
  ThroughSdl([&] { SDL_RenderCopy(renderer_, entry->texture, nullptr, &dst); });
  return {entry->w, entry->h};
}

TextSize SdlCanvas::MeasureText(std::string_view utf8, const TextStyle& style) {
  TTF_Font* font = Font(style);
  if (!font) return {};
  if (utf8.empty()) return {0, TTF_FontHeight(font)};
  std::string key = TextKey(utf8, style);
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  int w = 0, h = 0, ascent = 0, descent = 0;
  for (const Run& run : Runs(utf8, style)) {
    int rw = 0, rh = 0;
    TTF_SizeUTF8(run.font, run.text.c_str(), &rw, &rh);
    w += rw;
    ascent = std::max(ascent, TTF_FontAscent(run.font));
    descent = std::max(descent, rh - TTF_FontAscent(run.font));
  }
  h = ascent + descent;
  // Changing texts (clocks, scores, typing) would grow it for ever: it starts again when full.
  if (measured_.size() >= kMaxMeasuredTexts) measured_.clear();
  measured_.emplace(std::move(key), TextSize{w, h});
  return {w, h};
}

bool SdlCanvas::InMemory() const {
  return surface_ && !options_.drawsThroughSdl && !SDL_MUSTLOCK(surface_) && !SDL_GetRenderTarget(renderer_);
}

bool SdlCanvas::Direct(PixelTarget& target) {
  if (!InMemory()) return false;
  SDL_RenderFlush(renderer_);  // what SDL was asked to draw first lands first
  target = {static_cast<uint32_t*>(surface_->pixels), surface_->pitch, surface_->w, surface_->h};
  ResolveClear();
  return true;
}

void SdlCanvas::ResolveClear() {
  if (!pendingClear_) return;
  const uint32_t colour = *pendingClear_;
  pendingClear_.reset();
  SDL_RenderFlush(renderer_);
  const PixelTarget frame{static_cast<uint32_t*>(surface_->pixels), surface_->pitch, surface_->w, surface_->h};
  InDamage({0, 0, surface_->w, surface_->h}, [&](PixelBox part) { FillRows(frame, part, colour); });
}

PixelBox SdlCanvas::ClipBox() const {
  const PixelBox whole{0, 0, width_, height_};
  if (clips_.empty()) return whole;
  const Rect& c = clips_.back();
  return Intersect(whole, {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                           std::max(0, static_cast<int>(std::ceil(c.w))), std::max(0, static_cast<int>(std::ceil(c.h)))});
}

PixelBox SdlCanvas::Rounded(const Rect& r) {
  const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
  return {x, y, static_cast<int>(std::lround(r.x + r.w)) - x, static_cast<int>(std::lround(r.y + r.h)) - y};
}

void SdlCanvas::PushClip(const Rect& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
  ApplyClip();
}

void SdlCanvas::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SdlCanvas::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  const SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                   std::max(0, static_cast<int>(std::ceil(c.w))), std::max(0, static_cast<int>(std::ceil(c.h)))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::ForgetDrawnImages() {
  backdropVersion_.reset();
  ForgetTurnedImages();
}

void SdlCanvas::ForgetTurnedImages() {
  for (auto& [key, turned] : turned_) SDL_DestroyTexture(turned.texture);
  turned_.clear();
  turnedPixels_ = 0;
}

void SdlCanvas::DrawBackdrop(uint64_t version, const std::function<void(Canvas&)>& draw) {
  if (InMemory()) {
    LayBackdrop(version, draw);
    return;
  }
  ResolveClear();
  if (!backdrop_) {
    // In the target's own pixel format the opaque copy is a plain row copy.
    const Uint32 format = surface_ ? surface_->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    backdrop_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width_, height_);
    backdropVersion_.reset();
    if (!backdrop_) {
      draw(*this);
      return;
    }
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
  }
  if (backdropVersion_ != version) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) {
      draw(*this);
      return;
    }
    const std::vector<Rect> clips = std::move(clips_);
    clips_.clear();
    ApplyClip();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    draw(*this);
    clips_ = clips;
    SDL_SetRenderTarget(renderer_, previous);
    ApplyClip();
    backdropVersion_ = version;
    ++backdropRedraws_;
  }
  SDL_SetTextureColorMod(backdrop_, 255, 255, 255);
  SDL_SetTextureAlphaMod(backdrop_, 255);
  const SDL_Rect whole{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, backdrop_, nullptr, &whole);
}

void SdlCanvas::LayBackdrop(uint64_t version, const std::function<void(Canvas&)>& draw) {
  const PixelBox whole{0, 0, width_, height_};
  const PixelBox shown = Intersect(whole, ClipBox());
  const bool unclipped = shown.x == 0 && shown.y == 0 && shown.w == width_ && shown.h == height_;
  // Limited to the damage, the frame keeps what it holds elsewhere.
  const bool everywhere = unclipped && !damageOn_;
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const int pitch = width_ * static_cast<int>(sizeof(uint32_t));
  PixelTarget frame;
  if (backdropVersion_ != version || keptBackdrop_.size() != count) {
    Direct(frame);
    // Outside the clip the frame keeps what it holds: set aside while the backdrop is drawn.
    std::vector<uint32_t> aside;
    if (!everywhere) {
      aside.resize(count);
      CopyRows({aside.data(), pitch, width_, height_}, whole, frame.pixels, frame.pitch, 0, 0);
    }
    const std::vector<Rect> clips = std::move(clips_);
    clips_.clear();
    ApplyClip();
    // The backdrop is drawn whole, whatever the frame is limited to.
    const bool limited = damageOn_;
    damageOn_ = false;
    pendingClear_ = 0xFF000000u;
    draw(*this);
    clips_ = clips;
    ApplyClip();
    Direct(frame);  // what SDL was asked to draw, and the clear if nothing covered it
    damageOn_ = limited;
    keptBackdrop_.resize(count);
    CopyRows({keptBackdrop_.data(), pitch, width_, height_}, whole, frame.pixels, frame.pitch, 0, 0);
    backdropVersion_ = version;
    ++backdropRedraws_;
    tilesWide_ = (width_ + kBackdropTile - 1) / kBackdropTile;
    touched_.assign(static_cast<size_t>(tilesWide_) * static_cast<size_t>((height_ + kBackdropTile - 1) / kBackdropTile), 0);
    if (everywhere) return;
    CopyRows(frame, whole, aside.data(), pitch, 0, 0);
    TouchAll();
  }
  if (shown.w <= 0) return;
  Direct(frame);
  if (!unclipped) {
    InDamage(shown, [&](PixelBox part) { CopyRows(frame, part, keptBackdrop_.data(), pitch, part.x, part.y); });
    return;
  }
  // Every pixel (of the damage) is the backdrop again: a clear waiting is needless, and only
  // the tiles drawn on since it was last laid are copied, in runs along each row of tiles.
  pendingClear_.reset();
  const bool limited = damageOn_ && damaged_.size() == touched_.size();
  const int rows = static_cast<int>(touched_.size()) / tilesWide_;
  for (int ty = 0; ty < rows; ++ty) {
    const size_t first = static_cast<size_t>(ty) * static_cast<size_t>(tilesWide_);
    uint8_t* marks = touched_.data() + first;
    const auto due = [&](int tx) { return marks[tx] && (!limited || damaged_[first + static_cast<size_t>(tx)]); };
    for (int tx = 0; tx < tilesWide_;) {
      // Most of a row of squares is untouched: skipped to the next touched one at once.
      const void* next = std::memchr(marks + tx, 1, static_cast<size_t>(tilesWide_ - tx));
      if (!next) break;
      tx = static_cast<int>(static_cast<const uint8_t*>(next) - marks);
      if (!due(tx)) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < tilesWide_ && due(end)) marks[end++] = 0;
      const PixelBox run =
          Intersect({tx * kBackdropTile, ty * kBackdropTile, (end - tx) * kBackdropTile, kBackdropTile}, whole);
      CopyRows(frame, run, keptBackdrop_.data(), pitch, run.x, run.y);
      tx = end;
    }
  }
}

void SdlCanvas::Touch(const Rect& r) {
  if (touched_.empty()) return;

  const PixelBox box = Intersect({static_cast<int>(std::floor(r.x)) - 1, static_cast<int>(std::floor(r.y)) - 1,
                                  static_cast<int>(std::ceil(r.w)) + 3, static_cast<int>(std::ceil(r.h)) + 3},
                                 ClipBox());
  if (box.w <= 0 || box.h <= 0) return;
  const int x1 = box.x / kBackdropTile, x2 = (box.x + box.w - 1) / kBackdropTile;
  const int y1 = box.y / kBackdropTile, y2 = (box.y + box.h - 1) / kBackdropTile;
  for (int ty = y1; ty <= y2; ++ty)
    std::fill_n(touched_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesWide_) + x1, x2 - x1 + 1, uint8_t{1});
}

void SdlCanvas::TouchAll() { std::fill(touched_.begin(), touched_.end(), uint8_t{1}); }

std::vector<Rect> SdlCanvas::LimitToDamage(const std::vector<Rect>& areas) {
  ClearDamage();
  if (!InMemory() || width_ <= 0 || height_ <= 0) return {};
  const int wide = (width_ + kBackdropTile - 1) / kBackdropTile, high = (height_ + kBackdropTile - 1) / kBackdropTile;
  damaged_.assign(static_cast<size_t>(wide) * static_cast<size_t>(high), 0);
  for (const Rect& r : areas) {
    const PixelBox box = Intersect({static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                                    static_cast<int>(std::ceil(r.x + r.w) - std::floor(r.x)),
                                    static_cast<int>(std::ceil(r.y + r.h) - std::floor(r.y))},
                                   {0, 0, width_, height_});
    if (box.w <= 0 || box.h <= 0) continue;
    for (int ty = box.y / kBackdropTile; ty <= (box.y + box.h - 1) / kBackdropTile; ++ty)
      std::fill_n(damaged_.data() + static_cast<size_t>(ty) * static_cast<size_t>(wide) + box.x / kBackdropTile,
                  (box.x + box.w - 1) / kBackdropTile - box.x / kBackdropTile + 1, uint8_t{1});
  }
  std::vector<Rect> shown;
  for (int ty = 0; ty < high; ++ty) {
    Band band{ty * kBackdropTile, std::min(height_, (ty + 1) * kBackdropTile), {}};
    const uint8_t* marks = damaged_.data() + static_cast<size_t>(ty) * static_cast<size_t>(wide);
    for (int tx = 0; tx < wide;) {
      const void* next = std::memchr(marks + tx, 1, static_cast<size_t>(wide - tx));
      if (!next) break;
      tx = static_cast<int>(static_cast<const uint8_t*>(next) - marks);
      int end = tx;
      while (end < wide && marks[end]) ++end;
      band.runs.emplace_back(tx * kBackdropTile, std::min(width_, end * kBackdropTile));
      tx = end;
    }
    if (band.runs.empty()) continue;
    // A row of squares like the one above it makes one band with it.
    if (!bands_.empty() && bands_.back().y2 == band.y1 && bands_.back().runs == band.runs) bands_.back().y2 = band.y2;
    else bands_.push_back(std::move(band));
  }
  for (const Band& band : bands_)
    for (const auto& [x1, x2] : band.runs)
      shown.push_back({static_cast<float>(x1), static_cast<float>(band.y1), static_cast<float>(x2 - x1),
                       static_cast<float>(band.y2 - band.y1)});
  damageOn_ = true;
  return shown;
}

void SdlCanvas::ClearDamage() {
  damageOn_ = false;
  damaged_.clear();
  bands_.clear();
}

bool SdlCanvas::Damaged(const Rect& r) const {
  if (!damageOn_) return true;
  // As Touch grows it: a pixel round for rounding and smoothed edges.
  const PixelBox box = Intersect({static_cast<int>(std::floor(r.x)) - 1, static_cast<int>(std::floor(r.y)) - 1,
                                  static_cast<int>(std::ceil(r.w)) + 3, static_cast<int>(std::ceil(r.h)) + 3},
                                 ClipBox());
  if (box.w <= 0 || box.h <= 0) return false;
  const int wide = (width_ + kBackdropTile - 1) / kBackdropTile;
  const int x1 = box.x / kBackdropTile, x2 = (box.x + box.w - 1) / kBackdropTile;
  for (int ty = box.y / kBackdropTile; ty <= (box.y + box.h - 1) / kBackdropTile; ++ty) {
    const uint8_t* marks = damaged_.data() + static_cast<size_t>(ty) * static_cast<size_t>(wide);
    if (std::memchr(marks + x1, 1, static_cast<size_t>(x2 - x1 + 1))) return true;
  }
  return false;
}

std::optional<Color> SdlCanvas::PixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  ResolveClear();
  int w = width_, h = height_;
  if (window_ && !surface_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect one{x * w / width_, y * h / height_, 1, 1};
  uint8_t rgba[4] = {};
  SDL_RenderFlush(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const bool read = SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) == 0;
  ApplyClip();
  if (!read) return std::nullopt;
  return Color::Rgba(rgba[0], rgba[1], rgba[2], rgba[3]);
}

bool SdlCanvas::ReadFrame(int maxWidth, int maxHeight, CapturedFrame& out) {
  ResolveClear();
  int w = width_, h = height_;
  if (window_ && !surface_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> whole(static_cast<size_t>(w) * h * 4);
  SDL_RenderFlush(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, whole.data(), w * 4) == 0;
  ApplyClip();
  if (!read) return false;
  ScaleDown(whole.data(), w, h, w * 4, maxWidth, maxHeight, out);
  return true;
}

std::string SdlCanvas::SavePng(const std::string& path) {
  ResolveClear();
  int w = width_, h = height_;
  if (window_ && !surface_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return std::string("cannot make a surface: ") + SDL_GetError();
  std::string error;
  SDL_RenderFlush(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
  } else if (std::string written = imagecodec::SavePng(shot, path); !written.empty()) {
    error = "cannot write " + path + ": " + written;
  }
  ApplyClip();
  SDL_FreeSurface(shot);
  return error;
}

void SdlCanvas::Present(const std::vector<Rect>* changed) {
  ResolveClear();
  if (!window_) return;
  if (!surface_) {
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  SDL_Surface* shown = SDL_GetWindowSurface(window_);
  if (!shown) return;
  const PixelBox fit = FitIn(width_, height_, shown->w, shown->h);
  const SDL_Rect to{fit.x, fit.y, fit.w, fit.h};
  const bool resized = shown->w != shownW_ || shown->h != shownH_;
  shownW_ = shown->w, shownH_ = shown->h;
  if (to.w == width_ && to.h == height_ && to.x == 0 && to.y == 0 && changed && !resized) {
    // The window shows the frame at its own size: only what changed is copied and shown.
    std::vector<SDL_Rect> rects;
    for (const Rect& r : *changed) {
      const PixelBox b = Intersect({static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                                    static_cast<int>(std::ceil(r.x + r.w) - std::floor(r.x)),
                                    static_cast<int>(std::ceil(r.y + r.h) - std::floor(r.y))},
                                   {0, 0, width_, height_});
      if (b.w <= 0 || b.h <= 0) continue;
      SDL_Rect box{b.x, b.y, b.w, b.h};
      SDL_Rect into = box;
      SDL_BlitSurface(surface_, &box, shown, &into);
      rects.push_back(box);
    }
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  if (resized) SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));  // the bars beside the frame
  SDL_Rect into = to;
  if (to.w == width_ && to.h == height_) SDL_BlitSurface(surface_, nullptr, shown, &into);
  else SDL_BlitScaled(surface_, nullptr, shown, &into);
  SDL_UpdateWindowSurface(window_);
}

PixelBox SdlCanvas::FitIn(int w, int h, int shownW, int shownH) {
  if (w <= 0 || h <= 0 || shownW <= 0 || shownH <= 0) return {};
  const double scale = std::min(static_cast<double>(shownW) / w, static_cast<double>(shownH) / h);
  const int fw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, shownW);
  const int fh = std::clamp(static_cast<int>(std::lround(h * scale)), 1, shownH);
  return {(shownW - fw) / 2, (shownH - fh) / 2, fw, fh};
}

void SdlCanvas::WindowToLogical(int wx, int wy, float& lx, float& ly) const {
  if (!window_) {
    lx = static_cast<float>(wx);
    ly = static_cast<float>(wy);
    return;
  }
  if (!surface_) {
    SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
    return;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const PixelBox to = FitIn(width_, height_, ww, wh);
  if (to.w <= 0 || to.h <= 0) {
    lx = static_cast<float>(wx);
    ly = static_cast<float>(wy);
    return;
  }
  lx = static_cast<float>(wx - to.x) * static_cast<float>(width_) / static_cast<float>(to.w);
  ly = static_cast<float>(wy - to.y) * static_cast<float>(height_) / static_cast<float>(to.h);
}

}  // namespace render
