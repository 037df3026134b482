// Any bytes as the atlas JSON inside a downloaded bundle: the atlas loads with
// every sprite inside the unpacked bundle in the cache, or the load fails with a
// reason; nothing crashes and no sprite path leaves the cache.
#include <cstdlib>
#include <string>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/assets/asset_system.h"
#include "tests/test_bundles/test_bundles.h"
#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"

using namespace engine::assets;

namespace {

bool Inside(const std::string& path, const std::filesystem::path& folder) {
  return std::filesystem::path(path).lexically_normal().string().rfind(folder.string() + "/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const auto local = fuzzfiles::Folder() / "local", cache = fuzzfiles::Folder() / "cache";
  const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
  WriteZip(local / "theme.zip", {{"t/atlas.json", std::string(fuzzfiles::Text(data, size))},
                                 {"t/a.svg", svg}, {"t/b/c.svg", svg}, {"other.svg", svg}});
  const std::string catalog =
      R"({"format":1,"bundles":[{"id":"theme","file":"theme.zip","bytes":)" +
      std::to_string(std::filesystem::file_size(local / "theme.zip")) + R"(,"sha256":")" + FileSha256(local / "theme.zip") +
      R"(","dependencies":[]}],"assets":[{"address":"T","type":"SpriteAtlas","labels":[],"bundle":"theme","entry":"t/atlas.json"}]})";
  if (engine::WriteFileAtomically(local / "catalog.json", catalog)) std::abort();

  AssetSystem system(AssetSystem::Options{"", local, cache, nullptr});
  auto atlas = system.LoadAtlasAsync("T");
  for (int i = 0; i < 100 && !atlas->IsDone(); ++i) system.Tick();
  if (!atlas->IsDone()) std::abort();
  if (atlas->Status() == OperationStatus::Succeeded) {
    if (!atlas->Result()) std::abort();
    for (const auto& [name, sprite] : atlas->Result()->sprites)
      if (!Inside(sprite.file, cache)) std::abort();
  } else if (atlas->Exception().message.empty()) {
    std::abort();
  }
  return 0;
}
