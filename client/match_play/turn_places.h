#pragma once
// Where a person's finger goes on the player's turn: on the disc of the side in turn
// that lies nearest behind the ball, and the pull point behind that disc which shoots
// it at the ball's far side from the goal mouth. The script steps and the in-process
// players take their shots from here.

#include <optional>

#include "client/match_play/match_camera.h"
#include "platform/engine/ui/ui_types.h"
#include "platform/render/ortho_camera.h"

class QuantumSimulation;

namespace match_play {

struct TurnShot {
  int disc = 0;
  render::WorldPoint from, to;  // stadium places: the disc's middle and the pull's end
};

// The shot for `side` in this frame, a pull of `pull` stadium units long.
TurnShot AimAtTheBall(Frame& frame, int side, float pull = 2.6f);

// Canvas places (reference pixels) of the shot.
struct TurnPlaces {
  engine::ui::Vec2 shooter, aim;
};

// Nothing unless a player of this phone is to pick a disc now.
std::optional<TurnPlaces> PlacesForTheTurn(QuantumSimulation& game);

}  // namespace match_play
