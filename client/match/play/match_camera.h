#pragma once
// The stadium camera of the match scene (an orthographic camera fitted to the
// screen's shape so the whole pitch stays visible) and the mapping between the
// UI's canvas space, where touches arrive, and the world of the simulation.

#include <cstdint>

#include "platform/engine/ui/ui_types.h"
#include "platform/render/ortho_camera.h"
#include "simulation/state/components.h"

namespace match_play {

inline constexpr float kReferenceAspect = 16.0f / 9.0f;
inline constexpr float kCameraMargin = 2.5f;

// The orthographic size that keeps a pitch `pitchHeight` high (and as wide as a
// 16:9 view of it) in a screen of that aspect ratio.
float OrthographicSize(float pitchHeight, float aspect);

class MatchCamera {
 public:
  // The camera over the frame's pitch for a viewport given in canvas space (the
  // renderer gives the screen's; without one, the reference canvas).
  static render::OrthoCamera For(const Frame& frame, const engine::ui::Rect& viewport);
  // Fits the camera to the frame's pitch in the screen (given in canvas space) and keeps
  // it: done when the match is first drawn and again when the player asks (the C key).
  static void Refresh(const Frame& frame, const engine::ui::Rect& screen);
  static bool Fitted() { return fitted_; }
  // Counts the refreshes: what was drawn through an older camera is out of date.
  static uint64_t Version() { return version_; }
  static engine::ui::Rect Viewport() { return viewport_; }
  // The kept camera (fitted from the reference canvas when it has not been yet).
  static const render::OrthoCamera& Current(const Frame& frame);
  static void ResetViewport();

  // A canvas-space point as a world point of the frame's stadium, and back.
  static render::WorldPoint ToWorld(const Frame& frame, engine::ui::Vec2 canvasPoint);
  static engine::ui::Vec2 ToCanvas(const Frame& frame, render::WorldPoint world);

 private:
  static engine::ui::Rect viewport_;
  static render::OrthoCamera camera_;
  static bool fitted_;
  static uint64_t version_;
};

}  // namespace match_play
