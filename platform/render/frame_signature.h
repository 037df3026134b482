#pragma once
// Fingerprints of what each drawn item's pixels depend on, so that a frame can be
// compared with the last one item by item: only what changed need be drawn again.

#include <cstdint>
#include <vector>

#include "platform/engine/ui/draw_list.h"

namespace render {

// One per item, in order. `time` decides whether a focused field's caret is showing.
std::vector<std::uint64_t> ItemSignatures(const std::vector<engine::ui::DrawItem>& items, double time);

}  // namespace render
