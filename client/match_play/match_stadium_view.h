#pragma once
// The stadium of the running match as the player sees it, drawn under the UI:
// the pitch and its pieces from the simulation's frame through the stadium
// camera, a ring under each disc its turn view shows as one to pick, and the charge
// arrow with its circle and dots under the primed disc (the player's drag, or
// the bot's aim). Each disc has its charge arrow; the runner's views drive them.
// What never moves (the pitch, goals and walls) is drawn once through the kept
// camera and copied each frame; only the pieces and overlays are drawn over it.

#include <array>
#include <vector>

#include "client/match_play/ball_entity_view.h"
#include "client/match_play/charge_arrow.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/render/world_layer.h"
#include "platform/render/world_renderer.h"
#include "simulation/state/components.h"

class QuantumSimulation;

class MatchStadiumView : public engine::Component, public render::WorldLayer {
 public:
  static constexpr int kDotCount = 10;

  // The charge arrow of a side's disc (by disc index).
  ChargeArrow& ArrowOf(int side, int disc) { return arrows_[static_cast<size_t>(side)][static_cast<size_t>(disc)]; }
  // Every sprite of the current frame in drawing order, the overlays included.
  std::vector<render::WorldSprite> Sprites();

  void DrawWorld(render::Canvas& canvas, const render::UiRenderer& ui) override;
  bool CoversScreen() const override { return true; }
  // The camera is fitted again to the screen on the next drawn frame (the C key).
  void RefreshCamera() { refreshCamera_ = true; }
  // The ball as seen: it rolls as it moves.
  const BallEntityView& Ball() const { return ball_; }
  // Whether a disc's view shows it as one its side may pick now (its turn view's word).
  bool Selectable(int side, int disc) const { return selectable_[static_cast<size_t>(side)][static_cast<size_t>(disc)]; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateView(QuantumSimulation& game);
  void FollowBall(Frame& f);
  // What moves: the pieces, the rolling marks, the overlays and the effects.
  void AddMoving(Frame& f, std::vector<render::WorldSprite>& out);
  void AddOverlays(Frame& f, std::vector<render::WorldSprite>& out);
  void AddBallMarks(std::vector<render::WorldSprite>& out) const;

  // The discs' views with their turn views, one object each under this one.
  void MakeDiscViews();

  std::array<std::array<ChargeArrow, 5>, 2> arrows_{};
  std::array<std::array<bool, 5>, 2> selectable_{};
  int shownSide_ = -1, shownDisc_ = -1;
  bool refreshCamera_ = false;
  BallEntityView ball_;
  bool ballBound_ = false;
  std::vector<render::WorldSprite> backdrop_, moving_;  // kept to spare a fresh vector each frame
  engine::ListenerId keyListener_ = 0;
};
