#pragma once
// An orthographic camera over the world plane: world units (x right, y up) onto a
// viewport of the canvas (y down). `orthographicSize` is half the height of world
// the viewport shows; the width follows from the viewport's aspect. A turned camera
// shows the world a quarter turn counter-clockwise (world x runs up the viewport,
// world y to the left): a wide world fills an upright screen. Flipped, what it shows
// is upside down on the screen; mirrored, left and right change places; both are a
// half turn.

#include "platform/render/canvas.h"

namespace render {

struct WorldPoint {
  float x = 0, y = 0;
};

struct OrthoCamera {
  WorldPoint center;
  float orthographicSize = 5;
  bool turned = false;
  bool flipped = false, mirrored = false;  // screen up and down, left and right, reversed

  float PixelsPerUnit(const Rect& viewport) const;
  WorldPoint ToScreen(WorldPoint world, const Rect& viewport) const;
  WorldPoint ToWorld(WorldPoint screen, const Rect& viewport) const;
  // The on-screen turn (counter-clockwise degrees) the camera adds to what it shows.
  float TurnDegrees() const { return (turned ? 90.0f : 0.0f) + (HalfTurned() ? 180.0f : 0.0f); }
  bool HalfTurned() const { return flipped && mirrored; }
  // The camera that shows the whole world rect in the viewport, centred, with `margin` units around it.
  static OrthoCamera Fit(WorldPoint min, WorldPoint max, const Rect& viewport, float margin = 0);
};

}  // namespace render
