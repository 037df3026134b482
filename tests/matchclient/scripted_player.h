#pragma once
// A small player for the match scene that uses the screen as a person would:
// on its side's turn it presses the disc nearest behind the ball, drags back
// from it (away from the ball, so the disc is shot at it) over a few frames and
// lets go. Its touches go through the window's input (screen pixels).

#include <cmath>

#include "client/match_play/match_camera.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_play/turn_places.h"
#include "platform/render/input_event.h"
#include "platform/render/ui_renderer.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

class ScriptedPlayer {
 public:
  ScriptedPlayer(render::ScriptedInput& input, const render::UiRenderer& ui) : input_(input), ui_(ui) {}

  // Acts for this frame, before it runs. True while a finger is down.
  bool Act(QuantumSimulation& game) {
    Frame* f = game.Verified();
    if (!f) return false;
    const Match& m = rules::GetMatch(*f);
    const int side = m.TurnData.Player.IsValid() ? m.TurnData.Player.Slot() : -1;
    if (stage_ == 0) {
      if (m.Phase != MatchPhase::DiscSelect || side < 0 || !game.IsHumanPlayer(side)) return false;
      if (m.TurnData.Number == lastTurn_ || rules::AnySmoothTransitionActive(*f)) return false;
      lastTurn_ = m.TurnData.Number;
      Aim(*f, side);
      Touch(render::TouchPhase::Began, from_);
      stage_ = 1;
      return true;
    }
    if (stage_ == 1) {
      if (m.Phase == MatchPhase::DiscSelect && ++waited_ < 20) return true;
      waited_ = 0;
      if (m.Phase != MatchPhase::DiscPrime) {  // the press did not select: give up this turn
        Touch(render::TouchPhase::Ended, from_);
        stage_ = 0;
        return false;
      }
      stage_ = 2;
    }
    if (stage_ < 2 + kMoves) {
      const float k = static_cast<float>(stage_ - 1) / kMoves;
      Touch(render::TouchPhase::Moved, {from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k});
      ++stage_;
      return true;
    }
    Touch(render::TouchPhase::Ended, to_);
    stage_ = 0;
    ++shots_;
    return false;
  }
  bool Dragging() const { return stage_ >= 3; }
  int Shots() const { return shots_; }

 private:
  static constexpr int kMoves = 4;

  void Aim(Frame& f, int side) {
    const match_play::TurnShot shot = match_play::AimAtTheBall(f, side);
    from_ = shot.from;
    to_ = shot.to;
    frame_ = &f;
  }

  void Touch(render::TouchPhase phase, render::WorldPoint world) {
    const engine::ui::Vec2 c = match_play::MatchCamera::ToCanvas(*frame_, world);
    const render::Rect s = ui_.ToCanvas({c.x, c.y, 0, 0});
    render::InputEvent e;
    e.kind = render::InputEvent::Kind::Touch;
    e.finger = 0;
    e.phase = phase;
    e.x = s.x;
    e.y = s.y;
    input_.Push(e);
  }

  render::ScriptedInput& input_;
  const render::UiRenderer& ui_;
  Frame* frame_ = nullptr;
  render::WorldPoint from_, to_;
  int stage_ = 0;
  int waited_ = 0;
  int lastTurn_ = -1;
  int shots_ = 0;
};
