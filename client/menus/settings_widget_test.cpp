// The settings pop-up's sliders and log-out as a player uses them.

#include <gtest/gtest.h>

#include "client/menus/settings_widget.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/menu_support/menu_test_support.h"

namespace {

// Each test begins in the main menu with "ann" logged in and the pop-up already open. The push
// token is stored so that the log-out test can see it survive.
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

TEST_F(SettingsMenu, SlidersShowTheStoredVolumes) {
  // SetUp of this fixture stores no volumes, so these are the values the other tests start from: a
  // full master that caps nothing yet.
  EXPECT_FLOAT_EQ(SliderValue("MasterVolume"), 1);
  EXPECT_FLOAT_EQ(SliderValue("MusicVolume"), 0.75f);
  EXPECT_FLOAT_EQ(SliderValue("SfxVolume"), 0.75f);
}

// At either end a handle stays on its track (it stuck out past the end at 100%).
TEST_F(SettingsMenu, HandlesStayOnTheirTracks) {
  for (const char* name : {"MasterVolume", "MusicVolume", "SfxVolume"})
    for (const float value : {0.0f, 1.0f}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(value));
      auto* slider = driver.Get(name).GetComponent<engine::ui::Slider>();
      slider->SetValue(value);
      ASSERT_NE(slider->handleRect.Get(), nullptr);
      const engine::ui::Rect track = engine::ui::WorldRectOf(driver.Get(name));
      const engine::ui::Rect handle = engine::ui::WorldRectOf(slider->handleRect.Get()->Owner());
      // Half a unit of slack at either edge lets rounding in the layout pass, while a handle that
      // sticks out further fails.
      EXPECT_GE(handle.x, track.x - 0.5f);
      EXPECT_LE(handle.x + handle.width, track.x + track.width + 0.5f);
    }
}

TEST_F(SettingsMenu, MusicAndEffectsNeverExceedTheMaster) {
  // Lowering the master to 0.4 pulls both 0.75 volumes down with it. Music asked for at 0.9 is
  // then stored as min(0.9, 0.4) = 0.4, and effects at 0.2 lie under the cap and are kept.
  driver.SetSlider("MasterVolume", 0.4f);
  EXPECT_NEAR(PlayerSettings::MasterVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(PlayerSettings::MusicVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(PlayerSettings::FxVolume(), 0.4f, 0.01f);
  EXPECT_NEAR(SliderValue("MusicVolume"), 0.4f, 0.01f) << "the sliders follow the master";
  driver.SetSlider("MusicVolume", 0.9f);
  EXPECT_NEAR(PlayerSettings::MusicVolume(), 0.4f, 0.01f) << "clamped to the master";
  driver.SetSlider("SfxVolume", 0.2f);
  EXPECT_NEAR(PlayerSettings::FxVolume(), 0.2f, 0.01f);
  auto* widget = UI_Manager::Instance()->GetWidget<SettingsWidget>();
  // The playing volume is a separate copy that OnMusic sets beside the stored one, so it has to
  // show the same clamp.
  EXPECT_NEAR(widget->audioSourceVolume, 0.4f, 0.01f);
}

// The master only caps: moving it never sets music or effects above what the player chose
// (it used to copy itself into both, so a quiet music came back loud).
TEST_F(SettingsMenu, MovingTheMasterKeepsTheMusicAndEffectsThePlayerChose) {
  // Set while the master is still at 1, so both choices are stored uncut.
  driver.SetSlider("MusicVolume", 0.3f);
  driver.SetSlider("SfxVolume", 0.6f);
  struct Step {
    float master, music, sfx;
  };
  // The steps build on each other. At 0.5 the effects drop from 0.6 to 0.5 and that becomes their
  // stored value, so the step to 0.9 expects 0.5 again; music at 0.3 is under the cap at each
  // step.
  for (const Step& step : {Step{0.8f, 0.3f, 0.6f}, Step{1.0f, 0.3f, 0.6f}, Step{0.5f, 0.3f, 0.5f}, Step{0.9f, 0.3f, 0.5f}}) {
    SCOPED_TRACE("master at " + std::to_string(step.master));
    driver.SetSlider("MasterVolume", step.master);
    EXPECT_NEAR(PlayerSettings::MusicVolume(), step.music, 0.01f);
    EXPECT_NEAR(PlayerSettings::FxVolume(), step.sfx, 0.01f);
    EXPECT_NEAR(SliderValue("MusicVolume"), step.music, 0.01f) << "the slider shows what plays";
    EXPECT_NEAR(SliderValue("SfxVolume"), step.sfx, 0.01f);
  }
}

TEST_F(SettingsMenu, BackClosesTheMenu) {
  EXPECT_TRUE(driver.Press("Back"));
  EXPECT_FALSE(driver.IsShown("SettingsMenu"));
}

TEST_F(SettingsMenu, LogOutAsksFirstThenReturnsToTheLogInPage) {
  ASSERT_TRUE(driver.Press("Log out"));
  EXPECT_FALSE(driver.IsShown("SettingsMenu"));
  EXPECT_TRUE(driver.IsShown("Are you sure to logout?"));
  ASSERT_TRUE(driver.Press("No"));
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "ann");

  // The first log-out press closed the settings pop-up, and No does not bring it back, so it is
  // opened again.
  driver.Press("Settings");
  driver.Press("Log out");
  ASSERT_TRUE(driver.Press("Yes"));
  // The change of scene needs some frames before Splash is active and its log-in page is up.
  driver.Frames(6);
  EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Splash");
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "");
  // The log-out empties the player's id but keeps the log-in count and the push token, so a later
  // change must not clear the whole store.
  EXPECT_EQ(PlayerSettings::LoginCount(), 1);
  EXPECT_EQ(PlayerSettings::FCMToken(), "push-1");
  EXPECT_TRUE(PlayerSettings::IsGuest());
  EXPECT_TRUE(driver.IsShown("Log in")) << driver.Screen();
}

}  // namespace
