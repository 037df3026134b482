#pragma once
// A canvas that draws nothing: it notes each call's fingerprint (what it is, where, in
// what, within which clip) and the pixels it would cover. A frame planned so can be held
// to the last one call by call, and drawn again only where calls changed.

#include <cstdint>
#include <vector>

#include "platform/render/canvas.h"

namespace render {

class DrawPlan final : public Canvas {
 public:
  // Sizes and texts are measured on `inner`.
  explicit DrawPlan(Canvas& inner) : inner_(inner) {}

  // One of each per call that would draw something, in order.
  const std::vector<std::uint64_t>& Signatures() const { return signatures_; }
  const std::vector<Rect>& Covers() const { return covers_; }

  int Width() const override { return inner_.Width(); }
  int Height() const override { return inner_.Height(); }
  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void FillCircle(float cx, float cy, float radius, Color color) override;
  void FillPie(float cx, float cy, float radius, float fill, Color color) override;
  void DrawLine(float x1, float y1, float x2, float y2, Color color) override;
  // An image that cannot be loaded is taken as drawn: what is drawn instead lies in its box.
  bool DrawImage(const std::string& path, const Rect& dst, Color tint, float fill) override;
  bool DrawSlicedImage(const std::string& path, const Rect& dst, const Slice& slice, Color tint) override;
  bool DrawImageRotated(const std::string& path, const Rect& dst, float degrees, Color tint) override;
  bool DrawPixels(std::span<const uint8_t> rgba, int width, int height, const Rect& dst, bool mirrored,
                  Color tint) override;
  TextSize DrawText(std::string_view utf8, float x, float y, const TextStyle& style) override;
  TextSize MeasureText(std::string_view utf8, const TextStyle& style) override { return inner_.MeasureText(utf8, style); }
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  // Its fingerprint is its version: one version draws one backdrop.
  void DrawBackdrop(uint64_t version, const std::function<void(Canvas&)>& draw) override;
  std::string SavePng(const std::string&) override { return "a plan has no pixels"; }

 private:
  class Call;
  void Note(const Call& call, Rect cover);

  Canvas& inner_;
  std::vector<Rect> clips_;
  std::vector<std::uint64_t> signatures_;
  std::vector<Rect> covers_;
};

}  // namespace render
