/*
 * Turns colour text into RGBA values and does the rectangle arithmetic for clipping, rounding to
 * pixels and bounding a turned image. Nothing here keeps state, so the functions can be called in
 * any order. Text that starts with '#' is read as hex digits, and other text is looked up in a
 * fixed table of names.
 */
#include "platform/render/canvas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace render {
namespace {

constexpr std::array<std::pair<std::string_view, Color>, 12> kNamed{{
    {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},     {"red", {255, 0, 0, 255}},
    {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},    {"yellow", {255, 255, 0, 255}},
    {"orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}}, {"gray", {128, 128, 128, 255}},
    {"cyan", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}}, {"lime", {0, 255, 0, 255}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Goes through unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 may have.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    text.remove_prefix(1);
    // Only even lengths pass, which keeps `text[i + 1]` below in range.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts opaque and is overwritten only by a fourth pair: "#ff8000" gives 255, 128, 0,
    // 255.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
      const int hi = HexDigit(text[i]);
      const int lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  // Names must match exactly, so "Red" is unknown although hex digits may be of either case.
  for (const auto& [name, color] : kNamed)
    if (name == text) return color;
  return std::nullopt;
}

Color Color::WithAlpha(float alpha) const {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Scales the alpha the colour already has; the added 0.5 rounds to nearest, so 255 at 0.5
  // becomes 128.
  return {r, g, b, static_cast<uint8_t>(a * alpha + 0.5f)};
}

Rect Rect::Intersect(const Rect& o) const {
  const float x1 = std::max(x, o.x);
  const float y1 = std::max(y, o.y);
  const float x2 = std::min(x + w, o.x + o.w);
  const float y2 = std::min(y + h, o.y + o.h);
  // Rectangles that do not meet get a size of zero, not a negative one.
  return {x1, y1, std::max(0.0f, x2 - x1), std::max(0.0f, y2 - y1)};
}

// Rounds edges rather than sizes, so neighbours that share an edge leave no gap: x 0.4 with width
// 1.2 has edges 0 and 2, hence width 2.
Rect RoundedEdges(const Rect& r) {
  const float x1 = static_cast<float>(std::lround(r.x)), y1 = static_cast<float>(std::lround(r.y));
  return {x1, y1, static_cast<float>(std::lround(r.x + r.w)) - x1, static_cast<float>(std::lround(r.y + r.h)) - y1};
}

Rect TurnedBounds(const Rect& dst, float degrees) {
  const float radians = degrees * static_cast<float>(M_PI) / 180;
  const float c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
  // A step of a degree moves each side out by at most (w + h) sin(1 degree) / 2; three
  // pixels cover the kept turned image's own margin, its placing and smoothed edges.
  const float spare = (std::abs(dst.w) + std::abs(dst.h)) * 0.01f + 3;
  // For 100 x 20 turned by 90 degrees the spare is 4.2, so the half sizes are 14.2 and 54.2.
  const float hw = (dst.w * c + dst.h * s) / 2 + spare, hh = (dst.w * s + dst.h * c) / 2 + spare;
  const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
  return {cx - hw, cy - hh, 2 * hw, 2 * hh};
}

}  // namespace render
