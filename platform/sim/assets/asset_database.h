#pragma once
// The asset database: every loaded asset, looked up by GUID or by path.
// Assets are immutable once stored; lookups hand out const pointers that live
// as long as the database.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sim/assets/asset.h"

namespace sim {

class AssetDatabase {
 public:
  // Stores the asset; an error text when its GUID is 0 or already taken or its
  // path is already taken (the asset is then dropped).
  std::string Add(std::unique_ptr<Asset> asset);

  // Drops the asset; pointers to it become invalid.
  void Remove(AssetGuid guid);

  // nullptr for 0 and for unknown ids.
  const Asset* Find(AssetGuid guid) const;
  const Asset* FindByPath(std::string_view path) const;

  // nullptr also when the asset is of another type.
  template <class T>
  const T* Find(AssetGuid guid) const {
    return dynamic_cast<const T*>(Find(guid));
  }
  template <class T>
  const T* FindByPath(std::string_view path) const {
    return dynamic_cast<const T*>(FindByPath(path));
  }

  size_t Count() const { return byGuid_.size(); }
  // Every asset in GUID order.
  const std::map<AssetGuid, std::unique_ptr<Asset>>& All() const { return byGuid_; }

 private:
  std::map<AssetGuid, std::unique_ptr<Asset>> byGuid_;
  std::map<std::string, AssetGuid, std::less<>> byPath_;
};

}  // namespace sim
