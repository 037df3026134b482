#pragma once
// Base of every asset of the asset database: an id (the 64-bit asset GUID that
// references hold) and the path it was authored under.

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

using AssetGuid = int64_t;

class AssetDatabase;

class Asset {
 public:
  virtual ~Asset() = default;

  // The type name used in asset files and in error messages.
  virtual std::string_view TypeName() const = 0;
  // Runs once after the asset was read and before it is stored: clamps values
  // into their valid range. An error text rejects the asset.
  virtual std::string Loaded() { return {}; }
  // Runs once every file of a load is in: checks references to other assets.
  virtual std::string Link(const AssetDatabase& /*database*/) const { return {}; }

  AssetGuid Guid = 0;
  std::string Path;
};

}  // namespace sim
