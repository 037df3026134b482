// Downloaded asset data: any bytes are either a catalogue that holds together
// (every asset's bundle and every dependency known, each address once) or are
// refused with a reason; and any bytes open as a bundle whose every member stays
// inside it and reads within its size, or are refused. Nothing crashes or hangs.
#include <cstdlib>
#include <set>
#include <string>

#include "platform/engine/assets/bundle_archive.h"
#include "platform/engine/assets/catalog.h"
#include "platform/log/log.h"

using namespace engine::assets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  std::string error;
  if (auto catalog = Catalog::Parse(bytes, &error)) {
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
      if (auto read = archive->Read(m)) total += read->size();
    }
    if (total > static_cast<std::size_t>(kMaxArchiveBytes)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
