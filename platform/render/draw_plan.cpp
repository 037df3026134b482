/*
 * Turns drawing calls into two parallel lists, a fingerprint per call and the area it covers,
 * without drawing a pixel. Most methods hash a kind letter, the clip in force and the arguments
 * that decide the pixels, then pass the result to Note, which cuts the area to the clip. Clips
 * must be pushed and popped just as in the real drawing, since they shape both lists. An argument
 * that alters pixels has to enter the hash, or a changed call would pass for an unchanged one.
 */
#include "platform/render/draw_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/render/fingerprint.h"

namespace render {

// A call's fingerprint: its kind and arguments, and the clip it is drawn in.
class DrawPlan::Call : public Fingerprint {
 public:
  // The kind keeps calls with equal arguments apart, so each sort of call needs a letter of its
  // own. The clip is hashed because the same call shows other pixels under another clip.
  Call(const DrawPlan& plan, char kind) {
    Value(kind);
    if (!plan.clips_.empty()) Area(plan.clips_.back());
  }
  Call& Area(const Rect& r) {
    Value(r.x), Value(r.y), Value(r.w), Value(r.h);
    return *this;
  }
  Call& Colour(Color c) {
    Value(c.r), Value(c.g), Value(c.b), Value(c.a);
    return *this;
  }
  Call& Number(float f) {
    Value(f);
    return *this;
  }
  Call& Name(std::string_view s) {
    Text(s);
    return *this;
  }
};

// Both lists grow together, so one index means the same call in each. A call wholly outside the
// clip leaves no entry.
void DrawPlan::Note(const Call& call, Rect cover) {
  if (!clips_.empty()) cover = cover.Intersect(clips_.back());
  if (cover.Empty()) return;
  signatures_.push_back(call.Get());
  covers_.push_back(cover);
}

void DrawPlan::Clear(Color color) {
  // A clear is not clipped.
  signatures_.push_back(Call(*this, 'c').Colour(color).Get());
  // Added without Note, which would cut the cover to the current clip.
  covers_.push_back({0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
}

// Fills and images laid whole are told apart by the pixels their edges round to: one that
// moves by less than a pixel's worth of rounding draws what it drew before.
void DrawPlan::FillRect(const Rect& rect, Color color) {
  if (color.a == 0) return;
  // The hash takes rounded edges but the cover keeps the exact rect: with width 20, x moving from
  // 10.1 to 10.3 still rounds to 10 and 30, so the call counts as unchanged.
  Note(Call(*this, 'r').Area(RoundedEdges(rect)).Colour(color), rect);
}

void DrawPlan::FillCircle(float cx, float cy, float radius, Color color) { FillPie(cx, cy, radius, 1, color); }

void DrawPlan::FillPie(float cx, float cy, float radius, float fill, Color color) {
  // The cover is the whole disc, whatever part is filled.
  Note(Call(*this, 'p').Number(cx).Number(cy).Number(radius).Number(fill).Colour(color),
       {cx - radius, cy - radius, 2 * radius, 2 * radius});
}

void DrawPlan::DrawLine(float x1, float y1, float x2, float y2, Color color) {
  // The extra pixel keeps a level or upright line from having an empty box, which Note would drop:
  // (0, 5) to (10, 5) covers 11 x 1.
  Note(Call(*this, 'l').Number(x1).Number(y1).Number(x2).Number(y2).Colour(color),
       {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1});
}

bool DrawPlan::DrawImage(const std::string& path, const Rect& dst, Color tint, float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  // A partial fill is hashed with its exact rect, so even a move within one pixel counts as a
  // change.
  Note(Call(*this, 'i').Name(path).Area(fill >= 1 ? RoundedEdges(dst) : dst).Colour(tint).Number(fill), dst);
  return true;
}

bool DrawPlan::DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) {
  Note(Call(*this, 's')
           .Name(path)
           .Area(RoundedEdges(dst))
           .Colour(tint)
           .Number(slice.left)
           .Number(slice.top)
           .Number(slice.right)
           .Number(slice.bottom)
           .Number(slice.scale),
       dst);
  return true;
}

bool DrawPlan::DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) {
  Note(Call(*this, 't').Name(path).Area(dst).Number(degrees).Colour(tint), TurnedBounds(dst, degrees));
  return true;
}

bool DrawPlan::DrawPixels(std::span<const uint8_t> rgba, int width, int height, const Rect& dst, bool mirrored,
                          Color tint) {
  // Widened before multiplying, so large sizes do not overflow int; a 2 x 2 picture must bring 16
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  Call call(*this, 'x');
  // The shape is hashed besides the bytes, since 2 x 8 and 4 x 4 pictures can hold the same 64.
  call.Value(width), call.Value(height), call.Value(mirrored);
  call.Area(dst).Colour(tint);
  call.Block(rgba.data(), rgba.size());
  Note(call, dst);
  return true;
}

TextSize DrawPlan::DrawText(std::string_view utf8, float x, float y, const TextStyle& style) {
  const TextSize size = MeasureText(utf8, style);
  Call call(*this, 'w');
  call.Name(utf8).Number(x).Number(y).Colour(style.color);
  call.Value(style.size), call.Value(style.bold), call.Value(style.italic), call.Value(style.underline);
  Note(call, {x, y, static_cast<float>(size.w), static_cast<float>(size.h)});
  return size;
}

// Each entry is already cut by those beneath it, so the last one alone is the clip in force.
void DrawPlan::PushClip(const Rect& rect) { clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect)); }

void DrawPlan::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

// `draw` is not run, so a backdrop whose look changes must come with a new version to be noticed.
void DrawPlan::DrawBackdrop(uint64_t version, const std::function<void(Canvas&)>&) {
  Call call(*this, 'b');
  call.Value(version);
  Note(call, {0, 0, static_cast<float>(Width()), static_cast<float>(Height())});
}

}  // namespace render
