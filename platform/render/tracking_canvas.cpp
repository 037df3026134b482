/*
 * Drawing calls hand the box they can touch to Note, which trims it to the current clip and grows
 * one running union; the call goes on to the wrapped canvas only while drawing is on. Text is the
 * exception in order, since its box is known only once the wrapped canvas has drawn or measured
 * it. Clips are tracked in both modes, so pushes and pops must pair up for the box to be right.
 */
#include "platform/render/tracking_canvas.h"

#include <algorithm>
#include <cmath>

namespace render {

Rect Union(const Rect& a, const Rect& b) {
  // An empty rect is left out, as its corner could stretch the box to where nothing was drawn. {0,
  // 0, 10, 10} with {20, 5, 10, 10} gives {0, 0, 30, 15}.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

void TrackingCanvas::Note(Rect r) {
  // The last clip is already narrowed by those beneath it, so it alone is enough.
  if (!clips_.empty()) r = r.Intersect(clips_.back());
  covered_ = Union(covered_, r);
}

void TrackingCanvas::Clear(Color color) {
  Note({0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
  if (draw_) inner_.Clear(color);
}

void TrackingCanvas::FillRect(const Rect& rect, Color color) {
  Note(rect);
  if (draw_) inner_.FillRect(rect, color);
}

void TrackingCanvas::FillCircle(float cx, float cy, float radius, Color color) {
  Note({cx - radius, cy - radius, 2 * radius, 2 * radius});
  if (draw_) inner_.FillCircle(cx, cy, radius, color);
}

void TrackingCanvas::FillPie(float cx, float cy, float radius, float fill, Color color) {
  Note({cx - radius, cy - radius, 2 * radius, 2 * radius});
  if (draw_) inner_.FillPie(cx, cy, radius, fill, color);
}

void TrackingCanvas::DrawLine(float x1, float y1, float x2, float y2, Color color) {
  // The extra pixel keeps level and upright lines from having a flat box: (5, 5) to (9, 5) notes 5
  // by 1.
  Note({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1});
  if (draw_) inner_.DrawLine(x1, y1, x2, y2, color);
}

bool TrackingCanvas::DrawImage(const std::string& path, const Rect& dst, Color tint, float fill) {
  Note(dst);
  // Measuring counts as drawn, so a caller with fallbacks stops at its first choice.
  return !draw_ || inner_.DrawImage(path, dst, tint, fill);
}

bool TrackingCanvas::DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) {
  Note(dst);
  return !draw_ || inner_.DrawSlicedImage(path, dst, slice, tint);
}

bool TrackingCanvas::DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) {
  // Turned any way, the image stays inside the circle through its corners.
  const float r = std::sqrt(dst.w * dst.w + dst.h * dst.h) / 2;
  // A 30 by 40 image has r = 25, so it notes a 50 by 50 box around its centre.
  Note({dst.x + dst.w / 2 - r, dst.y + dst.h / 2 - r, 2 * r, 2 * r});
  return !draw_ || inner_.DrawImageRotated(path, dst, degrees, tint);
}

bool TrackingCanvas::DrawPixels(std::span<const uint8_t> rgba, int width, int height, const Rect& dst, bool mirrored,
                                Color tint) {
  Note(dst);
  return !draw_ || inner_.DrawPixels(rgba, width, height, dst, mirrored, tint);
}

TextSize TrackingCanvas::DrawText(std::string_view utf8, float x, float y, const TextStyle& style) {
  const TextSize size = draw_ ? inner_.DrawText(utf8, x, y, style) : inner_.MeasureText(utf8, style);
  Note({x, y, static_cast<float>(size.w), static_cast<float>(size.h)});
  return size;
}

void TrackingCanvas::PushClip(const Rect& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
  if (draw_) inner_.PushClip(rect);
}

void TrackingCanvas::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  if (draw_) inner_.PopClip();
}

}  // namespace render
