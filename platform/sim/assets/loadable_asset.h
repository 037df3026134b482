#pragma once
// What the loader asks of every asset type it reads, beside the engine's
// AssetBase (which carries the GUID): a type name, the path the asset was
// authored under, and two checks that may reject it.

#include <string>
#include <string_view>

namespace sim {

class AssetDatabase;

class LoadableAsset {
 public:
  virtual ~LoadableAsset() = default;

  // The type name used in asset files and in error messages.
  virtual std::string_view TypeName() const = 0;
  // Runs once after the asset was read and before it is stored: clamps values
  // into their valid range. An error text rejects the asset.
  virtual std::string Loaded() { return {}; }
  // Runs once every file of a load is in: checks references to other assets.
  virtual std::string Link(const AssetDatabase& /*database*/) const { return {}; }

  std::string Path;
};

}  // namespace sim
