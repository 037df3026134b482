// The player settings: fresh-install values, flags, the protected password with its
// migration from the plain store, the log-in bookkeeping and the log-out reset;
// and the settings pop-up's sliders and log-out as a player uses them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "client/match/game_states.h"
#include "client/services/ui_manager.h"
#include "client/ui/menu_test_support.h"
#include "client/ui/player_settings.h"
#include "client/ui/settings_widget.h"
#include "platform/engine/stored_settings.h"

namespace {

using PlayerSettingsStore = MenuTest;

// With nothing stored, the getters must supply these values themselves. ImageEffects is checked
// twice because an empty store and SetDefaults give different answers: false before the call, true
// after it.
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
  PlayerSettings::SetDefaults();
  EXPECT_TRUE(PlayerSettings::ImageEffects()) << "the defaults switch image effects on";
}

// The offline flag is stored as an int and reads as true for exactly 1. That is stricter than a
// C++ conversion to bool, under which 2 and -1 would also be true.
TEST_F(PlayerSettingsStore, OnlyAStoredOneReadsAsSet) {
  const std::pair<int, bool> table[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, reads] : table) {
    PlayerSettings::Store().SetInt("Offline", stored);
    EXPECT_EQ(PlayerSettings::IsOffline(), reads) << stored;
  }
}

TEST_F(PlayerSettingsStore, ThePasswordNeverLandsInThePlainStore) {
  PlayerSettings::Login("ann", "hunter2-secret");
  EXPECT_EQ(PlayerSettings::Password(), "hunter2-secret");
  EXPECT_FALSE(PlayerSettings::Store().HasKey("Password"));
  // Reading the raw file goes further than HasKey: it would also find the password stored under
  // some other key.
  std::ifstream plain(Dir() / "settings.json");
  std::string text((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("hunter2-secret"), std::string::npos);
  // Finding the player's name shows that the file was really written and read; with an empty text
  // the check above would pass without proving anything.
  EXPECT_NE(text.find("ann"), std::string::npos);
}

TEST_F(PlayerSettingsStore, APlainPasswordFromAnOlderVersionMovesToProtectedStorage) {
  PlayerSettings::Store().SetString("Password", "old-plain");
  // This first read performs the move: it returns the plain value, removes it from the plain store
  // and leaves it in the protected one.
  EXPECT_EQ(PlayerSettings::Password(), "old-plain");
  EXPECT_FALSE(PlayerSettings::Store().HasKey("Password"));
  EXPECT_EQ(PlayerSettings::Secrets().Get("Password").value_or(""), "old-plain");
  // By now the plain copy is gone, so this second read has to be answered from protected storage.
  EXPECT_EQ(PlayerSettings::Password(), "old-plain");
}

TEST_F(PlayerSettingsStore, LoginCountsAndLogOutKeepsOnlyTheCountAndPushToken) {
  PlayerSettings::SetFCMToken("push-1");
  PlayerSettings::SetLanguage("sw");
  // Set before the log-in so that the check below shows Login clearing the guest flag, not merely
  // leaving it unset.
  PlayerSettings::SetIsGuest(true);
  PlayerSettings::Login("ann", "pw");
  PlayerSettings::Login("ann", "pw");
  EXPECT_EQ(PlayerSettings::LoginCount(), 2);
  EXPECT_FALSE(PlayerSettings::IsGuest());
  EXPECT_TRUE(PlayerSettings::IsLoggedIn());
  // A value other than the default of 1, so that the reset is visible after the log-out.
  PlayerSettings::SetMasterVolume(0.2f);
  // An empty handler is enough: it makes the state events non-empty, without which the last check
  // would hold even if LogOut cleared nothing.
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState([] {}));

  PlayerSettings::LogOut();
  EXPECT_EQ(PlayerSettings::LoginCount(), 2);
  EXPECT_EQ(PlayerSettings::FCMToken(), "push-1");
  EXPECT_TRUE(PlayerSettings::IsGuest());
  EXPECT_FALSE(PlayerSettings::IsLoggedIn());
  EXPECT_EQ(PlayerSettings::Language(), "");
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "");
  EXPECT_EQ(PlayerSettings::Password(), "");
  EXPECT_FALSE(PlayerSettings::Secrets().Has("Password"));
  EXPECT_FLOAT_EQ(PlayerSettings::MasterVolume(), 1);
  EXPECT_TRUE(GameStates::gameStateEvents.empty());
}

// Starts each test with a logged-in player and the settings menu open over the main menu. The
// ASSERT lines stop a test here when the menu did not open, so its body does not fail for an
// unrelated reason. The one log-in and the push token are what the log-out test later expects to
// find kept.
class SettingsMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PlayerSettings::Login("ann", "pw");
    PlayerSettings::SetFCMToken("push-1");
    Open("MainMenu");
    ASSERT_TRUE(driver.Press("Settings"));
    ASSERT_TRUE(driver.IsShown("SettingsMenu"));
  }
  float SliderValue(const char* name) {
    return driver.Get(name).GetComponent<engine::ui::Slider>()->Value();
  }
};

// The set-up stores no volumes, so the sliders show the fresh-install values.
TEST_F(SettingsMenu, SlidersShowTheStoredVolumes) {
  EXPECT_FLOAT_EQ(SliderValue("MasterVolume"), 1);
  EXPECT_FLOAT_EQ(SliderValue("MusicVolume"), 0.75f);
  EXPECT_FLOAT_EQ(SliderValue("SfxVolume"), 0.75f);
}

TEST_F(SettingsMenu, MusicAndEffectsNeverExceedTheMaster) {
  // Lowering the master from 1 to 0.4 pulls music and effects down with it, both from 0.75 to 0.4,
  // in the stored values as well as on the sliders.
  driver.SetSlider("MasterVolume", 0.4f);
  EXPECT_NEAR(PlayerSettings::MasterVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(PlayerSettings::MusicVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(PlayerSettings::FxVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(SliderValue("MusicVolume"), 0.4f, 0.01f) << "the sliders follow the master";
  driver.SetSlider("MusicVolume", 0.9f);
  EXPECT_NEAR(PlayerSettings::MusicVolume(), 0.4f, 0.01f) << "clamped to the master";
  // A value under the master is kept as it is: 0.2 is below 0.4, so no clamping applies.
  driver.SetSlider("SfxVolume", 0.2f);
  EXPECT_NEAR(PlayerSettings::FxVolume(), 0.2f, 0.01f);
  auto* widget = UI_Manager::Instance()->GetWidget<SettingsWidget>();
  // Music and master are both 0.4 here while effects are 0.2, so this shows that the widget's
  // source volume does not follow the effects slider.
  EXPECT_NEAR(widget->audioSourceVolume, 0.4f, 0.01f);
}

TEST_F(SettingsMenu, BackClosesTheMenu) {
  EXPECT_TRUE(driver.Press("Back"));
  EXPECT_FALSE(driver.IsShown("SettingsMenu"));
}

TEST_F(SettingsMenu, LogOutAsksFirstThenReturnsToTheLogInPage) {
  ASSERT_TRUE(driver.Press("Log out"));
  EXPECT_FALSE(driver.IsShown("SettingsMenu"));
  EXPECT_TRUE(driver.IsShown("Are you sure to logout?"));
  // Refusing must leave the player logged in, which the stored id shows.
  ASSERT_TRUE(driver.Press("No"));
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "ann");

  // The settings menu closed when the question appeared, so it has to be opened again before the
  // second try.
  driver.Press("Settings");
  driver.Press("Log out");
  ASSERT_TRUE(driver.Press("Yes"));
  // The log-out changes the scene, so some frames have to run before the new scene and its log-in
  // page can be checked.
  driver.Frames(6);
  EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Splash");
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "");
  // The count is the single log-in of the set-up, kept through the log-out.
  EXPECT_EQ(PlayerSettings::LoginCount(), 1);
  EXPECT_EQ(PlayerSettings::FCMToken(), "push-1");
  EXPECT_TRUE(PlayerSettings::IsGuest());
  EXPECT_TRUE(driver.IsShown("Log in")) << driver.Screen();
}

}  // namespace
