#pragma once
// Where an entity stands. A piece with a body is where its body is; writing a
// position moves the transform and the body together, so that the physics
// scene and the transform never disagree within a step.

#include <optional>

#include "simulation/state/sim_types.h"

namespace rules {

// The body's position, else the transform's; empty without either.
std::optional<FixedVector2> GetEntityPosition(const Frame& f, EntityRef e);
// False (and nothing written) for an entity without a transform.
bool SetEntityPosition(Frame& f, EntityRef e, FixedVector2 position);

}  // namespace rules
