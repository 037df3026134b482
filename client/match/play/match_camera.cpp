#include "client/match/play/match_camera.h"

#include "client/match/view/stadium_view.h"
#include "platform/engine/ui/canvas.h"

namespace match_play {

engine::ui::Rect MatchCamera::viewport_ = engine::ui::Canvas::DefaultScreenRect();

float OrthographicSize(float pitchHeight, float aspect) {
  const float size = (pitchHeight + kCameraMargin) / 2;
  if (aspect >= kReferenceAspect || aspect <= 0) return size;
  return kReferenceAspect / aspect * size;
}

void MatchCamera::ResetViewport() { viewport_ = engine::ui::Canvas::DefaultScreenRect(); }

namespace {
render::Rect AsRender(const engine::ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }
}  // namespace

render::OrthoCamera MatchCamera::For(const Frame& frame, const engine::ui::Rect& viewport) {
  const match_view::PitchBounds pitch = match_view::PitchOf(frame);
  render::OrthoCamera camera;
  camera.center = {(pitch.min.x + pitch.max.x) / 2, (pitch.min.y + pitch.max.y) / 2};
  const float aspect = viewport.height > 0 ? viewport.width / viewport.height : kReferenceAspect;
  camera.orthographicSize = OrthographicSize(pitch.max.y - pitch.min.y, aspect);
  return camera;
}

render::WorldPoint MatchCamera::ToWorld(const Frame& frame, engine::ui::Vec2 p) {
  return For(frame, viewport_).ToWorld({p.x, p.y}, AsRender(viewport_));
}

engine::ui::Vec2 MatchCamera::ToCanvas(const Frame& frame, render::WorldPoint world) {
  const render::WorldPoint s = For(frame, viewport_).ToScreen(world, AsRender(viewport_));
  return {s.x, s.y};
}

}  // namespace match_play
