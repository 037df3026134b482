#pragma once
// The match's presentation put together under a match scene: the stadium effects
// (trail, impacts, dust, goal highlights), the sounds, and the widgets of the goal
// animation, the referee, the foul banner, the weather, the kick-off countdown and
// the rules. It needs the scene's MatchFeed and UI manager; the views for the
// ball and the discs are made when the first frame with a stadium is shown.

#include <functional>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "platform/engine/runtime.h"
#include "platform/render/canvas.h"
#include "platform/render/ortho_camera.h"
#include "platform/render/world_renderer.h"

struct PresentationTuning {
  float ballMaxForce = 6;        // a wall hit above this shows the impact burst
  float minSpeedToShowTrail = 3;
  float discMaxForce = 4;        // dust: strong above, light above half
  float audioMaxForce = 6;
  float timeToStartBooing = 4;   // seconds of the turn timer left
  bool debugViews = false;       // the testers' phase and score line in a corner
};

class MatchPresentation : public engine::Component {
 public:
  PresentationTuning tuning;
  // Where the world effects live, and the canvas the widgets sit on.
  engine::Ref<engine::GameObject> effectsRoot, canvas;
  // The room's weather index at the start of the game; below 0: none.
  int weather = -1;

  // The effects over the stadium, in world units, for the world layer.
  std::vector<render::WorldSprite> EffectSprites() const;
  // Draws the effects over a stadium already drawn with `camera` in `viewport`.
  void DrawEffects(render::Canvas& target, const render::OrthoCamera& camera, const render::Rect& viewport) const;

 protected:
  void Start() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  void MakeEntityViews(const Frame& frame);
  FeedSubscriptions subs_;
  bool entityViews_ = false;
};

// Makes the goal animation widget under the canvas it is given; without one the
// presentation shows its own figure widget.
using GoalWidgetBuilder = std::function<void(engine::Runtime&, engine::GameObject* canvas)>;

// Builds it under `parent` (the scene root): the UI canvas `uiCanvas` must carry the UI manager.
// The weather goes under `weatherLayer` when given (a place under the page's HUD, over the
// stadium), else on the canvas with the widgets.
MatchPresentation* BuildMatchPresentation(engine::Runtime& runtime, engine::GameObject* parent,
                                          engine::GameObject* uiCanvas, const PresentationTuning& tuning = {},
                                          const GoalWidgetBuilder& goalWidget = {},
                                          engine::GameObject* weatherLayer = nullptr);
