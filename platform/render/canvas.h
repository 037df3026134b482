#pragma once
// What a renderer can draw. The engine's object tree is walked into these calls;
// the SDL backend implements them on a window or an offscreen surface.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace render {

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }
  // "#rrggbb" or "#rrggbbaa" or a few names ("red", "yellow", ...); nullopt when unknown.
  static std::optional<Color> Parse(std::string_view text);
  Color WithAlpha(float alpha) const;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect Intersect(const Rect& o) const;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// The whole pixels a rectangle's edges round to (each edge to the nearest): where a fill
// or an image laid whole lands on a canvas that draws in pixels. Two such calls whose edges
// round alike draw the same pixels.
Rect RoundedEdges(const Rect& r);

// A box that an image drawn over `dst` turned by `degrees` about its centre stays inside,
// with a few pixels to spare for the turn kept in steps of a degree or two and for smoothing.
Rect TurnedBounds(const Rect& dst, float degrees);

struct TextStyle {
  int size = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color{};
};

// The borders of a sliced image, in the image's own units, and the canvas pixels one such
// unit takes on screen. Corners keep their size, edges stretch one way, the middle both.
// Empty: the whole image stretches.
struct Slice {
  float left = 0, top = 0, right = 0, bottom = 0;
  float scale = 1;
  bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
  bool operator==(const Slice&) const = default;
};

struct TextSize {
  int w = 0, h = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void Clear(Color color) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void FillCircle(float cx, float cy, float radius, Color color) = 0;
  // The part `fill` (0..1) of a disc, clockwise from twelve o'clock.
  virtual void FillPie(float cx, float cy, float radius, float fill, Color color) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, Color color) = 0;
  // An image file from content/ (cached); tinted and faded. `fill` in 0..1 crops a radial
  // fill clockwise from the top (1 = whole image). False when the image cannot be loaded.
  virtual bool DrawImage(const std::string& path, const Rect& dst, Color tint, float fill = 1.0f) = 0;
  // The image nine-sliced by `slice` over `dst`.
  virtual bool DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) = 0;
  // The same turned by `degrees` clockwise about the rect's centre.
  virtual bool DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) = 0;
  // Pixels of the program's own (RGBA, rows top to bottom) scaled over `dst`, tinted and
  // flipped left to right when `mirrored`. False when they are not width x height.
  virtual bool DrawPixels(std::span<const uint8_t> rgba, int width, int height, const Rect& dst, bool mirrored,
                          Color tint) = 0;
  // One run of text in one style, top-left at (x, y). Returns its size.
  virtual TextSize DrawText(std::string_view utf8, float x, float y, const TextStyle& style) = 0;
  virtual TextSize MeasureText(std::string_view utf8, const TextStyle& style) = 0;

  // Clips are nested: each push intersects with the current clip.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;

  // A backdrop that covers the whole canvas and seldom changes (a stadium): drawn by
  // `draw` once per `version` into a kept image and copied opaque from then on, which
  // is far cheaper than drawing its pieces again each frame. Canvases that keep no
  // image just draw it.
  virtual void DrawBackdrop(uint64_t /*version*/, const std::function<void(Canvas&)>& draw) { draw(*this); }

  // Writes what has been drawn so far as a PNG. Empty text on success, else why not.
  virtual std::string SavePng(const std::string& path) = 0;
};

}  // namespace render
