#pragma once
// The stadium of the running match as the player sees it, drawn under the UI:
// the pitch and its pieces from the simulation's frame through the stadium
// camera, a ring under each disc the player on turn may pick, and the charge
// arrow with its circle and dots under the primed disc (the player's drag, or
// the bot's aim). Each disc has its charge arrow; the runner's views drive them.

#include <array>
#include <vector>

#include "client/match/play/charge_arrow.h"
#include "platform/engine/component.h"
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

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateView(QuantumSimulation& game);
  void AddOverlays(Frame& f, std::vector<render::WorldSprite>& out);

  std::array<std::array<ChargeArrow, 5>, 2> arrows_{};
  int shownSide_ = -1, shownDisc_ = -1;
};
