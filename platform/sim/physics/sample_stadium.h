#pragma once
// A stadium built in code: walls, two goals (posts, nets, triggers), ten
// discs and a ball. Tests and benchmarks use it; the match loads its own map.
// The pitch spans x -9..9 and y -5..5; side 0 defends the goal at x = -9.

#include <array>

#include "platform/sim/physics/world.h"

namespace sim::physics::sample {

inline constexpr int32_t kDiscLayer = 8;
inline constexpr int32_t kBallLayer = 9;
inline constexpr int32_t kBoarderLayer = 10;
inline constexpr int32_t kGoalLayer = 11;
inline constexpr int32_t kTriggerLayer = 12;
inline constexpr int32_t kTransitionLayer = 13;

inline constexpr Fixed kHalfLength = Fixed::FromInt(9);
inline constexpr Fixed kHalfWidth = Fixed::FromInt(5);
inline constexpr Fixed kDiscRadius = Fixed::FromFraction(9, 20);
inline constexpr Fixed kBallRadius = Fixed::FromFraction(3, 10);
inline constexpr Fixed kDiscMass = Fixed::FromFraction(5, 4);
inline constexpr Fixed kBallMass = Fixed::FromFraction(3, 5);
inline constexpr Fixed kDiscRestitution = Fixed::FromFraction(7, 10);
inline constexpr Fixed kBallRestitution = Fixed::FromFraction(9, 10);
inline constexpr Fixed kWallRestitution = Fixed::FromFraction(3, 5);
inline constexpr Fixed kDiscDrag = Fixed::FromFraction(6, 5);
inline constexpr Fixed kBallDrag = Fixed::FromFraction(9, 10);
inline constexpr Fixed kAngularDrag = Fixed::One;
// Entities handed to the world: discs 1..10, the ball 11, triggers 12 and 13.
inline constexpr uint32_t kBallEntity = 11;
inline constexpr uint32_t kTriggerEntities[2] = {12, 13};

struct Stadium {
  std::array<BodyId, 10> Discs;  // side 0 first, five each
  BodyId Ball;
  std::array<int32_t, 2> Triggers;  // static index of the goal trigger at x = -9 and at x = +9
};

// Names the layers and sets the matrix: pieces meet each other, the walls,
// the goals and the triggers; the transition layer meets nothing.
void ConfigureLayers(CollisionLayers& layers);

// Adds everything to an empty world (with ConfigureLayers) and returns the ids.
Stadium Build(World& world);

// Start positions of the ten discs and of the ball.
std::array<FixedVector2, 10> DiscSpots();
FixedVector2 BallSpot();

}  // namespace sim::physics::sample
