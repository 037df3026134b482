#pragma once
// An orthographic camera over the world plane: world units (x right, y up) onto a
// viewport of the canvas (y down). `orthographicSize` is half the height of world
// the viewport shows; the width follows from the viewport's aspect.

#include "platform/render/canvas.h"

namespace render {

struct WorldPoint {
  float x = 0, y = 0;
};

struct OrthoCamera {
  WorldPoint center;
  float orthographicSize = 5;

  float PixelsPerUnit(const Rect& viewport) const;
  WorldPoint ToScreen(WorldPoint world, const Rect& viewport) const;
  WorldPoint ToWorld(WorldPoint screen, const Rect& viewport) const;
  // The camera that shows the whole world rect in the viewport, centred, with `margin` units around it.
  static OrthoCamera Fit(WorldPoint min, WorldPoint max, const Rect& viewport, float margin = 0);
};

}  // namespace render
