#pragma once
// The game's component prototypes: the values a map sets for each component.
// Every field a prototype does not list starts as zero in the component.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sim/assets/map_asset.h"
#include "platform/sim/fixed_vector.h"

namespace sim {
class AssetLoader;
}

namespace proto {

using sim::ComponentPrototype;
using sim::Fixed;
using sim::FixedVector2;
using sim::MapEntityId;

#define DF_PROTOTYPE_NAME(name)                 \
  static constexpr std::string_view kName = name; \
  std::string_view ComponentName() const override { return kName; }

struct Ball : ComponentPrototype {
  DF_PROTOTYPE_NAME("Ball")
};

struct Disc : ComponentPrototype {
  DF_PROTOTYPE_NAME("Disc")
};

struct Grounded : ComponentPrototype {
  DF_PROTOTYPE_NAME("Grounded")
};

struct BotHelper : ComponentPrototype {
  DF_PROTOTYPE_NAME("BotHelper")
  int32_t SelectedDisc = 0;
  bool IsBotTurn = false;
};

struct BotInput : ComponentPrototype {
  DF_PROTOTYPE_NAME("BotInput")
  uint16_t Power = 0;
  FixedVector2 LaunchDirection;
};

struct CurveShotEffector : ComponentPrototype {
  DF_PROTOTYPE_NAME("CurveShotEffector")
  int64_t Config = 0;
};

struct CustomDragEffector : ComponentPrototype {
  DF_PROTOTYPE_NAME("CustomDragEffector")
  int64_t Config = 0;
};

struct FormationZone : ComponentPrototype {
  DF_PROTOTYPE_NAME("FormationZone")
  FixedVector2 Min;
  FixedVector2 Max;
};

struct GoalRelocationZone {
  FixedVector2 YRange;
  int32_t Depth = 0;
  Fixed Direction;
  std::vector<FixedVector2> RowOrigins;
};

struct Goal : ComponentPrototype {
  DF_PROTOTYPE_NAME("Goal")
  FixedVector2 Extents;
  std::vector<GoalRelocationZone> RelocationZones = std::vector<GoalRelocationZone>(5);
};

struct GoalTrigger : ComponentPrototype {
  DF_PROTOTYPE_NAME("GoalTrigger")
  int32_t PlayerOwner = 0;  // raw player handle: slot + 1
};

struct StadiumPlayer {
  MapEntityId FormationZoneEntity = 0;
  MapEntityId GoalEntity = 0;
  MapEntityId GoalTriggerEntity = 0;
  std::vector<MapEntityId> DiscEntities = std::vector<MapEntityId>(5);
};

struct Stadium : ComponentPrototype {
  DF_PROTOTYPE_NAME("Stadium")
  MapEntityId BallEntity = 0;
  std::vector<StadiumPlayer> Players = std::vector<StadiumPlayer>(2);
};

#undef DF_PROTOTYPE_NAME

// Teaches the loader the game's component prototypes.
void RegisterComponentPrototypes(sim::AssetLoader& loader);

}  // namespace proto
