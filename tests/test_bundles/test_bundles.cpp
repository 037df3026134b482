/*
 * Builds a small set of zip bundles and the JSON catalogue that describes them. Each bundle passes
 * through one helper, which writes the zip first and then records its size and SHA-256 from the
 * finished file, so the catalogue matches what is on disk. Asset entries name their bundle by id
 * and their member by path inside the zip, so both strings must agree with what was written. The
 * catalogue goes out last, and any failure before that throws and leaves it unwritten.
 */
#include "tests/test_bundles/test_bundles.h"

#include <zip.h>

#include <nlohmann/json.hpp>

#include <ctime>
#include <stdexcept>

#include "platform/engine/assets/asset_system.h"
#include "platform/engine/atomic_file.h"

namespace engine::assets {

// 2020-01-01 00:00 UTC.
constexpr time_t kMemberTime = 1577836800;

void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& members,
              bool deflate) {
  std::filesystem::create_directories(file.parent_path());
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("cannot write " + file.string());
  for (const auto& [name, bytes] : members) {
    // The final 0 leaves the bytes owned by the caller: libzip reads them only in zip_close, so
    // `members` must stay alive and unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // A successful zip_file_add takes over the source; after a failed one it is still ours to
      // free.
      if (src) zip_source_free(src);
      zip_discard(z);
      throw std::runtime_error("cannot add " + name);
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0);
    // A fixed time: the same members make the same bytes (and hash), whenever they are written.
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(index), kMemberTime, 0);
  }
  // The archive is written out here, and a failed close leaves the handle open, so it still has to
  // be discarded.
  if (zip_close(z) != 0) {
    zip_discard(z);
    throw std::runtime_error("cannot finish " + file.string());
  }
}

void WriteTestBundles(const std::filesystem::path& folder, const TestBundleOptions& options) {
  using Json = nlohmann::ordered_json;
  Json bundles = Json::array(), assets = Json::array();
  auto add = [&](const std::string& id, const std::vector<std::pair<std::string, std::string>>& members, Json deps) {
    const std::filesystem::path file = folder / (id + ".zip");
    WriteZip(file, members);
    bundles.push_back({{"id", id}, {"file", id + ".zip"}, {"bytes", std::filesystem::file_size(file)},
                       {"sha256", FileSha256(file)}, {"dependencies", deps}});
  };
  // Stops inside the fill attribute; each use appends six hex digits and the closing markup.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#)";
  add("core", {{"sprites/Logo.svg", svg + "00aa00\"/></svg>"}, {"settings/GlobalSettings.json", R"({"defaultZone":"Default"})"}},
      Json::array());
  assets.push_back({{"address", "Logo"}, {"type", "Sprite"}, {"labels", {"Startup"}}, {"bundle", "core"}, {"entry", "sprites/Logo.svg"}});
  assets.push_back({{"address", "GlobalSettings"}, {"type", "Settings"}, {"labels", {"Startup"}}, {"bundle", "core"},
                    {"entry", "settings/GlobalSettings.json"}});
  std::uint32_t seed = 12345;
  // Labels must be distinct, since each one names a zip: a repeat would overwrite a file whose
  // size and hash are already recorded.
  for (std::size_t i = 0; i < options.themes.size(); ++i) {
    const std::string& label = options.themes[i];
    std::vector<std::pair<std::string, std::string>> members{
        {label + "/atlas.json", R"({"sprites":{"background":"background.svg","button":"button.svg"}})"},
        {label + "/background.svg", svg + (i == 0 ? "0d3b66" : "241a4d") + "\"/></svg>"},
        {label + "/button.svg", svg + (i == 0 ? "f2b705" : "8f7bff") + "\"/></svg>"},
    };
    if (options.paddingBytes) {
      std::string pad(options.paddingBytes, '\0');
      // The seed runs on across themes, so pads differ between bundles yet repeat on every run.
      // Unsigned wraparound is intended: 12345 steps to 3554416254, whose top byte, 211, is the
      // first pad byte.
      for (char& c : pad) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
      members.emplace_back(label + "/pad.bin", std::move(pad));
    }
    add("theme_" + label, members, Json::array({"core"}));
    Json labels = Json::array({label, "Themes"});
    // With the default themes this gives Default, Themes, Startup for the first and Night, Themes
    // for the second.
    if (i == 0) labels.push_back("Startup");
    assets.push_back({{"address", label}, {"type", "SpriteAtlas"}, {"labels", labels}, {"bundle", "theme_" + label},
                      {"entry", label + "/atlas.json"}});
  }
  assets.push_back({{"address", "MainMenu"}, {"type", "Scene"}, {"labels", {"Scenes"}}, {"bundle", ""}, {"entry", ""}});
  const Json catalog{{"format", 1}, {"bundles", bundles}, {"assets", assets}};
  if (auto failed = WriteFileAtomically(folder / "catalog.json", catalog.dump(1), 0644)) throw std::runtime_error(*failed);
}

}  // namespace engine::assets
