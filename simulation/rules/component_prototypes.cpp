/*
 * Registers with the asset loader a reader for each component prototype a map can use, and checks
 * the asset references that two of them hold. Each reader makes a prototype with its header
 * defaults, then overwrites fields from the map data. Entity names become map entity ids through
 * MapEntityNames while reading, whereas config ids are only stored and are checked in Link against
 * the asset database. Nested zones and players have their own readers, which reject keys they do
 * not know.
 */
#include "simulation/rules/component_prototypes.h"

#include <limits>
#include <memory>

#include "platform/sim/assets/asset_loader.h"
#include "simulation/rules/curve_shot_config.h"
#include "simulation/rules/custom_drag_config.h"
#include "simulation/state/constants.h"

namespace proto {

namespace {

using sim::FieldReader;
using sim::MapEntityNames;

template <class T>
void RegisterTag(sim::AssetLoader& loader) {
  loader.RegisterComponent(std::string(T::kName),
                           [](const FieldReader&, const MapEntityNames&) { return std::make_unique<T>(); });
}

template <class T, class Read>
void Register(sim::AssetLoader& loader, Read read) {
  // The reader is captured by value because the stored callback is used after Register has
  // returned.
  loader.RegisterComponent(std::string(T::kName), [read](const FieldReader& f, const MapEntityNames& names) {
    auto out = std::make_unique<T>();
    read(f, names, *out);
    return out;
  });
}

GoalRelocationZone ReadZone(const FieldReader& f) {
  GoalRelocationZone zone;
  zone.YRange = f.Vector2("YRange");
  zone.Depth = f.Int32("Depth");
  zone.Direction = f.FixedRaw("Direction");
  zone.RowOrigins = f.Has("RowOrigins") ? f.Vector2List("RowOrigins") : std::vector<FixedVector2>{};
  // The list may be shorter than GoalRelocationRowCount, or empty when the key is absent, but
  // never longer.
  if (zone.RowOrigins.size() > ::Constants::GoalRelocationRowCount) {
    f.Fail("RowOrigins", "holds " + std::to_string(zone.RowOrigins.size()) + " rows, at most " +
                             std::to_string(::Constants::GoalRelocationRowCount) + " fit");
  }
  f.RejectUnknownKeys();
  return zone;
}

StadiumPlayer ReadStadiumPlayer(const FieldReader& f, const MapEntityNames& names) {
  StadiumPlayer player;
  player.FormationZoneEntity = names.Resolve(f, "FormationZoneEntity");
  player.GoalEntity = names.Resolve(f, "GoalEntity");
  player.GoalTriggerEntity = names.Resolve(f, "GoalTriggerEntity");
  if (f.Has("DiscEntities")) {
    const auto& list = f.Value("DiscEntities");
    if (!list.is_array()) f.Fail("DiscEntities", "expected a list of entities");
    // A new StadiumPlayer already holds five zero ids. Clearing them makes the map's list replace
    // the defaults: three names give three entries, not eight. Without the key the five zeros
    // stay.
    player.DiscEntities.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      // The index goes into the error path, so a bad third name is reported at DiscEntities[2].
      player.DiscEntities.push_back(names.Resolve(list[i], f.Where() + ".DiscEntities[" + std::to_string(i) + "]"));
    }
  }
  f.RejectUnknownKeys();
  return player;
}

}  // namespace

namespace {

// Yields an empty string when the id is found as a Settings asset, otherwise the message that
// describes the failed link.
template <class Settings>
std::string RequireSettings(const sim::AssetDatabase& database, int64_t guid, std::string_view kind) {
  if (database.Find<Settings>(guid) != nullptr) return {};
  return "Config " + std::to_string(guid) + " is no " + std::string(kind);
}

}  // namespace

std::string CurveShotEffector::Link(const sim::AssetDatabase& database) const {
  // CurveShotConfig is the abstract base and has no kTypeName of its own, so the kind is spelled
  // out here.
  return RequireSettings<CurveShotConfig>(database, Config, "curve-shot settings asset");
}

std::string CustomDragEffector::Link(const sim::AssetDatabase& database) const {
  return RequireSettings<CustomDragConfig>(database, Config, CustomDragConfig::kTypeName);
}

void RegisterComponentPrototypes(sim::AssetLoader& loader) {
  RegisterTag<Ball>(loader);
  RegisterTag<Disc>(loader);
  RegisterTag<Grounded>(loader);
  Register<BotHelper>(loader, [](const FieldReader& f, const MapEntityNames&, BotHelper& p) {
    p.SelectedDisc = f.Int32("SelectedDisc", 0);
    p.IsBotTurn = f.Bool("IsBotTurn", false);
  });
  Register<BotInput>(loader, [](const FieldReader& f, const MapEntityNames&, BotInput& p) {
    const int32_t power = f.Int32("Power", 0);
    // The range is checked on the 32-bit value before narrowing; after the cast 65536 would read
    // as 0 and -1 as 65535.
    if (power < 0 || power > std::numeric_limits<uint16_t>::max()) f.Fail("Power", "does not fit in 16 bits");
    p.Power = static_cast<uint16_t>(power);
    p.LaunchDirection = f.Vector2("LaunchDirection", FixedVector2::Zero);
  });
  Register<CurveShotEffector>(loader, [](const FieldReader& f, const MapEntityNames&, CurveShotEffector& p) {
    p.Config = f.Int64("Config");
  });
  Register<CustomDragEffector>(loader, [](const FieldReader& f, const MapEntityNames&, CustomDragEffector& p) {
    p.Config = f.Int64("Config");
  });
  Register<FormationZone>(loader, [](const FieldReader& f, const MapEntityNames&, FormationZone& p) {
    p.Min = f.Vector2("Min");
    p.Max = f.Vector2("Max");
  });
  Register<Goal>(loader, [](const FieldReader& f, const MapEntityNames&, Goal& p) {
    p.Extents = f.Vector2("Extents");
    if (f.Has("RelocationZones")) {
      // The five default zones go only when the map lists its own, so the result has exactly as
      // many zones as the list.
      p.RelocationZones.clear();
      for (const FieldReader& zone : f.ObjectList("RelocationZones")) p.RelocationZones.push_back(ReadZone(zone));
    }
  });
  Register<GoalTrigger>(loader, [](const FieldReader& f, const MapEntityNames&, GoalTrigger& p) {
    p.PlayerOwner = f.Int32("PlayerOwner");
  });
  Register<Stadium>(loader, [](const FieldReader& f, const MapEntityNames& names, Stadium& p) {
    p.BallEntity = names.Resolve(f, "BallEntity");
    if (f.Has("Players")) {
      // Replaces the two default players in the same way; the order in the map becomes the index
      // order of Players.
      p.Players.clear();
      for (const FieldReader& player : f.ObjectList("Players")) p.Players.push_back(ReadStadiumPlayer(player, names));
    }
  });
}

}  // namespace proto
