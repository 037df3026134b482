/*
 * Keeps two indexes in step: assets owned by GUID, and a path index that holds only the GUID, so a
 * path lookup takes two steps.
 */
#include "platform/sim/assets/asset_database.h"

namespace sim {

std::string AssetDatabase::Add(std::unique_ptr<Asset> asset) {
  if (!asset) return "no asset";
  const std::string what = std::string(asset->TypeName()) + " '" + asset->Path + "'";
  if (asset->Guid == 0) return what + " has no guid";
  // Both clash checks come before the first write, so a refused asset leaves no entry in either
  // index.
  if (const auto it = byGuid_.find(asset->Guid); it != byGuid_.end()) {
    return what + ": guid " + std::to_string(asset->Guid) + " is already used by " +
           std::string(it->second->TypeName()) + " '" + it->second->Path + "'";
  }
  if (!asset->Path.empty()) {
    if (byPath_.contains(asset->Path)) return what + ": path is already used by another asset";
    byPath_.emplace(asset->Path, asset->Guid);
  }
  const AssetGuid guid = asset->Guid;
  byGuid_.emplace(guid, std::move(asset));
  return {};
}

void AssetDatabase::Remove(AssetGuid guid) {
  const auto it = byGuid_.find(guid);
  if (it == byGuid_.end()) return;
  // The path is read from the asset, so this must come before the asset is destroyed below. An
  // empty path was never indexed.
  byPath_.erase(it->second->Path);
  byGuid_.erase(it);
}

const Asset* AssetDatabase::Find(AssetGuid guid) const {
  const auto it = byGuid_.find(guid);
  return it == byGuid_.end() ? nullptr : it->second.get();
}

const Asset* AssetDatabase::FindByPath(std::string_view path) const {
  const auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : Find(it->second);
}

}  // namespace sim
