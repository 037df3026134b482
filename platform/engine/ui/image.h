#pragma once
// A sprite (by name) or a plain colour over the object's rect, optionally filled
// only in part: horizontally, vertically or radially (a ring that fills clockwise
// from the top, as count-down rings do). A picture made at run time (a video
// frame) is drawn in place of the sprite while it is set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Pixels of the program's own: RGBA, 4 bytes a pixel, rows top to bottom.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool mirrored = false;  // drawn flipped left to right (a view of oneself)
  uint64_t version = 0;   // differs whenever the pixels do
};

class Image : public Graphic {
 public:
  std::string sprite;  // empty: a plain rect of the colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  const Picture* GetPicture() const { return picture_.get(); }
  // False (and no picture) when the pixels are not width x height.
  bool SetPicture(int width, int height, std::vector<uint8_t> rgba, bool mirrored);
  void ClearPicture() { picture_.reset(); }

 private:
  float fillAmount_ = 1;
  std::shared_ptr<const Picture> picture_;
};

}  // namespace engine::ui
