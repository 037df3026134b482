// The catalogue and the bundles from the asset host as one flow: any bytes as the
// catalogue (its first part) and as every bundle it names (the rest), downloaded
// and loaded as the game does it. Each operation ends; nothing is written or
// deleted outside the cache, and no file there is larger than the catalogue allows.
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/atomic_file.h"
#include "tests/fake_http/fake_http_client.h"
#include "platform/log/log.h"

using namespace engine::assets;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  if (size < 2) return 0;
  const fuzzfiles::Cleanup cleanup;
  // The first two bytes tell how long the catalogue is.
  const std::size_t split = std::min<std::size_t>(size - 2, static_cast<std::size_t>(data[0]) << 8 | data[1]);
  const std::string catalogue(reinterpret_cast<const char*>(data + 2), split);
  const std::string bundle(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);

  const fs::path root = fuzzfiles::Folder(), cache = root / "cache";
  fs::create_directories(cache);
  const fs::path planted = root / "planted.zip";
  fuzzfiles::Write("planted.zip", "kept");
  auto http = std::make_shared<http::FakeHttpClient>();
  http->SetScript([&](const http::Request& r) {
    return http::FakeReply::Ok(r.url.ends_with("/catalog.json") ? catalogue : bundle);
  });
  AssetSystem system(AssetSystem::Options{"https://host/assets", {}, cache, http});
  auto size0 = system.GetDownloadSizeAsync("Startup");
  for (int i = 0; i < 50 && !size0->IsDone(); ++i) system.Tick();
  if (!size0->IsDone()) std::abort();
  if (const Catalog* c = system.CurrentCatalog()) {
    for (const AssetEntry& a : c->assets) {
      auto download = system.DownloadDependenciesAsync(a.address);
      auto sprite = system.LoadSpriteAsync(a.address);
      for (int i = 0; i < 200 && !(download->IsDone() && sprite->IsDone()); ++i) system.Tick();
      if (!download->IsDone() || !sprite->IsDone()) std::abort();
      if (sprite->Result() && fs::path(sprite->Result()->file).lexically_normal().string().rfind(cache.string() + "/", 0) != 0)
        std::abort();
    }
    for (const BundleInfo& b : c->bundles) {
      const auto kept = system.CachedBundlePath(b);
      std::error_code ec;
      if (kept && fs::is_regular_file(*kept, ec) && static_cast<std::int64_t>(fs::file_size(*kept, ec)) > b.bytes) std::abort();
    }
  }
  // Only the cache and the planted file are in the folder, the planted file as it was.
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.path() != cache && entry.path() != planted) std::abort();
  if (engine::ReadWholeFile(planted).value_or("") != "kept") std::abort();
  return 0;
}
