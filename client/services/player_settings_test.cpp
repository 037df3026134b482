// The player settings: fresh-install values, flags, the protected password with its
// migration from the plain store, the log-in bookkeeping and the log-out reset.

#include "client/services/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/services/game_states.h"
#include "client/services/player_stores_fixture.h"
#include "platform/engine/stored_settings.h"

namespace {

// Gives each test its own stores through the fixture member; Dir() exposes their directory to
// tests that inspect or damage the files.
class PlayerSettingsStore : public ::testing::Test {
 protected:
  const std::filesystem::path& Dir() const { return stores_.Dir(); }

 private:
  // The running test's name is part of the fixture's name, so tests do not share one.
  PlayerStoresFixture stores_{std::string("player_settings_") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};


// Nothing has been stored yet, so these values come from the fallbacks in the getters and not from
// SetDefaults.
TEST_F(PlayerSettingsStore, FreshInstallReadsTheDefaults) {
  EXPECT_FLOAT_EQ(PlayerSettings::MasterVolume(), 1);
  EXPECT_FLOAT_EQ(PlayerSettings::MusicVolume(), 0.75f);
  EXPECT_FLOAT_EQ(PlayerSettings::FxVolume(), 0.75f);
  EXPECT_FLOAT_EQ(PlayerSettings::Brightness(), 1);
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "");
  EXPECT_EQ(PlayerSettings::Organizer(), "Tvr");
  EXPECT_EQ(PlayerSettings::LoginCount(), 0);
  EXPECT_FALSE(PlayerSettings::ImageEffects());
  EXPECT_FALSE(PlayerSettings::IsGuest());
  EXPECT_FALSE(PlayerSettings::IsLoggedIn());
  // Image effects are the one setting checked here whose fresh value (off) differs from what
  // SetDefaults writes (on).
  PlayerSettings::SetDefaults();
  EXPECT_TRUE(PlayerSettings::ImageEffects()) << "the defaults switch image effects on";
}

TEST_F(PlayerSettingsStore, OnlyAStoredOneReadsAsSet) {
  // 2 and -1 would be true as plain C++ conversions; they must read as unset because the flag is
  // compared with exactly 1.
  const std::pair<int, bool> table[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, reads] : table) {
    PlayerSettings::Store().SetInt("Offline", stored);
    EXPECT_EQ(PlayerSettings::IsOffline(), reads) << stored;
  }
}

// Checks the key through the settings interface and then the raw file, so a password stored under
// another key would be noticed too.
TEST_F(PlayerSettingsStore, ThePasswordNeverLandsInThePlainStore) {
  PlayerSettings::Login("ann", "hunter2-secret");
  EXPECT_EQ(PlayerSettings::Password(), "hunter2-secret");
  EXPECT_FALSE(PlayerSettings::Store().HasKey("Password"));
  std::ifstream plain(Dir() / "settings.json");
  std::string text((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("hunter2-secret"), std::string::npos);
  // Finding the player's name proves that the file was written and read; without it, the missing
  // password above would also pass on an empty text.
  EXPECT_NE(text.find("ann"), std::string::npos);
}

TEST_F(PlayerSettingsStore, APlainPasswordFromAnOlderVersionMovesToProtectedStorage) {
  // Puts the password where Password() looks second, after finding nothing in protected storage.
  PlayerSettings::Store().SetString("Password", "old-plain");
  EXPECT_EQ(PlayerSettings::Password(), "old-plain");
  EXPECT_FALSE(PlayerSettings::Store().HasKey("Password"));
  EXPECT_EQ(PlayerSettings::Secrets().Get("Password").value_or(""), "old-plain");
  // The plain copy is gone by now, so this second read can only be answered from protected
  // storage.
  EXPECT_EQ(PlayerSettings::Password(), "old-plain");
}

// Covers the migration when protected storage starts with a key file it cannot use: it must still
// accept the password, or the plain copy would stay behind.
TEST_F(PlayerSettingsStore, APlainPasswordStillMovesWhenTheKeyOnDiskIsDamaged) {
  std::ofstream(Dir() / "key.bin", std::ios::binary) << "a key of the wrong size";
  // A new storage object is installed after the file is damaged, so that the bad key is what it
  // meets instead of a key already in memory.
  PlayerSettings::InstallSecrets(std::make_unique<engine::ProtectedStorage>(Dir() / "secrets.bin", Dir() / "key.bin"));
  PlayerSettings::Store().SetString("Password", "old-plain");
  EXPECT_EQ(PlayerSettings::Password(), "old-plain");
  EXPECT_FALSE(PlayerSettings::Store().HasKey("Password")) << "no plain password is left behind";
  EXPECT_EQ(PlayerSettings::Secrets().Get("Password").value_or(""), "old-plain");
  // The unusable key is renamed and not overwritten, which leaves it available for inspection.
  EXPECT_TRUE(std::filesystem::exists(Dir() / "key.bin.unreadable")) << "the damaged key is kept aside";
}

TEST_F(PlayerSettingsStore, LoginCountsAndLogOutKeepsOnlyTheCountAndPushToken) {
  PlayerSettings::SetFCMToken("push-1");
  PlayerSettings::SetLanguage("sw");
  // Set before the log-ins so that the later check shows Login clearing the flag, not just a
  // missing value.
  PlayerSettings::SetIsGuest(true);
  PlayerSettings::Login("ann", "pw");
  // The second log-in of the same player counts too: 0 becomes 1, then 2.
  PlayerSettings::Login("ann", "pw");
  EXPECT_EQ(PlayerSettings::LoginCount(), 2);
  EXPECT_FALSE(PlayerSettings::IsGuest());
  EXPECT_TRUE(PlayerSettings::IsLoggedIn());
  // A value other than the default, so that reading 1 after the log-out shows a real reset.
  PlayerSettings::SetMasterVolume(0.2f);
  // Registers one callback so that the last check, for an empty table, has something to detect.
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState([] {}));

  PlayerSettings::LogOut();
  EXPECT_EQ(PlayerSettings::LoginCount(), 2);
  // The token outlives the emptied store because LogOut copies it to memory first and SetDefaults
  // writes it back.
  EXPECT_EQ(PlayerSettings::FCMToken(), "push-1");
  EXPECT_TRUE(PlayerSettings::IsGuest());
  EXPECT_FALSE(PlayerSettings::IsLoggedIn());
  EXPECT_EQ(PlayerSettings::Language(), "");
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "");
  EXPECT_EQ(PlayerSettings::Password(), "");
  // Checks the storage itself, since Password() returning an empty text could also mean that an
  // empty password was stored.
  EXPECT_FALSE(PlayerSettings::Secrets().Has("Password"));
  EXPECT_FLOAT_EQ(PlayerSettings::MasterVolume(), 1);
  EXPECT_TRUE(GameStates::gameStateEvents.empty());
}

}  // namespace
