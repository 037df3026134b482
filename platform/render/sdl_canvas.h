#pragma once
// SDL2 renderer: a resizable window when a display is there, else an offscreen
// surface drawn by SDL's software renderer (same drawing code either way).

#include <SDL_rect.h>

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/frame_capture.h"
#include "platform/render/pixel_blend.h"
#include "platform/render/raster_image.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace render {

struct VideoOptions {
  int width = 1280;   // logical size: the phone's landscape screen
  int height = 720;
  bool headless = false;  // force the offscreen surface even with a display
  bool forgetsFrame = false;  // treat the frame as lost at each present, as a GPU window's is (tests)
  // Draw every call through SDL's renderer, as a window with a graphics device does, though
  // the frame is in memory (tests hold the in-memory drawing to SDL's).
  bool drawsThroughSdl = false;
  std::string title = "Disc Football";
  std::string contentDir;  // images are looked up relative to it
  // The content's SVG art drawn at build time (art/ beside the bin folder): an SVG under
  // contentDir is read from here (<path>.dfrl) when it is there and not older.
  std::string artDir;
  std::string fontPath;    // regular face; bold is looked up beside it
  std::string boldFontPath;
};

// Picks the font shipped by fonts-dejavu-core, or empty when it is missing.
std::string DefaultFontPath(bool bold);
// The font for what the default one lacks (Chinese, Japanese and Korean names and
// chat); empty when none is installed.
std::string FallbackFontPath();

class SdlCanvas final : public Canvas {
 public:
  // Null with a reason when SDL cannot give us anything to draw on.
  static std::unique_ptr<SdlCanvas> Create(const VideoOptions& options, std::string* error);
  ~SdlCanvas() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Headless() const { return window_ == nullptr; }
  // Whether what was drawn stays after Present, so that a frame may redraw only a part.
  bool KeepsFrame() const { return keepsFrame_; }
  SDL_Window* Window() const { return window_; }
  // The frame is drawn into pixels in memory (offscreen, or a window without a graphics device).
  bool DrawsInMemory() const { return surface_ != nullptr; }
  // Where a frame of w x h is shown in a window of shownW x shownH pixels: scaled to fit, centred.
  static PixelBox FitIn(int w, int h, int shownW, int shownH);

  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void FillCircle(float cx, float cy, float radius, Color color) override;
  void FillPie(float cx, float cy, float radius, float fill, Color color) override;
  void DrawLine(float x1, float y1, float x2, float y2, Color color) override;
  bool DrawImage(const std::string& path, const Rect& dst, Color tint, float fill) override;
  bool DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) override;
  bool DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) override;
  bool DrawPixels(std::span<const uint8_t> rgba, int width, int height, const Rect& dst, bool mirrored,
                  Color tint) override;
  TextSize DrawText(std::string_view utf8, float x, float y, const TextStyle& style) override;
  TextSize MeasureText(std::string_view utf8, const TextStyle& style) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void DrawBackdrop(uint64_t version, const std::function<void(Canvas&)>& draw) override;
  // A frame drawn only where it changed: until ClearDamage, drawing lands only in the
  // squares of the frame under `areas`, the rest kept as it is, and all that lies in them must
  // be drawn again, from the backdrop up. Gives those squares' boxes (what to show); none, and
  // nothing limited, when the frame is not drawn in memory.
  std::vector<Rect> LimitToDamage(const std::vector<Rect>& areas);
  void ClearDamage();
  // Whether drawing over `r` would land anywhere (always, when not limited).
  bool Damaged(const Rect& r) const;
  // Times the backdrop was drawn afresh (its version changed or its image was lost).
  int BackdropRedraws() const { return backdropRedraws_; }
  // The renderer lost what was drawn into its images (a graphics device reset): the
  // backdrop and the turned images are made again when next drawn.
  void ForgetDrawnImages();
  // Small images are kept turned (rain, snow, leaves) up to this many pixels in all, each
  // kept once as an image of the renderer and once, in memory, as our own copy.
  static constexpr size_t kMaxTurnedPixels = 2u * 1024 * 1024;
  size_t TurnedPixels() const { return turnedPixels_; }
  std::string SavePng(const std::string& path) override;
  // The frame drawn so far, scaled down to fit the bounds with its shape kept; false
  // when it cannot be read.
  bool ReadFrame(int maxWidth, int maxHeight, CapturedFrame& out);
  // The colour of one pixel of what has been drawn so far; nullopt outside the canvas.
  std::optional<Color> PixelAt(int x, int y);

  // Shows the frame in the window (no-op offscreen); `changed`, when given, is where it
  // differs from the frame shown before.
  void Present(const std::vector<Rect>* changed = nullptr);
  // Window pixels to logical coordinates (letterboxing and scaling undone).
  void WindowToLogical(int wx, int wy, float& lx, float& ly) const;

 private:
  SdlCanvas();
  // An image drawn at its shown size (and tint), made once and kept while there is room.
  using SizedKey = std::tuple<std::string, int, int, float, float, float, float, float, uint32_t>;
  struct Sized {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;  // its pixels, kept for tinted copies (untinted ones only)
    bool opaque = false;
    SDL_Rect core{};  // fully opaque inside of a see-through image, copied without blending
    size_t pixels = 0;
    std::list<SizedKey>::iterator order;
  };
  struct SizedKeyHash {
    size_t operator()(const SizedKey& k) const;
  };
  // Least recently drawn go first when a new one would pass the budget.
  struct SizedCache {
    explicit SizedCache(size_t budget) : budget(budget) {}
    Sized* Find(const SizedKey& key);
    Sized* Add(const SizedKey& key, Sized entry);
    void Clear();
    std::unordered_map<SizedKey, Sized, SizedKeyHash> entries;
    std::list<SizedKey> order;
    size_t pixels = 0;
    size_t budget;
  };
  RasterSource* Source(const std::string& path);
  // The build's drawing of a content SVG, or empty when there is none.
  std::filesystem::path DrawnArt(const std::filesystem::path& file) const;
  // Tinted (and faded) images are kept apart, so that a fade making a new one each
  // frame does not push out the images made from their files.
  // With `modulate`, a tint not kept yet may give the untinted image and set it true:
  // the caller tints it as it copies (TintedCopy).
  Sized* SizedImage(const std::string& path, int w, int h, const Slice& slice, Color tint = {},
                    bool* modulate = nullptr);
  void TintedCopy(Sized* image, Color tint, const std::function<void()>& copy);
  bool CopyImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint);
  struct Turned {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // in memory: the turned image's pixels, rows of w
    // Each row's first pixel not clear and the one past its last (a turned drop is a thin
    // slant across its box): only those are blended.
    std::vector<std::pair<int, int>> spans;
  };
  // A small image already turned by `degrees` (made once per size and angle step),
  // sized to the turned image's bounds. Null when it cannot be made.
  const Turned* TurnedImage(const std::string& path, SDL_Texture* source, int w, int h, int degrees, uint32_t tint);
  // A square of one see-through colour, kept.
  SDL_Texture* FillTile(Color c);
  TTF_Font* Font(const TextStyle& style);
  TTF_Font* FallbackFont(const TextStyle& style);
  // The text cut where the font changes: each run in the first font that has its glyphs.
  struct Run {
    std::string text;
    TTF_Font* font = nullptr;
  };
  std::vector<Run> Runs(std::string_view utf8, const TextStyle& style);
  // The text drawn run by run into one surface, on one baseline.
  SDL_Surface* RenderRuns(const std::vector<Run>& runs, Color color);
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    int w = 0, h = 0;
  };
  // The frame's pixels are in memory and are the target (no image is).
  bool InMemory() const;
  // The frame's pixels when they may be drawn on directly (a clear still waiting written first).
  bool Direct(PixelTarget& target);
  // A clear asked for in memory, written now (before anything else is drawn or read).
  void ResolveClear();
  PixelBox ClipBox() const;
  static PixelBox Rounded(const Rect& r);
  TextEntry* TextTexture(std::string_view utf8, const TextStyle& style);
  void ApplyClip();
  // The backdrop of a frame in memory: drawn into the frame itself, kept as pixels and
  // laid by a row copy.
  void LayBackdrop(uint64_t version, const std::function<void(Canvas&)>& draw);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the frame in memory: offscreen, or a window without a graphics device
  int shownW_ = 0, shownH_ = 0;     // the window's pixels when last shown
  std::optional<uint32_t> pendingClear_;  // a clear in memory not written yet
  int width_ = 0;
  int height_ = 0;
  bool keepsFrame_ = false;
  VideoOptions options_;
  std::vector<Rect> clips_;
  std::map<std::string, std::unique_ptr<RasterSource>> sources_;  // null: not loadable
  SizedCache sized_;
  SizedCache tinted_;
  std::unordered_map<SizedKey, int, SizedKeyHash> tintsSeen_;  // times a tint not kept yet was asked for
  std::map<std::tuple<std::string, int, int, int, uint32_t>, Turned> turned_;
  size_t turnedPixels_ = 0;
  void ForgetTurnedImages();
  std::map<uint32_t, SDL_Texture*> fillTiles_;
  std::map<std::pair<int, int>, SDL_Texture*> pictures_;  // by size, through SDL
  std::vector<uint32_t> pictureRow_;                      // in memory: a picture's row as shown
  SDL_Texture* backdrop_ = nullptr;
  std::vector<uint32_t> keptBackdrop_;  // in memory: the backdrop's pixels, rows of width_
  // In memory, the tiles of the frame drawn on since the backdrop was last laid over all of
  // it: the others still hold the backdrop, so laying it again copies only these.
  std::vector<uint8_t> touched_;
  int tilesWide_ = 0;
  // Notes the tiles under `r` (grown by a pixel for rounding and smoothed edges, within the clip).
  void Touch(const Rect& r);
  void TouchAll();
  // The damage a frame is limited to: the backdrop's squares marked, and the same as rows of
  // squares alike (bands) with their runs of marked squares in pixels.
  struct Band {
    int y1 = 0, y2 = 0;
    std::vector<std::pair<int, int>> runs;
  };
  bool damageOn_ = false;
  std::vector<uint8_t> damaged_;
  std::vector<Band> bands_;
  // `box` cut into its parts within the damage (the whole of it when not limited).
  template <class F>
  void InDamage(PixelBox box, const F& draw) const;
  // A call drawn by SDL's renderer while limited: once for each part of the damage, clipped to it.
  template <class F>
  void ThroughSdl(const F& draw);
  std::optional<uint64_t> backdropVersion_;
  int backdropRedraws_ = 0;
  std::map<std::tuple<int, bool, bool, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<int, bool, bool, bool>, TTF_Font*> fallbackFonts_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::list<std::string> textOrder_;
  // Laid-out sizes of texts: a whole frame measures each label several times.
  std::unordered_map<std::string, TextSize> measured_;
};

}  // namespace render
