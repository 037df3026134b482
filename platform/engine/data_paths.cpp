#include "platform/engine/data_paths.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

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

std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, std::string_view name) {
  namespace fs = std::filesystem;
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  const fs::path given(name);
  if (given.empty() || given.is_absolute() || given.has_root_name()) return std::nullopt;
  // A parent step anywhere is refused, even one that would come back inside.
  for (const auto& part : given)
    if (part == "..") return std::nullopt;
  const fs::path relative = given.lexically_normal();
  if (relative.empty() || relative == "." || !relative.has_filename()) return std::nullopt;
  const fs::path target = folder / relative;
  // Without a link among the given parts the target is inside by its name alone (the
  // common case, and a layout asks this of every template it uses): only a link found
  // there costs the comparison of resolved paths below.
  std::error_code ec;
  fs::path walked = folder;
  bool linked = false;
  for (const auto& part : relative) {
    walked /= part;
    const fs::file_status st = fs::symlink_status(walked, ec);
    if (st.type() == fs::file_type::not_found) break;  // nothing further to follow
    if (ec || fs::is_symlink(st)) {
      linked = true;
      break;
    }
  }
  if (!linked) return target;
  // Links inside the folder may still point out of it: compare resolved paths.
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return std::nullopt;
  const fs::path resolved = fs::weakly_canonical(target, ec);
  if (ec) return std::nullopt;
  const auto [end, rest] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  if (end != base.end() || rest == resolved.end()) return std::nullopt;
  return target;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

std::filesystem::path KeyFolderPath() { return Folder("DF_KEY_DIR", "XDG_CONFIG_HOME", ".config", "keys"); }

}  // namespace engine
