#pragma once
// The engine's entity-prototype system: when the simulation starts it makes
// the map's entities with their components, binds their bodies and colliders
// in the physics world and adds the map's static colliders. It comes before
// the initialisation system, so the stadium exists when the match is set up.

#include <vector>

#include "platform/sim/assets/map_asset.h"
#include "platform/sim/system.h"
#include "simulation/state/sim_types.h"

namespace rules {

class EntityPrototypeSystem : public sim::SystemSignalsOnly {
 public:
  void OnInit(Frame& f) override;
};

// Makes the map's entities in the frame; the result holds them by map index.
// Problems of the data are logged and skip only the part concerned.
std::vector<EntityRef> MaterializeMap(Frame& f, const sim::Map& map);

}  // namespace rules
