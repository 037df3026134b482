// Any text either loads as the game's assets or is refused with an error that
// leaves the catalog empty; nothing crashes, hangs or half-loads.
#include <cstdlib>
#include <string_view>

#include "platform/log/log.h"
#include "platform/sim/assets/asset_loader.h"
#include "simulation/rules/game_assets.h"

namespace {

sim::AssetLoader MakeLoader() {
  sim::AssetLoader loader;
  RegisterGameAssetTypes(loader);
  return loader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  static const sim::AssetLoader loader = MakeLoader();
  sim::AssetCatalog catalog;
  const auto result = loader.LoadText({reinterpret_cast<const char*>(data), size}, "fuzz.json", catalog);
  if (result.Ok() && catalog.Paths.size() > static_cast<size_t>(result.Added)) std::abort();
  if (!result.Ok() && (result.Error.empty() || !catalog.Paths.empty())) std::abort();
  return 0;
}
