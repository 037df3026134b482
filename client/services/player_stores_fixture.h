#pragma once
// For tests: a new player's stores - the stored settings and the protected storage
// in a fresh temporary folder, no logged-in session, no state handlers - put back
// and removed when it goes. The folder is the process's own: two runs of one test at
// once (two worktrees' suites) must not share a player's data or asset cache.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/stored_settings.h"

class PlayerStoresFixture {
 public:
  explicit PlayerStoresFixture(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("df_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::StoredSettings::InstallDefault(std::make_unique<engine::StoredSettings>(dir_ / "settings.json"));
    PlayerSettings::InstallSecrets(std::make_unique<engine::ProtectedStorage>(dir_ / "secrets.bin", dir_ / "key.bin"));
    PlayerSettings::SetIsLoggedIn(false);
    GameStates::Reset();
  }
  ~PlayerStoresFixture() {
    GameStates::Reset();
    PlayerSettings::InstallSecrets(nullptr);
    engine::StoredSettings::InstallDefault(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  PlayerStoresFixture(const PlayerStoresFixture&) = delete;
  PlayerStoresFixture& operator=(const PlayerStoresFixture&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
