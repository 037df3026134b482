#pragma once
// A fingerprint of everything a UI frame's pixels depend on, so that a frame equal
// to the last one need not be drawn again. None when the frame cannot be compared
// (a focused field's caret blinks).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/ui/draw_list.h"

namespace render {

std::optional<std::uint64_t> FrameSignature(const std::vector<engine::ui::DrawItem>& items, int width, int height);

}  // namespace render
