#pragma once
// The loaded assets: the engine's asset database (by GUID, what frames look
// up) and the index of their authored paths.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/sim/assets.h"

namespace sim {

struct AssetCatalog {
  AssetDatabase Assets;
  std::map<std::string, int64_t, std::less<>> Paths;

  const AssetBase* FindByPath(std::string_view path) const {
    const auto it = Paths.find(path);
    return it == Paths.end() ? nullptr : Assets.Find(it->second);
  }
  template <class T>
  const T* FindByPath(std::string_view path) const {
    return dynamic_cast<const T*>(FindByPath(path));
  }
  template <class T>
  const T* Find(int64_t guid) const {
    return Assets.Find<T>(guid);
  }
};

}  // namespace sim
