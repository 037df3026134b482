#pragma once
// A sprite (by name) or a plain colour over the object's rect, optionally filled
// only in part: horizontally, vertically or radially (a ring that fills clockwise
// from the top, as count-down rings do).

#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;  // empty: a plain rect of the colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine::ui
