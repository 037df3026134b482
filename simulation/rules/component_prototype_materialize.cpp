// How each of the game's component prototypes writes its values into a real
// component; every field the prototype does not set stays zero.

#include <algorithm>

#include "platform/log/log.h"
#include "simulation/rules/component_prototypes.h"
#include "simulation/state/components.h"

namespace proto {

namespace {

// Adds the filled component, or returns false and adds nothing when the entity does not exist. The
// result is passed on by the AddToEntity methods, so their caller learns whether the component was
// added.
template <class T>
bool Set(Frame& f, EntityRef entity, const T& value) {
  if (!f.Exists(entity)) return false;
  return f.Add<T>(entity, value);
}

// A fixed array filled from a prototype list of another length: warn, use what fits.
size_t CheckedLength(size_t given, size_t size, std::string_view what) {
  // Too few and too many entries both warn. With 3 given for 5 places, the caller fills 3 and the
  // other two stay zero; with 7 given, the last two are dropped.
  if (given != size) {
    dflog::Warning(std::string(what) + " prototype has " + std::to_string(given) + " entries where " +
                   std::to_string(size) + " are expected; using the first " + std::to_string(std::min(given, size)));
  }
  return std::min(given, size);
}

}  // namespace

// Map ids count from 1 and 0 means no entity: with 10 entities, id 1 is created_[0] and id 10 the
// last valid one. A negative or larger id is logged and also gives none, so callers cannot tell it
// from an unset id.
EntityRef MapEntities::Resolve(MapEntityId id) const {
  if (id == 0) return EntityRef::None();
  if (id < 0 || static_cast<size_t>(id) > created_.size()) {
    dflog::Error("Map entity id " + std::to_string(id) + " names no entity of the map (" +
                 std::to_string(created_.size()) + " entities)");
    return EntityRef::None();
  }
  return created_[static_cast<size_t>(id - 1)];
}

// Inside proto a bare name is the prototype; the leading :: picks the component of the same name.
bool Ball::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const { return Set(f, e, ::Ball{}); }
bool Disc::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const { return Set(f, e, ::Disc{}); }
bool Grounded::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const { return Set(f, e, ::Grounded{}); }

bool BotHelper::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  ::BotHelper c{};
  c.SelectedDisc = SelectedDisc;
  c.IsBotTurn = IsBotTurn;
  return Set(f, e, c);
}

bool BotInput::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  ::BotInput c{};
  c.Power = Power;
  c.LaunchDirection = LaunchDirection;
  return Set(f, e, c);
}

bool CurveShotEffector::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  ::CurveShotEffector c{};
  c.Config.Id = Config;
  return Set(f, e, c);
}

bool CustomDragEffector::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  ::CustomDragEffector c{};
  c.Config.Id = Config;
  return Set(f, e, c);
}

bool FormationZone::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  ::FormationZone c{};
  c.Min = Min;
  c.Max = Max;
  return Set(f, e, c);
}

bool Goal::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  // Checked before the lists are read, so an entity that does not exist causes no length warnings.
  if (!f.Exists(e)) return false;
  ::Goal c{};
  c.Extents = Extents;
  const size_t zones = CheckedLength(RelocationZones.size(), c.RelocationZones.size(), "Goal.RelocationZones");
  for (size_t i = 0; i < zones; ++i) {
    const GoalRelocationZone& from = RelocationZones[i];
    ::GoalRelocationZone& to = c.RelocationZones[i];
    to.Depth = from.Depth;
    to.Direction = from.Direction;
    to.YRange = from.YRange;
    for (const FixedVector2& origin : from.RowOrigins) {
      // Add refuses an origin once the list is full. One warning covers the zone's surplus, and
      // the break ends only this zone's origins, so the next zone is still filled.
      if (to.RowOrigins.Add(origin)) continue;
      dflog::Warning("Goal.RelocationZones.RowOrigins prototype has " + std::to_string(from.RowOrigins.size()) +
                     " entries where at most " + std::to_string(to.RowOrigins.Capacity()) + " fit; using the first " +
                     std::to_string(to.RowOrigins.Capacity()));
      break;
    }
  }
  return f.Add<::Goal>(e, c);
}

bool GoalTrigger::AddToEntity(Frame& f, EntityRef e, const MapEntities&) const {
  ::GoalTrigger c{};
  c.PlayerOwner = PlayerRef{PlayerOwner};
  return Set(f, e, c);
}

bool Stadium::AddToEntity(Frame& f, EntityRef e, const MapEntities& context) const {
  ::Stadium c{};
  // The prototype links entities by map id, so the entities it names must already be in the
  // context's created list. An id outside that list leaves its link none, and the rest of the
  // stadium is still filled.
  c.BallEntity = context.Resolve(BallEntity);
  const size_t players = CheckedLength(Players.size(), c.Players.size(), "Stadium.Players");
  for (size_t p = 0; p < players; ++p) {
    const StadiumPlayer& from = Players[p];
    ::StadiumPlayer& to = c.Players[p];
    const size_t discs = CheckedLength(from.DiscEntities.size(), to.DiscEntities.size(), "StadiumPlayer.DiscEntities");
    for (size_t d = 0; d < discs; ++d) to.DiscEntities[d] = context.Resolve(from.DiscEntities[d]);
    to.FormationZoneEntity = context.Resolve(from.FormationZoneEntity);
    to.GoalEntity = context.Resolve(from.GoalEntity);
    to.GoalTriggerEntity = context.Resolve(from.GoalTriggerEntity);
  }
  return Set(f, e, c);
}

}  // namespace proto
