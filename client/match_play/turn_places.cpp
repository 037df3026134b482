/*
 * Works out a shot for the side in turn from the verified simulation frame. AimAtTheBall picks a
 * disc and computes the pull in stadium units; PlacesForTheTurn checks that a human may choose
 * now, then converts both ends to canvas places.
 */
#include "client/match_play/turn_places.h"

#include <algorithm>
#include <cmath>

#include "client/match_play/quantum_simulation.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace match_play {

namespace {

// Fixed-point with 16 fraction bits: a raw 98304 is 1.5.
float F(Fixed v) { return static_cast<float>(v.Raw) / 65536.0f; }

}  // namespace

TurnShot AimAtTheBall(Frame& f, int side, float pull) {
  const FixedVector2 ball = rules::GetBallPosition(f);
  const float bx = F(ball.X), by = F(ball.Y);
  const float forward = side == 0 ? 1.0f : -1.0f;  // side 0 attacks the goal at +x
  TurnShot shot;
  float best = 1e9f;
  for (int d = 0; d < Constants::PlayerDiscCount; ++d) {
    const FixedVector2 p = rules::PositionOf(f, rules::GetDiscEntity(f, side, d));
    // A disc level with the ball or ahead of it costs 50 more, so one 2 units ahead counts 52 and
    // loses to one 10 units behind. It can still win when none is behind.
    const float dist = std::hypot(F(p.X) - bx, F(p.Y) - by) + ((bx - F(p.X)) * forward > 0 ? 0 : 50);
    if (dist < best) best = dist, shot.disc = d;
  }
  const EntityRef disc = rules::GetDiscEntity(f, side, shot.disc);
  const FixedVector2 p = rules::PositionOf(f, disc);
  // Strike the ball on its far side from the goal mouth, so it heads for the goal.
  const float gx = 9 * forward - bx, gy = -by, glen = std::max(std::hypot(gx, gy), 1e-3f);
  // The two radii together give the distance between centres at contact. The floors of 1e-3 on the
  // lengths prevent a division by zero.
  const float reach = F(rules::GetBallRadius(f)) + F(rules::BoundingRadiusOf(f, disc));
  const float ax = bx - gx / glen * reach, ay = by - gy / glen * reach;
  const float dx = ax - F(p.X), dy = ay - F(p.Y), len = std::max(std::hypot(dx, dy), 1e-3f);
  shot.from = {F(p.X), F(p.Y)};
  // The pull runs opposite to the shot: a disc at (-3, 0) aimed at (-0.7, 0) with a pull of 2.6
  // ends at (-5.6, 0).
  shot.to = {F(p.X) - dx / len * pull, F(p.Y) - dy / len * pull};
  return shot;
}

std::optional<TurnPlaces> PlacesForTheTurn(QuantumSimulation& game) {
  Frame* f = game.Verified();
  if (!f) return std::nullopt;
  const Match& m = rules::GetMatch(*f);
  if (m.Phase != MatchPhase::DiscSelect || !m.TurnData.Player.IsValid()) return std::nullopt;
  const int side = m.TurnData.Player.Slot();
  if (!game.IsHumanPlayer(side) || rules::AnySmoothTransitionActive(*f)) return std::nullopt;
  const TurnShot shot = AimAtTheBall(*f, side);
  return TurnPlaces{MatchCamera::ToCanvas(*f, shot.from), MatchCamera::ToCanvas(*f, shot.to)};
}

}  // namespace match_play
