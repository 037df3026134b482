#pragma once
// What the rules ask of the pieces on the pitch: where they are, whether they
// rest, pushing and stopping them, the walls near them and gliding them to a spot.

#include <optional>

#include "simulation/state/components.h"

namespace rules {

bool IsBotTurn(Frame& f);

// The entity's position; (0, 0) for an entity without one.
FixedVector2 PositionOf(const Frame& f, EntityRef e);
// The bounding radius of the entity's collider; 0 without a body.
Fixed BoundingRadiusOf(const Frame& f, EntityRef e);
// An entity without a body counts as resting.
bool IsSleeping(const Frame& f, EntityRef e);
void ClearVelocity(Frame& f, EntityRef e);
void ApplyImpulse(Frame& f, EntityRef e, FixedVector2 impulse);

// Whether a static collider on the "Boarder" layer (every layer when the map
// names none) overlaps the entity's bounding circle grown by `extra`.
bool TouchesBoarder(Frame& f, EntityRef e, Fixed extra);
// The ball's curve-shot distance to the walls; empty when its settings are not the ball-wall kind.
std::optional<Fixed> BallWallActivationDistance(Frame& f);

void StartSmoothMove(Frame& f, EntityRef e, FixedVector2 to, Fixed duration);
bool AnySmoothTransitionActive(const Frame& f);

// The collision flag of a piece (disc, else ball); 0, with an error logged, for anything else.
int32_t EntityCollisionFlag(Frame& f, EntityRef e);

}  // namespace rules
