// Every shipped scene loads with each of its layout's references found: a component
// field naming an object or a component that the layout no longer has is an error in
// the log, and fails here.

#include "tests/screens/screen_fixture.h"

#include <string>
#include <vector>

#include "client/tutorial/scene_tutorial.h"
#include "platform/log/log.h"

namespace {

TEST_F(GameScreen, EveryShippedSceneFindsWhatItsLayoutNames) {
  OnTheMainMenuOffline();
  const std::vector<std::string> scenes = {"Splash",     "MainMenu", "Tournament", "League",
                                           "InGame",     "QuantumTesting", "Tutorial",
                                           std::string(SceneTutorial::kFirstMatchScene)};
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    dflog::Capture log;
    ASSERT_TRUE(loop.runtime.LoadScene(scene));
    Seconds(0.5);
    int errors = 0;
    for (const dflog::Capture::Line& line : log.Lines())
      if (line.level == dflog::Level::Error && line.text.rfind("layout ", 0) == 0) {
        ADD_FAILURE() << line.text;
        ++errors;
      }
    EXPECT_EQ(errors, 0);
  }
}

}  // namespace
