// Downloaded asset data: any bytes are either a catalogue that holds together
// (every asset's bundle and every dependency known, each address once) or are
// refused with a reason; and any bytes open as a bundle whose every member stays
// inside it and reads within its size, or are refused. No path the asset system
// builds from a catalogue or a member name leaves the cache. Nothing crashes or hangs.
#include <cstdlib>
#include <set>
#include <string>

#include "platform/engine/assets/asset_system.h"
#include "platform/engine/assets/bundle_archive.h"
#include "platform/engine/assets/catalog.h"
#include "platform/engine/data_paths.h"
#include "platform/log/log.h"

using namespace engine::assets;

namespace {

const std::filesystem::path kCache = "/nonexistent/df-fuzz-cache";

// A path built by the asset system must be absent or lie under the cache folder.
void MustStayInside(const std::optional<std::filesystem::path>& path, const std::filesystem::path& folder) {
  if (!path) return;
  const std::string normal = path->lexically_normal().string();
  if (normal.rfind(folder.string() + "/", 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::string error;
  if (auto catalog = Catalog::Parse(bytes, &error)) {
    static AssetSystem system(AssetSystem::Options{"", {}, kCache, nullptr});
    for (const BundleInfo& b : catalog->bundles) {
      if (!engine::IsPlainFileName(b.id) || !engine::IsPlainFileName(b.file)) std::abort();
      MustStayInside(system.CachedBundlePath(b), kCache);
      MustStayInside(system.PartialBundlePath(b), kCache);
      if (!system.CachedBundlePath(b)) std::abort();
    }
    std::set<std::string> addresses;
    for (const AssetEntry& a : catalog->assets) {
      if (!addresses.insert(a.address).second) std::abort();
      if (a.type != AssetType::Scene && !catalog->FindBundle(a.bundle)) std::abort();
      for (const BundleInfo* b : catalog->BundlesFor(catalog->Match(a.address)))
        if (!b || b->sha256.size() != 64) std::abort();
      (void)SplitSubAddress(a.address);
    }
  } else if (error.empty()) {
    std::abort();
  }

  error.clear();
  if (auto archive = BundleArchive::OpenBytes(bytes, &error)) {
    std::size_t total = 0;
    for (const std::string& m : archive->Members()) {
      if (!BundleArchive::SafeMemberName(m)) std::abort();
      MustStayInside(engine::PathInside(kCache / "unpacked" / "b", m), kCache / "unpacked" / "b");
      if (auto read = archive->Read(m)) total += read->size();
    }
    if (total > static_cast<std::size_t>(kMaxArchiveBytes)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
