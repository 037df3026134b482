#pragma once
// The asset database: immutable assets by 64-bit id, shared by all frames of a
// simulation. Lookups of an empty or unknown id, or of the wrong type, give null.

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/sim/types.h"

namespace sim {

class AssetBase {
 public:
  virtual ~AssetBase() = default;
  int64_t Guid = 0;
};

// The stadium map the globals name; its content belongs to the stadium code.
class MapAsset : public AssetBase {};

class AssetDatabase {
 public:
  void Add(std::shared_ptr<const AssetBase> asset) {
    if (asset && asset->Guid != 0) assets_[asset->Guid] = std::move(asset);
  }
  const AssetBase* Find(int64_t guid) const {
    auto it = assets_.find(guid);
    return it == assets_.end() ? nullptr : it->second.get();
  }
  template <class T>
  const T* Find(int64_t guid) const {
    const AssetBase* asset = Find(guid);
    // Most lookups name the asset's own class: the type's identity settles those without the
    // walk of a cast through the class tree (a string comparison at each step here).
    if constexpr (std::is_base_of_v<AssetBase, T>) {
      if (asset != nullptr && typeid(*asset) == typeid(T)) return static_cast<const T*>(asset);
    }
    return dynamic_cast<const T*>(asset);
  }
  template <class T>
  const T* Find(AssetRef ref) const {
    return Find<T>(ref.Id);
  }

 private:
  std::map<int64_t, std::shared_ptr<const AssetBase>> assets_;
};

}  // namespace sim
