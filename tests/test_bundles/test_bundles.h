#pragma once
// Tiny bundles and their catalogue written into a folder, for tests of the asset
// system and the asset host: "core" (the sprite "Logo", the settings record
// "GlobalSettings"), and per theme label an atlas of that name ("background",
// "button") in "theme_<label>", which needs "core". Labels: each theme's own,
// "Themes" for all, "Startup" for core and the first theme. `paddingBytes` adds
// that many incompressible bytes to each theme bundle (to watch progress).

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::assets {

struct TestBundleOptions {
  std::vector<std::string> themes{"Default", "Night"};
  std::size_t paddingBytes = 0;
};

void WriteTestBundles(const std::filesystem::path& folder, const TestBundleOptions& options = {});
// A zip file of the given members (name, bytes), stored without compression.
void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& members);

}  // namespace engine::assets
