#pragma once
// The game's component prototypes: the values a map sets for each component.
// Every field a prototype does not list starts as zero in the component.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/sim/assets/map_asset.h"
#include "platform/sim/fixed_vector.h"

#include "simulation/state/sim_types.h"

namespace sim {
class AssetLoader;
}

namespace proto {

using sim::MapEntityId;

// Turns map entity ids into the entities made for them.
class MapEntities {
 public:
  explicit MapEntities(std::vector<EntityRef> created) : created_(std::move(created)) {}
  // None for 0; for an id naming no entity of the map, none and a log line.
  EntityRef Resolve(MapEntityId id) const;

 private:
  std::vector<EntityRef> created_;
};

// A prototype of one of the game's components.
class GamePrototype : public sim::ComponentPrototype {
 public:
  // Writes the values into a zeroed component and sets it on the entity,
  // replacing one already there. True when the component was newly added.
  virtual bool AddToEntity(Frame& f, EntityRef entity, const MapEntities& context) const = 0;
};

#define DF_PROTOTYPE_NAME(name)                                       \
  static constexpr std::string_view kName = name;                       \
  std::string_view ComponentName() const override { return kName; }     \
  bool AddToEntity(Frame& f, EntityRef entity, const MapEntities& context) const override;

struct Ball : GamePrototype {
  DF_PROTOTYPE_NAME("Ball")
};

struct Disc : GamePrototype {
  DF_PROTOTYPE_NAME("Disc")
};

struct Grounded : GamePrototype {
  DF_PROTOTYPE_NAME("Grounded")
};

struct BotHelper : GamePrototype {
  DF_PROTOTYPE_NAME("BotHelper")
  int32_t SelectedDisc = 0;
  bool IsBotTurn = false;
};

struct BotInput : GamePrototype {
  DF_PROTOTYPE_NAME("BotInput")
  uint16_t Power = 0;
  FixedVector2 LaunchDirection;
};

// The effectors need their settings: a reference that resolves to nothing, or
// to another kind of asset, fails the load.
struct CurveShotEffector : GamePrototype {
  DF_PROTOTYPE_NAME("CurveShotEffector")
  std::string Link(const sim::AssetDatabase& database) const override;
  int64_t Config = 0;
};

struct CustomDragEffector : GamePrototype {
  DF_PROTOTYPE_NAME("CustomDragEffector")
  std::string Link(const sim::AssetDatabase& database) const override;
  int64_t Config = 0;
};

struct FormationZone : GamePrototype {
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

struct Goal : GamePrototype {
  DF_PROTOTYPE_NAME("Goal")
  FixedVector2 Extents;
  std::vector<GoalRelocationZone> RelocationZones = std::vector<GoalRelocationZone>(5);
};

struct GoalTrigger : GamePrototype {
  DF_PROTOTYPE_NAME("GoalTrigger")
  int32_t PlayerOwner = 0;  // raw player handle: slot + 1
};

struct StadiumPlayer {
  MapEntityId FormationZoneEntity = 0;
  MapEntityId GoalEntity = 0;
  MapEntityId GoalTriggerEntity = 0;
  std::vector<MapEntityId> DiscEntities = std::vector<MapEntityId>(5);
};

struct Stadium : GamePrototype {
  DF_PROTOTYPE_NAME("Stadium")
  MapEntityId BallEntity = 0;
  std::vector<StadiumPlayer> Players = std::vector<StadiumPlayer>(2);
};

#undef DF_PROTOTYPE_NAME

// Teaches the loader the game's component prototypes.
void RegisterComponentPrototypes(sim::AssetLoader& loader);

}  // namespace proto
