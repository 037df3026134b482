#pragma once
// The sprites the scenes place in the world (sprite renderers), as pieces of the
// stadium's drawing: each in the layer of its sorting order, so that it sorts with
// the pitch, the walls, the discs and the ball.

#include <cstdint>
#include <vector>

#include "platform/render/world_renderer.h"

namespace match_view {

// Whether a sprite renderer of this sorting order lies with what never moves (drawn
// once with the pitch) rather than with the moving pieces.
bool LiesWithTheStill(int sortingOrder);

// The shown sprite renderers that lie with the still part (`still`) or with the
// moving pieces.
void AddWorldPictures(bool still, std::vector<render::WorldSprite>& out);

// Changes when any still picture changes (its sprite, place, size, turn or colour):
// the kept drawing of the still part is made again then.
uint64_t StillPicturesVersion();

}  // namespace match_view
