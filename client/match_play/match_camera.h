#pragma once
// The stadium camera of the match scene (an orthographic camera fitted to the
// screen's shape so the whole stadium stays visible) and the mapping between the
// UI's canvas space, where touches arrive, and the world of the simulation.
// The in-match page's HUD and buttons lie over the stadium: the camera fits the
// stadium into the part of the screen they leave free, so no wall and no disc
// a player must touch is hidden under them.

#include <cstdint>
#include <functional>
#include <vector>

#include "client/services/client_context.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/ui_types.h"
#include "platform/render/ortho_camera.h"
#include "simulation/state/components.h"

namespace match_play {

// World units kept round the stadium's outer walls.
inline constexpr float kCameraMargin = 0.25f;

// The part of `screen` (canvas space) where the stadium is fitted when `covers`
// lie over it: under the covers along the top, and either above those along the
// bottom or between them, whichever holds a box of `boxAspect` (width / height)
// the larger.
engine::ui::Rect FreeArea(const engine::ui::Rect& screen, const std::vector<engine::ui::Rect>& covers, float boxAspect);
// The camera over `viewport` that shows the world box [min, max] (with the margin)
// as large as it fits in `area`, centred there; turned, the box lies a quarter turn
// round (its width up the screen); flipped and mirrored, it is shown upside down and
// left to right (the two together: a half turn).
render::OrthoCamera FitInto(render::WorldPoint min, render::WorldPoint max, const engine::ui::Rect& viewport,
                            const engine::ui::Rect& area, bool turned = false, bool flipped = false,
                            bool mirrored = false);

class MatchCamera {
 public:
  // The canvas rects that lie over the stadium now (the in-match page's HUD and buttons).
  using CoversFn = std::function<std::vector<engine::ui::Rect>()>;

  // The camera over the frame's stadium for a viewport given in canvas space (the
  // renderer gives the screen's; without one, the reference canvas), kept clear of the covers.
  // On an upright screen the stadium is shown turned, when it shows larger so.
  // `area` (when given) receives the part of the viewport the stadium was fitted into.
  static render::OrthoCamera For(const Frame& frame, const engine::ui::Rect& viewport,
                                 const std::vector<engine::ui::Rect>& covers = {}, engine::ui::Rect* area = nullptr);
  // Fits the camera to the frame's stadium in the screen (given in canvas space) and keeps
  // it: done when the match is first drawn and again when the player asks (the C key).
  static void Refresh(const Frame& frame, const engine::ui::Rect& screen);
  static bool Fitted() { return fitted_; }
  // Counts the refreshes: what was drawn through an older camera is out of date.
  static uint64_t Version() { return version_; }
  static engine::ui::Rect Viewport() { return viewport_; }
  // The part of the viewport the kept camera fitted the stadium into: clear of the covers.
  static engine::ui::Rect Area() { return area_; }
  // The kept camera (fitted from the reference canvas when it has not been yet).
  static const render::OrthoCamera& Current(const Frame& frame);
  static void ResetViewport();
  // Fits again on the next drawn frame, in the same screen (what lies over the stadium changed).
  static void Refit() { fitted_ = false; }
  // Who says what lies over the stadium (the in-match page); none: the whole screen is free.
  static void SetCovers(CoversFn covers) { covers_ = std::move(covers); }
  // Shows the stadium upside down and/or left to right from the next drawn frame on
  // (both: a half turn, as the second player of an online match sees it).
  static void SetFlipAndMirror(bool flip, bool mirror);
  static bool HalfTurned() { return flip_ && mirror_; }

  // A canvas-space point as a world point of the frame's stadium, and back.
  static render::WorldPoint ToWorld(const Frame& frame, engine::ui::Vec2 canvasPoint);
  static engine::ui::Vec2 ToCanvas(const Frame& frame, render::WorldPoint world);

 private:
  static std::vector<engine::ui::Rect> Covers() { return covers_ ? covers_() : std::vector<engine::ui::Rect>{}; }

  struct State {
    engine::ui::Rect viewport_ = engine::ui::Canvas::DefaultScreenRect();
    engine::ui::Rect area_ = engine::ui::Canvas::DefaultScreenRect();
    render::OrthoCamera camera_;
    bool fitted_ = false;
    bool flip_ = false, mirror_ = false;
  };
  static inline engine::ui::Rect& viewport_ = ClientContext::Part<State>().viewport_;
  static inline engine::ui::Rect& area_ = ClientContext::Part<State>().area_;
  static inline render::OrthoCamera& camera_ = ClientContext::Part<State>().camera_;
  static inline bool& fitted_ = ClientContext::Part<State>().fitted_;
  static inline bool& flip_ = ClientContext::Part<State>().flip_;
  static inline bool& mirror_ = ClientContext::Part<State>().mirror_;
  static uint64_t version_;
  static CoversFn covers_;
};

}  // namespace match_play
