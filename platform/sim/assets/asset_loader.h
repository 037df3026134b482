#pragma once
// Reads asset files into the asset database. An asset file is JSON (comments
// allowed) of the form {"format": 1, "assets": [{"type": ..., "guid": ...,
// "path": ..., fields...}, ...]}; content/stadium/README.md describes it.
// Asset types and the component prototypes of maps are registered by name, so
// the game adds its own types to the engine's.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sim/assets.h"
#include "platform/sim/assets/asset_catalog.h"
#include "platform/sim/assets/field_reader.h"
#include "platform/sim/assets/loadable_asset.h"
#include "platform/sim/assets/map_asset.h"

namespace sim {

// Resolves references to other entities of the map being read: a map entity
// id as an integer, or the entity's name.
class MapEntityNames {
 public:
  explicit MapEntityNames(std::map<std::string, MapEntityId, std::less<>> ids) : ids_(std::move(ids)) {}
  MapEntityId Resolve(const FieldReader& fields, std::string_view key) const;
  MapEntityId Resolve(const nlohmann::json& value, const std::string& where) const;

 private:
  std::map<std::string, MapEntityId, std::less<>> ids_;
};

struct AssetLoadResult {
  std::string Error;  // empty on success
  int Added = 0;
  bool Ok() const { return Error.empty(); }
};

class AssetLoader {
 public:
  // Must return an asset that is also a LoadableAsset.
  using AssetParser = std::function<std::shared_ptr<AssetBase>(const FieldReader&)>;
  using ComponentParser = std::function<std::unique_ptr<ComponentPrototype>(const FieldReader&, const MapEntityNames&)>;

  // Knows the engine's types: Map and the engine components.
  AssetLoader();

  void RegisterAsset(std::string type, AssetParser parser);
  void RegisterComponent(std::string type, ComponentParser parser);

  // All or nothing: when any asset is bad, clashes with a stored one or links
  // to something missing, the catalog is left as it was.
  AssetLoadResult LoadText(std::string_view text, std::string_view source, AssetCatalog& catalog) const;
  AssetLoadResult LoadFile(const std::filesystem::path& file, AssetCatalog& catalog) const;
  // Every *.json file of the folder, in name order, as one load.
  AssetLoadResult LoadDirectory(const std::filesystem::path& folder, AssetCatalog& catalog) const;

 private:
  struct Source {
    std::string Name;
    std::string Text;
  };
  AssetLoadResult Load(const std::vector<Source>& sources, AssetCatalog& catalog) const;
  void ReadFile(const Source& source, std::vector<std::shared_ptr<AssetBase>>& out) const;
  std::shared_ptr<AssetBase> ReadMap(const FieldReader& fields) const;

  std::map<std::string, AssetParser, std::less<>> assets_;
  std::map<std::string, ComponentParser, std::less<>> components_;
};

}  // namespace sim
