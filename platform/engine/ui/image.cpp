/*
 * Clamps the fill share and checks a run-time picture before keeping it.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

bool Image::SetPicture(int width, int height, std::vector<uint8_t> rgba, bool mirrored) {
  static uint64_t versions = 0;
  picture_.reset();
  // The casts keep the product out of int range limits; a 2 x 3 picture needs exactly 24 bytes. On
  // failure the old picture is already gone.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  picture_ = std::make_shared<const Picture>(Picture{width, height, std::move(rgba), mirrored, ++versions});
  return true;
}

}  // namespace engine::ui
