#include "platform/render/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/log/log.h"

namespace render {
namespace {

constexpr size_t kMaxCachedTexts = 512;
constexpr size_t kMaxMeasuredTexts = 8192;
// Images are kept at the sizes they are shown, up to this many pixels in all (the
// least recently drawn go first) and this many on a side.
constexpr size_t kMaxSizedPixels = 24u * 1024 * 1024;
constexpr int kMaxSizedSide = 4096;
// Small images drawn turned (rain drops, spinning leaves and snow, the referee's arm)
// are kept turned, by size and by steps of this many degrees: SDL's software renderer
// turns an image by remaking it on every copy.
constexpr int kTurnStepDegrees = 2;
constexpr int kMaxTurnedArea = 96 * 96;
constexpr size_t kMaxTurned = 768;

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

}  // namespace

std::string DefaultFontPath(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/"}) {
    const std::string path = std::string(dir) + name;
    if (std::filesystem::exists(path)) return path;
  }
  return {};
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
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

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
    if (canvas->renderer_) SDL_RenderSetLogicalSize(canvas->renderer_, options.width, options.height);
  }
  if (!canvas->renderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
  // A software renderer draws into a surface that persists; a GPU's back buffer does not.
  SDL_RendererInfo info;
  canvas->keepsFrame_ = options.forgetsFrame ? false : headless || (SDL_GetRendererInfo(canvas->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
  SDL_SetRenderDrawBlendMode(canvas->renderer_, SDL_BLENDMODE_BLEND);
  return canvas;
}

SdlCanvas::~SdlCanvas() {
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, image] : sized_) SDL_DestroyTexture(image.texture);
  for (auto& [key, turned] : turned_) SDL_DestroyTexture(turned.texture);
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

void SdlCanvas::Clear(Color c) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  ApplyClip();
}

void SdlCanvas::FillRect(const Rect& rect, Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // An opaque colour replaces what is under it: no blending needed.
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  const SDL_FRect r = ToSdl(rect);
  SDL_RenderFillRectF(renderer_, &r);
  if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::FillCircle(float cx, float cy, float radius, Color c) { FillPie(cx, cy, radius, 1, c); }

void SdlCanvas::FillPie(float cx, float cy, float radius, float fill, Color c) {
  fill = std::clamp(fill, 0.0f, 1.0f);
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
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
}

RasterSource* SdlCanvas::Source(const std::string& path) {
  if (auto it = sources_.find(path); it != sources_.end()) return it->second.get();
  std::filesystem::path full(path);
  if (full.is_relative() && !options_.contentDir.empty()) full = std::filesystem::path(options_.contentDir) / full;
  std::string error;
  std::unique_ptr<RasterSource> source = RasterSource::Load(full.string(), &error);
  if (!source) dflog::Warning("image not loaded: " + full.string() + " (" + error + ")");
  return (sources_[path] = std::move(source)).get();
}

SdlCanvas::Sized* SdlCanvas::SizedImage(const std::string& path, int w, int h, const Slice& slice) {
  const Slice s = slice.Empty() ? Slice{} : slice;
  const SizedKey key{path, w, h, s.left, s.top, s.right, s.bottom, s.scale};
  if (auto it = sized_.find(key); it != sized_.end()) {
    sizedOrder_.splice(sizedOrder_.end(), sizedOrder_, it->second.order);
    return &it->second;
  }
  RasterSource* source = Source(path);
  if (!source) return nullptr;
  bool opaque = false;
  SDL_Surface* pixels = source->Render(w, h, s, &opaque);
  if (!pixels) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, pixels);
  SDL_FreeSurface(pixels);
  if (!texture) return nullptr;
  const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
  while (!sizedOrder_.empty() && sizedPixels_ + area > kMaxSizedPixels) {
    auto old = sized_.find(sizedOrder_.front());
    SDL_DestroyTexture(old->second.texture);
    sizedPixels_ -= old->second.pixels;
    sized_.erase(old);
    sizedOrder_.pop_front();
  }
  sizedPixels_ += area;
  Sized& entry = sized_[key];
  entry = {texture, opaque, area, sizedOrder_.insert(sizedOrder_.end(), key)};
  return &entry;
}

bool SdlCanvas::CopyImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) {
  const SDL_Rect r{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                   static_cast<int>(std::lround(dst.x + dst.w)) - static_cast<int>(std::lround(dst.x)),
                   static_cast<int>(std::lround(dst.y + dst.h)) - static_cast<int>(std::lround(dst.y))};
  if (r.w <= 0 || r.h <= 0) return Source(path) != nullptr;
  // Past the largest size kept, the largest is scaled by SDL.
  const int w = std::min(r.w, kMaxSizedSide), h = std::min(r.h, kMaxSizedSide);
  Sized* image = SizedImage(path, w, h, slice);
  if (!image) return false;
  SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(image->texture, tint.a);
  // An opaque image shown unfaded replaces what is under it: no blending needed.
  SDL_SetTextureBlendMode(image->texture, image->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, image->texture, nullptr, &r);
  return true;
}

bool SdlCanvas::DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) {
  return CopyImage(path, dst, slice, tint);
}

bool SdlCanvas::DrawImage(const std::string& path, const Rect& dst, Color tint, float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill >= 1.0f) return CopyImage(path, dst, {}, tint);
  if (!Source(path)) return false;
  if (fill <= 0.0f) return true;
  const int w = std::clamp(static_cast<int>(std::lround(dst.w)), 1, kMaxSizedSide);
  const int h = std::clamp(static_cast<int>(std::lround(dst.h)), 1, kMaxSizedSide);
  Sized* image = SizedImage(path, w, h, {});
  if (!image) return false;
  SDL_Texture* texture = image->texture;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Radial fill: a fan from the centre, clockwise from twelve o'clock, with the
  // texture mapped by each vertex's place in the rectangle.
  const int segments = std::max(2, static_cast<int>(48 * fill));
  const float cx = dst.x + dst.w / 2;
  const float cy = dst.y + dst.h / 2;
  const float reach = std::sqrt(dst.w * dst.w + dst.h * dst.h);
  auto vertexAt = [&](float angle) {
    float x = cx + reach * std::sin(angle);
    float y = cy - reach * std::cos(angle);
    x = std::clamp(x, dst.x, dst.x + dst.w);
    y = std::clamp(y, dst.y, dst.y + dst.h);
    return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {(x - dst.x) / dst.w, (y - dst.y) / dst.h}};
  };
  std::vector<SDL_Vertex> verts;
  const SDL_Vertex centre{{cx, cy}, {255, 255, 255, 255}, {0.5f, 0.5f}};
  const float total = 2.0f * static_cast<float>(M_PI) * fill;
  for (int i = 0; i < segments; ++i) {
    verts.push_back(centre);
    verts.push_back(vertexAt(total * i / segments));
    verts.push_back(vertexAt(total * (i + 1) / segments));
  }
  for (auto& v : verts) v.color = {tint.r, tint.g, tint.b, tint.a};
  SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
  return true;
}

SDL_Texture* SdlCanvas::TurnedTexture(const std::string& path, SDL_Texture* source, int w, int h, int degrees, int& bw,
                                    int& bh) {
  const auto key = std::make_tuple(path, w, h, degrees);
  if (auto it = turned_.find(key); it != turned_.end()) {
    bw = it->second.w, bh = it->second.h;
    return it->second.texture;
  }
  if (turned_.size() >= kMaxTurned) {
    for (auto& [k, turned] : turned_) SDL_DestroyTexture(turned.texture);
    turned_.clear();
  }
  const double radians = degrees * M_PI / 180.0;
  const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  bw = static_cast<int>(std::ceil(w * c + h * s)) + 2;
  bh = static_cast<int>(std::ceil(w * s + h * c)) + 2;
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
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);  // its own pixels, not blended onto the empty ones
  const SDL_FRect r{(bw - w) / 2.0f, (bh - h) / 2.0f, static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyExF(renderer_, source, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE);
  SDL_SetRenderTarget(renderer_, previous);
  ApplyClip();
  SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
  turned_[key] = {turned, bw, bh};
  return turned;
}

bool SdlCanvas::DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) {
  const float turn = std::fmod(degrees, 360.0f);
  if (turn == 0) return CopyImage(path, dst, {}, tint);
  const int w = std::clamp(static_cast<int>(std::lround(dst.w)), 1, kMaxSizedSide);
  const int h = std::clamp(static_cast<int>(std::lround(dst.h)), 1, kMaxSizedSide);
  Sized* image = SizedImage(path, w, h, {});
  if (!image) return false;
  if (w * h <= kMaxTurnedArea) {
    int step = static_cast<int>(std::lround(turn / kTurnStepDegrees)) * kTurnStepDegrees % 360;
    if (step < 0) step += 360;
    int bw = 0, bh = 0;
    if (SDL_Texture* turned = TurnedTexture(path, image->texture, w, h, step, bw, bh)) {
      SDL_SetTextureColorMod(turned, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(turned, tint.a);
      const SDL_FRect r{dst.x + dst.w / 2 - bw / 2.0f, dst.y + dst.h / 2 - bh / 2.0f, static_cast<float>(bw),
                        static_cast<float>(bh)};
      SDL_RenderCopyF(renderer_, turned, nullptr, &r);
      return true;
    }
  }
  SDL_SetTextureColorMod(image->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(image->texture, tint.a);
  SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
  const SDL_FRect r = ToSdl(dst);
  SDL_RenderCopyExF(renderer_, image->texture, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE);
  return true;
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

SdlCanvas::TextEntry* SdlCanvas::TextTexture(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  const std::string key = TextKey(utf8, style);
  if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
  TTF_Font* font = Font(style);
  if (!font) return nullptr;
  const std::string text(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  TextEntry entry{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  if (texts_.size() >= kMaxCachedTexts) {
    // Text changes every frame in places (clocks, scores): drop the oldest.
    auto old = texts_.find(textOrder_.front());
    SDL_DestroyTexture(old->second.texture);
    texts_.erase(old);
    textOrder_.pop_front();
  }
  textOrder_.push_back(key);
  return &texts_.emplace(key, entry).first->second;
}

TextSize SdlCanvas::DrawText(std::string_view utf8, float x, float y, const TextStyle& style) {
  TextEntry* entry = TextTexture(utf8, style);
  if (!entry) return {};
  SDL_SetTextureColorMod(entry->texture, style.color.r, style.color.g, style.color.b);
  SDL_SetTextureAlphaMod(entry->texture, style.color.a);
  const SDL_FRect dst{x, y, static_cast<float>(entry->w), static_cast<float>(entry->h)};
  SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst);
  return {entry->w, entry->h};
}

TextSize SdlCanvas::MeasureText(std::string_view utf8, const TextStyle& style) {
  TTF_Font* font = Font(style);
  if (!font) return {};
  if (utf8.empty()) return {0, TTF_FontHeight(font)};
  std::string key = TextKey(utf8, style);
  if (auto it = measured_.find(key); it != measured_.end()) return it->second;
  int w = 0, h = 0;
  const std::string text(utf8);
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  // Changing texts (clocks, scores, typing) would grow it for ever: it starts again when full.
  if (measured_.size() >= kMaxMeasuredTexts) measured_.clear();
  measured_.emplace(std::move(key), TextSize{w, h});
  return {w, h};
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
  for (auto& [key, turned] : turned_) SDL_DestroyTexture(turned.texture);
  turned_.clear();
}

void SdlCanvas::DrawBackdrop(uint64_t version, const std::function<void(Canvas&)>& draw) {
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

std::string SdlCanvas::SavePng(const std::string& path) {
  int w = width_, h = height_;
  if (window_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return std::string("cannot make a surface: ") + SDL_GetError();
  std::string error;
  SDL_RenderFlush(renderer_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
    error = std::string("cannot read the frame: ") + SDL_GetError();
  } else if (IMG_SavePNG(shot, path.c_str()) != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
  }
  ApplyClip();
  SDL_FreeSurface(shot);
  return error;
}

void SdlCanvas::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

void SdlCanvas::WindowToLogical(int wx, int wy, float& lx, float& ly) const {
  if (!window_) {
    lx = static_cast<float>(wx);
    ly = static_cast<float>(wy);
    return;
  }
  SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
}

}  // namespace render
