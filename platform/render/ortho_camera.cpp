/*
 * Converts points between world and viewport with one scale for both axes; ToWorld undoes
 * ToScreen's steps in reverse order, so the two must change together.
 */
#include "platform/render/ortho_camera.h"

#include <algorithm>

namespace render {

float OrthoCamera::PixelsPerUnit(const Rect& viewport) const {
  // At scale 0 ToScreen puts every point at the viewport's centre.
  return orthographicSize > 0 ? viewport.h / (2 * orthographicSize) : 0;
}

WorldPoint OrthoCamera::ToScreen(WorldPoint world, const Rect& viewport) const {
  const float ppu = PixelsPerUnit(viewport);
  const float dx = world.x - center.x, dy = world.y - center.y;
  // Right and up on the screen, in world units.
  float right = turned ? -dy : dx, up = turned ? dx : dy;
  if (mirrored) right = -right;
  if (flipped) up = -up;
  return {viewport.x + viewport.w / 2 + right * ppu, viewport.y + viewport.h / 2 - up * ppu};
}

WorldPoint OrthoCamera::ToWorld(WorldPoint screen, const Rect& viewport) const {
  const float ppu = PixelsPerUnit(viewport);
  // Avoids dividing by a zero scale.
  if (ppu <= 0) return center;
  float right = (screen.x - viewport.x - viewport.w / 2) / ppu, up = -(screen.y - viewport.y - viewport.h / 2) / ppu;
  if (mirrored) right = -right;
  if (flipped) up = -up;
  // Solves ToScreen's right = -dy, up = dx for the world offsets.
  return turned ? WorldPoint{center.x + up, center.y - right} : WorldPoint{center.x + right, center.y + up};
}

OrthoCamera OrthoCamera::Fit(WorldPoint min, WorldPoint max, const Rect& viewport, float margin) {
  OrthoCamera camera;
  camera.center = {(min.x + max.x) / 2, (min.y + max.y) / 2};
  const float halfW = (max.x - min.x) / 2 + margin;
  const float halfH = (max.y - min.y) / 2 + margin;
  const float aspect = viewport.h > 0 ? viewport.w / viewport.h : 1;
  // The tighter axis decides: half extents 10 by 5 give 10 in a square viewport, 5 at aspect 2.
  camera.orthographicSize = std::max(halfH, aspect > 0 ? halfW / aspect : halfW);
  return camera;
}

}  // namespace render
