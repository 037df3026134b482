#include "platform/engine/ui/image.h"

#include <algorithm>

namespace engine::ui {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

}  // namespace engine::ui
