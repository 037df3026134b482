/*
 * Builds a complete stadium in a world: first the layer names and matrix, then side walls, both
 * goals, ten discs and the ball. Build drives the other functions and gathers the ids they return
 * into a Stadium. The order of the Add calls decides the order in which queries and reports list
 * the colliders, so moving one can change expected results.
 */
#include "platform/sim/physics/sample_stadium.h"

#include <string>

namespace sim::physics::sample {
namespace {

constexpr Fixed F(int64_t num, int64_t den = 1) { return Fixed::FromFraction(num, den); }
constexpr FixedVector2 V(Fixed x, Fixed y) { return {x, y}; }

void AddSolid(World& w, const std::string& name, const char* tag, int32_t layer, Shape shape, Fixed restitution) {
  w.AddStatic(StaticDesc{shape, layer, false, 0, restitution, name, tag});
}

// Side 0 is mirrored to negative x through sx. The trigger spans x 9.6 to 10.2, so a ball of
// radius 0.3 first touches it with its centre at 9.3, when its rear edge has just left the line at
// 9.
void AddGoal(World& w, int side, Stadium& out) {
  const Fixed sx = side == 0 ? -Fixed::One : Fixed::One;
  const std::string end = side == 0 ? "Left" : "Right";
  const Fixed mouth = F(3, 2);
  // End walls beside the mouth, from y = 1.7 to the side walls.
  for (int up = 0; up < 2; ++up) {
    const Fixed sy = up != 0 ? Fixed::One : -Fixed::One;
    const std::string where = end + (up != 0 ? "Top" : "Bottom");
    // Spans x 9 to 10.5 and y 1.7 to 5, closing the end between the side net and the side wall.
    AddSolid(w, "EndWall" + where, "Wall", kBoarderLayer, Shape::Box(V(sx * F(39, 4), sy * F(67, 20)), V(F(3, 4), F(33, 20))),
             kWallRestitution);
    AddSolid(w, "Post" + where, "GoalPost", kGoalLayer, Shape::Circle(V(sx * kHalfLength, sy * mouth), F(1, 10)),
             kWallRestitution);
    // Spans x 9.1 to 10.3, starting where the post of radius 1/10 ends, and y 1.5 to 1.7.
    AddSolid(w, "SideNet" + where, "GoalNet", kGoalLayer, Shape::Box(V(sx * F(97, 10), sy * F(8, 5)), V(F(3, 5), F(1, 10))),
             F(1, 5));
  }
  AddSolid(w, "BackNet" + end, "GoalNet", kGoalLayer, Shape::Box(V(sx * F(103, 10), Fixed::Zero), V(F(1, 10), F(17, 10))),
           F(1, 5));
  // The trigger starts a ball radius behind the line: the ball is in once it touches it.
  out.Triggers[static_cast<size_t>(side)] = w.AddStatic(StaticDesc{
      Shape::Box(V(sx * F(99, 10), Fixed::Zero), V(F(3, 10), F(7, 5))), kTriggerLayer, true,
      kTriggerEntities[side], Fixed::Zero, "GoalTrigger" + end, ""});
}

BodyDesc Piece(uint32_t entity, FixedVector2 at, Fixed radius, Fixed mass, Fixed restitution, Fixed drag,
               int32_t layer) {
  BodyDesc d;
  d.Entity = entity;
  d.Position = at;
  d.Radius = radius;
  d.Mass = mass;
  d.Restitution = restitution;
  d.LinearDrag = drag;
  d.AngularDrag = kAngularDrag;
  d.Layer = layer;
  return d;
}

}  // namespace

void ConfigureLayers(CollisionLayers& layers) {
  layers.SetName(kDiscLayer, "Disc");
  layers.SetName(kBallLayer, "Ball");
  layers.SetName(kBoarderLayer, "Boarder");
  layers.SetName(kGoalLayer, "Goal");
  layers.SetName(kTriggerLayer, "Trigger");
  layers.SetName(kTransitionLayer, "SmoothTransition");
  // Layers start out colliding with everything, so the six are cut off first and the wanted pairs
  // opened afterwards; the reverse order would wipe them. Walls, goals and triggers thus meet
  // pieces but not one another.
  for (const int32_t layer : {kDiscLayer, kBallLayer, kBoarderLayer, kGoalLayer, kTriggerLayer, kTransitionLayer}) {
    layers.IgnoreAll(layer);
  }
  for (const int32_t piece : {kDiscLayer, kBallLayer}) {
    for (const int32_t other : {kDiscLayer, kBallLayer, kBoarderLayer, kGoalLayer, kTriggerLayer}) {
      layers.SetCollision(piece, other, true);
    }
  }
}

std::array<FixedVector2, 10> DiscSpots() {
  const std::array<FixedVector2, 5> half = {V(F(-15, 2), Fixed::Zero), V(F(-5), F(-5, 2)), V(F(-5), F(5, 2)),
                                            V(F(-5, 2), F(-6, 5)), V(F(-5, 2), F(6, 5))};
  std::array<FixedVector2, 10> spots;
  for (size_t i = 0; i < 5; ++i) {
    spots[i] = half[i];
    // Mirrors side 0 across x = 0, so disc i faces disc i + 5: (-5, -2.5) gives (5, -2.5).
    spots[i + 5] = V(-half[i].X, half[i].Y);
  }
  return spots;
}

FixedVector2 BallSpot() { return {}; }

Stadium Build(World& w) {
  ConfigureLayers(w.MutableLayers());
  Stadium out{};
  // Centre line of a wall one unit thick: 5 + 0.5 = 5.5 puts its inner face exactly on the pitch
  // edge at y = 5.
  const Fixed wallY = kHalfWidth + Fixed::Half;
  AddSolid(w, "SideWallTop", "Wall", kBoarderLayer, Shape::Box(V(Fixed::Zero, wallY), V(F(21, 2), Fixed::Half)),
           kWallRestitution);
  AddSolid(w, "SideWallBottom", "Wall", kBoarderLayer, Shape::Box(V(Fixed::Zero, -wallY), V(F(21, 2), Fixed::Half)),
           kWallRestitution);
  AddGoal(w, 0, out);
  AddGoal(w, 1, out);

  const std::array<FixedVector2, 10> spots = DiscSpots();
  for (size_t i = 0; i < spots.size(); ++i) {
    // Entities run from 1 to 10, so index i in Discs is entity i + 1 and the ball's 11 stays free.
    out.Discs[i] = w.AddBody(Piece(static_cast<uint32_t>(i + 1), spots[i], kDiscRadius, kDiscMass, kDiscRestitution,
                                   kDiscDrag, kDiscLayer));
  }
  out.Ball = w.AddBody(Piece(kBallEntity, BallSpot(), kBallRadius, kBallMass, kBallRestitution, kBallDrag, kBallLayer));
  return out;
}

}  // namespace sim::physics::sample
