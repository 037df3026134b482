/*
 * Fits one shared camera to the pitch and converts points between canvas and world through it.
 * Refresh stores the camera together with the viewport it was fitted to, and both conversions use
 * that pair, so the two must change together. Until the first Refresh, and again after
 * ResetViewport, the camera is worked out from the default canvas on demand.
 */
#include "client/match/play/match_camera.h"

#include "client/match/view/stadium_view.h"
#include "platform/engine/ui/canvas.h"

namespace match_play {

engine::ui::Rect MatchCamera::viewport_ = engine::ui::Canvas::DefaultScreenRect();
render::OrthoCamera MatchCamera::camera_;
bool MatchCamera::fitted_ = false;
uint64_t MatchCamera::version_ = 0;

float OrthographicSize(float pitchHeight, float aspect) {
  const float size = (pitchHeight + kCameraMargin) / 2;
  if (aspect >= kReferenceAspect || aspect <= 0) return size;
  // On a narrower screen the size grows so that the visible width stays the same. A pitch 20 high
  // gives (20 + 2.5) / 2 = 11.25, and at 4:3 this becomes 4/3 * 11.25 = 15.
  return kReferenceAspect / aspect * size;
}

void MatchCamera::ResetViewport() {
  viewport_ = engine::ui::Canvas::DefaultScreenRect();
  fitted_ = false;
  ++version_;
}

void MatchCamera::Refresh(const Frame& frame, const engine::ui::Rect& screen) {
  viewport_ = screen;
  camera_ = For(frame, screen);
  fitted_ = true;
  ++version_;
}

const render::OrthoCamera& MatchCamera::Current(const Frame& frame) {
  // Until the screen has fitted it, the reference canvas does (no version change).
  if (!fitted_) camera_ = For(frame, viewport_);
  return camera_;
}

namespace {
render::Rect AsRender(const engine::ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }
}  // namespace

render::OrthoCamera MatchCamera::For(const Frame& frame, const engine::ui::Rect& viewport) {
  const match_view::PitchBounds pitch = match_view::PitchOf(frame);
  render::OrthoCamera camera;
  camera.center = {(pitch.min.x + pitch.max.x) / 2, (pitch.min.y + pitch.max.y) / 2};
  // A viewport without height falls back to the reference shape, which avoids dividing by zero.
  const float aspect = viewport.height > 0 ? viewport.width / viewport.height : kReferenceAspect;
  camera.orthographicSize = OrthographicSize(pitch.max.y - pitch.min.y, aspect);
  return camera;
}

render::WorldPoint MatchCamera::ToWorld(const Frame& frame, engine::ui::Vec2 p) {
  return Current(frame).ToWorld({p.x, p.y}, AsRender(viewport_));
}

engine::ui::Vec2 MatchCamera::ToCanvas(const Frame& frame, render::WorldPoint world) {
  const render::WorldPoint s = Current(frame).ToScreen(world, AsRender(viewport_));
  return {s.x, s.y};
}

}  // namespace match_play
