#pragma once
// Where the application keeps its files: the persistent data folder (settings, saved
// logs, downloads) and, apart from it, the folder of keys. DF_DATA_DIR and DF_KEY_DIR
// override them (tests, several local players on one machine).

#include <filesystem>

namespace engine {

// $DF_DATA_DIR, else $XDG_DATA_HOME/discfootball, else ~/.local/share/discfootball.
std::filesystem::path PersistentDataPath();
// $DF_KEY_DIR, else $XDG_CONFIG_HOME/discfootball/keys, else ~/.config/discfootball/keys.
std::filesystem::path KeyFolderPath();

}  // namespace engine
