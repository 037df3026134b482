#pragma once
// Where the application keeps its files: the persistent data folder (settings, saved
// logs, downloads) and, apart from it, the folder of keys. DF_DATA_DIR and DF_KEY_DIR
// override them (tests, several local players on one machine).

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// $DF_DATA_DIR, else $XDG_DATA_HOME/discfootball, else ~/.local/share/discfootball.
std::filesystem::path PersistentDataPath();
// $DF_KEY_DIR, else $XDG_CONFIG_HOME/discfootball/keys, else ~/.config/discfootball/keys.
std::filesystem::path KeyFolderPath();

// The file `name` (which came from outside: a server, a message, a file) names
// inside `folder`, or nothing when it would leave it: an absolute name, a
// parent step, an empty or folder-only name, a NUL byte, or a link on the way
// that points elsewhere. Leading slashes are taken as relative to the folder.
std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, std::string_view name);

// A name from outside that may become one file name as it is: 1 to 128 letters,
// digits, '_', '-' and '.', not starting with '.' (no slash, no parent step, no
// hidden file).
bool IsPlainFileName(std::string_view name);

}  // namespace engine
