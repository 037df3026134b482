#include "client/match_play/match_camera.h"

#include <algorithm>

#include "client/match_view/stadium_view.h"
#include "platform/engine/ui/canvas.h"

namespace match_play {

uint64_t MatchCamera::version_ = 0;
MatchCamera::CoversFn MatchCamera::covers_;

namespace {

render::Rect AsRender(const engine::ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// How large a box of that aspect fits in the rect (its height there).
float FittedHeight(const engine::ui::Rect& r, float boxAspect) {
  if (r.Empty() || boxAspect <= 0) return 0;
  return std::min(r.height, r.width / boxAspect);
}

}  // namespace

engine::ui::Rect FreeArea(const engine::ui::Rect& screen, const std::vector<engine::ui::Rect>& covers, float boxAspect) {
  float top = screen.y, bottom = screen.Bottom();       // the band between the top and bottom covers
  float left = screen.x, right = screen.Right();         // the gap between the bottom covers
  const engine::ui::Vec2 middle = screen.Center();
  for (const engine::ui::Rect& cover : covers) {
    const engine::ui::Rect c = cover.Intersect(screen);
    if (c.Empty()) continue;
    if (c.Center().y < middle.y) {
      top = std::max(top, c.Bottom());
      continue;
    }
    bottom = std::min(bottom, c.y);
    if (c.Center().x < middle.x) left = std::max(left, c.Right());
    else right = std::min(right, c.x);
  }
  const engine::ui::Rect above{screen.x, top, screen.width, std::max(0.0f, bottom - top)};
  const engine::ui::Rect between{left, top, std::max(0.0f, right - left), std::max(0.0f, screen.Bottom() - top)};
  return FittedHeight(between, boxAspect) > FittedHeight(above, boxAspect) ? between : above;
}

render::OrthoCamera FitInto(render::WorldPoint min, render::WorldPoint max, const engine::ui::Rect& viewport,
                            const engine::ui::Rect& area, bool turned, bool flipped, bool mirrored) {
  const float w = max.x - min.x + 2 * kCameraMargin, h = max.y - min.y + 2 * kCameraMargin;
  const engine::ui::Rect room = area.Empty() ? viewport : area;
  const float across = turned ? h : w, down = turned ? w : h;  // the box's size along the screen
  const float pixelsPerUnit = std::min(room.width / across, room.height / down);
  render::OrthoCamera camera;
  camera.center = {(min.x + max.x) / 2, (min.y + max.y) / 2};
  camera.turned = turned;
  camera.flipped = flipped;
  camera.mirrored = mirrored;
  if (pixelsPerUnit <= 0 || viewport.height <= 0) return camera;
  camera.orthographicSize = viewport.height / (2 * pixelsPerUnit);
  // The box's centre sits at the area's centre: the viewport's centre is that far off it,
  // a move on the screen that the camera makes in the world.
  const engine::ui::Vec2 off{viewport.Center().x - room.Center().x, viewport.Center().y - room.Center().y};
  // canvas y runs down; through a mirror the world moves the other way on the screen
  const float right = (mirrored ? -off.x : off.x) / pixelsPerUnit, up = (flipped ? off.y : -off.y) / pixelsPerUnit;
  camera.center.x += turned ? up : right;
  camera.center.y += turned ? -right : up;
  return camera;
}

void MatchCamera::SetFlipAndMirror(bool flip, bool mirror) {
  if (flip_ == flip && mirror_ == mirror) return;
  flip_ = flip;
  mirror_ = mirror;
  Refit();
}

void MatchCamera::ResetViewport() {
  viewport_ = engine::ui::Canvas::DefaultScreenRect();
  fitted_ = false;
  ++version_;
}

void MatchCamera::Refresh(const Frame& frame, const engine::ui::Rect& screen) {
  viewport_ = screen;
  camera_ = For(frame, screen, Covers(), &area_);
  fitted_ = true;
  ++version_;
}

const render::OrthoCamera& MatchCamera::Current(const Frame& frame) {
  // Until the screen has fitted it, the reference canvas does (no version change).
  if (!fitted_) camera_ = For(frame, viewport_, Covers(), &area_);
  return camera_;
}

render::OrthoCamera MatchCamera::For(const Frame& frame, const engine::ui::Rect& viewport,
                                     const std::vector<engine::ui::Rect>& covers, engine::ui::Rect* area) {
  const match_view::PitchBounds stadium = match_view::StadiumExtentOf(frame);
  const float w = stadium.max.x - stadium.min.x + 2 * kCameraMargin, h = stadium.max.y - stadium.min.y + 2 * kCameraMargin;
  const engine::ui::Rect flatArea = FreeArea(viewport, covers, w / h);
  const render::OrthoCamera flat = FitInto(stadium.min, stadium.max, viewport, flatArea, false, flip_, mirror_);
  const auto chosen = [&](const render::OrthoCamera& camera, const engine::ui::Rect& room) {
    if (area) *area = room.Empty() ? viewport : room;
    return camera;
  };
  if (viewport.height <= viewport.width || h <= 0) return chosen(flat, flatArea);
  const engine::ui::Rect turnedArea = FreeArea(viewport, covers, h / w);
  const render::OrthoCamera turned = FitInto(stadium.min, stadium.max, viewport, turnedArea, true, flip_, mirror_);
  // A smaller orthographic size over the same viewport: more pixels for each world unit.
  return turned.orthographicSize < flat.orthographicSize ? chosen(turned, turnedArea) : chosen(flat, flatArea);
}

render::WorldPoint MatchCamera::ToWorld(const Frame& frame, engine::ui::Vec2 p) {
  return Current(frame).ToWorld({p.x, p.y}, AsRender(viewport_));
}

engine::ui::Vec2 MatchCamera::ToCanvas(const Frame& frame, render::WorldPoint world) {
  const render::WorldPoint s = Current(frame).ToScreen(world, AsRender(viewport_));
  return {s.x, s.y};
}

}  // namespace match_play
