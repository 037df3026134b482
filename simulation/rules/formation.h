#pragma once
// Formations: where a side's discs stand, in normalised places of the side's
// formation zone, and the list of formations a match offers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/assets.h"
#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/fixed_vector.h"
#include "simulation/state/enums.h"

namespace sim {
class AssetLoader;
}  // namespace sim


class Formation : public sim::AssetBase, public sim::LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "Formation";
  static constexpr size_t kMaxPositions = 5;  // a side has five discs
  std::string_view TypeName() const override { return kTypeName; }
  std::string Loaded() override;

  FormationType Type = FormationType::Defensive;
  // The penalty and knockout kicks use the formations of group 1.
  int32_t Group = 0;
  // By disc index; (0, 0) is the zone's Min corner and (1, 1) its Max corner.
  std::vector<sim::FixedVector2> Positions;
  // A ball spot in stadium coordinates, for the kick set-ups.
  sim::FixedVector2 BallPosition;
};

class FormationList : public sim::AssetBase, public sim::LoadableAsset {
 public:
  static constexpr std::string_view kTypeName = "FormationList";
  std::string_view TypeName() const override { return kTypeName; }
  std::string Link(const sim::AssetDatabase& database) const override;

  // nullptr for an index outside the list.
  const Formation* GetFormation(const sim::AssetDatabase& database, int32_t index) const;
  // In list order; empty when no formation has the group.
  std::vector<const Formation*> GetFormationsByGroup(const sim::AssetDatabase& database, int32_t group) const;

  std::vector<int64_t> Values;
};

// The stadium place of a normalised formation position inside a zone; each
// coordinate is clamped to 0..1 first.
sim::FixedVector2 PlaceInZone(sim::FixedVector2 zoneMin, sim::FixedVector2 zoneMax, sim::FixedVector2 position);

void RegisterFormationAssets(sim::AssetLoader& loader);
