#pragma once
// A canvas in front of another that notes which pixels the calls cover (within the
// clips pushed on it): drawing through, or only measuring. The frame is redrawn only
// where items changed, so each item's cover must be known.

#include <vector>

#include "platform/render/canvas.h"

namespace render {

class TrackingCanvas final : public Canvas {
 public:
  TrackingCanvas(Canvas& inner, bool draw) : inner_(inner), draw_(draw) {}

  // The box around everything covered since the last Reset; empty when nothing.
  Rect Covered() const { return covered_; }
  void Reset() { covered_ = {}; }

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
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
  TextSize MeasureText(std::string_view utf8, const TextStyle& style) override { return inner_.MeasureText(utf8, style); }
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  std::string SavePng(const std::string& path) override { return inner_.SavePng(path); }

 private:
  void Note(Rect r);

  Canvas& inner_;
  bool draw_;
  std::vector<Rect> clips_;
  Rect covered_;
};

// The smallest rect holding both (an empty one holds nothing).
Rect Union(const Rect& a, const Rect& b);

}  // namespace render
