/*
 * Checks formations while they load, looks them up by list index or group, and reads both asset
 * types from their fields. Loaded and Link return an empty string for success and an error text
 * otherwise.
 */
#include "simulation/rules/formation.h"

#include <memory>

#include "platform/sim/assets/asset_loader.h"

// Only too many positions are an error; a formation with fewer than five, or none, still loads.
std::string Formation::Loaded() {
  if (Positions.size() > kMaxPositions) {
    return "has " + std::to_string(Positions.size()) + " positions; a side has " + std::to_string(kMaxPositions) +
           " discs";
  }
  return {};
}

// Stops at the first id that is missing or names another type of asset.
std::string FormationList::Link(const sim::AssetDatabase& database) const {
  for (size_t i = 0; i < Values.size(); ++i) {
    if (database.Find<Formation>(Values[i]) == nullptr) {
      return "Values[" + std::to_string(i) + "]: " + std::to_string(Values[i]) + " is no Formation";
    }
  }
  return {};
}

const Formation* FormationList::GetFormation(const sim::AssetDatabase& database, int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= Values.size()) return nullptr;
  return database.Find<Formation>(Values[static_cast<size_t>(index)]);
}

// Ids that find no formation are skipped, and the returned pointers own nothing.
std::vector<const Formation*> FormationList::GetFormationsByGroup(const sim::AssetDatabase& database,
                                                                  int32_t group) const {
  std::vector<const Formation*> out;
  for (const int64_t guid : Values) {
    const Formation* formation = database.Find<Formation>(guid);
    if (formation != nullptr && formation->Group == group) out.push_back(formation);
  }
  return out;
}

// With a zone from -8 to 0 in X, a position of 0.25 gives -6.
sim::FixedVector2 PlaceInZone(sim::FixedVector2 zoneMin, sim::FixedVector2 zoneMax, sim::FixedVector2 position) {
  return {sim::fmath::Lerp(zoneMin.X, zoneMax.X, position.X), sim::fmath::Lerp(zoneMin.Y, zoneMax.Y, position.Y)};
}

void RegisterFormationAssets(sim::AssetLoader& loader) {
  loader.RegisterAsset(std::string(Formation::kTypeName), [](const sim::FieldReader& f) {
    auto out = std::make_shared<Formation>();
    const int32_t type = f.Int32("Type", 0);
    // Checked before the cast, so that 3 is reported as an error instead of passing as a formation
    // type. A missing field counts as 0.
    if (type < 0 || type > 2) f.Fail("Type", "unknown formation type " + std::to_string(type));
    out->Type = static_cast<FormationType>(type);
    out->Group = f.Int32("Group", 0);
    out->Positions = f.Vector2List("Positions");
    out->BallPosition = f.Vector2("BallPosition", sim::FixedVector2::Zero);
    return out;
  });
  loader.RegisterAsset(std::string(FormationList::kTypeName), [](const sim::FieldReader& f) {
    auto out = std::make_shared<FormationList>();
    out->Values = f.Int64List("Values");
    return out;
  });
}
