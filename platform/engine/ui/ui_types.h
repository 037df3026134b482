#pragma once
// Plain value types of the UI layer. Canvas space is in reference pixels with the
// origin at the top-left corner of the canvas and y growing downwards, the way a
// renderer fills the window.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::ui {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Rect {
  float x = 0;  // left
  float y = 0;  // top
  float width = 0;
  float height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
  bool Empty() const { return width <= 0 || height <= 0; }
  // The overlap of two rects; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// "#RGB", "#RRGGBB", "#RRGGBBAA" or one of the colour names the rich-text markup knows.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine::ui
