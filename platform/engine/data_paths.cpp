#include "platform/engine/data_paths.h"

#include <cstdlib>

namespace engine {
namespace {

// The override when set, else the XDG folder, else the fallback under the home folder.
std::filesystem::path Folder(const char* override, const char* xdg, const char* fallback,
                             const char* below = nullptr) {
  if (const char* v = std::getenv(override); v && *v) return v;
  std::filesystem::path base;
  if (const char* v = std::getenv(xdg); v && *v) base = v;
  else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : ".") / fallback;
  }
  base /= "discfootball";
  return below ? base / below : base;
}

}  // namespace

std::filesystem::path PersistentDataPath() { return Folder("DF_DATA_DIR", "XDG_DATA_HOME", ".local/share"); }

std::filesystem::path KeyFolderPath() { return Folder("DF_KEY_DIR", "XDG_CONFIG_HOME", ".config", "keys"); }

}  // namespace engine
