#pragma once
// The engine's own components, registered ahead of every game type. Physics
// bodies and colliders live in the physics world, bound to entities there.

#include "platform/sim/fixed.h"
#include "platform/sim/fixed_vector.h"
#include "platform/sim/state_stream.h"

namespace sim {

class ComponentRegistry;

struct Transform2D {
  FixedVector2 Position;
  Fixed Rotation;  // radians, counter-clockwise
};

inline void Serialize(StateStream& s, Transform2D& t) {
  s.Serialize(t.Position);
  s.Serialize(t.Rotation);
}

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace sim
