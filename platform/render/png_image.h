#pragma once
// A PNG read back into RGBA pixels, for tools and tests that look at screenshots.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/canvas.h"

namespace render {

class PngImage {
 public:
  // Nothing, with the reason, when the file cannot be read as an image.
  static std::optional<PngImage> Load(const std::string& path, std::string* error = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Color At(int x, int y) const;
  // How many pixels of the rect (clamped to the image) satisfy `test`.
  int Count(const Rect& rect, const std::function<bool(Color)>& test) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgba_;
};

// Within `tolerance` on each of r, g, b.
bool Near(Color a, Color b, int tolerance = 8);

}  // namespace render
