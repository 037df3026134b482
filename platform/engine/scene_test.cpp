/*
 * Checks when scenes load, replace one another and let objects survive. The fixture registers
 * three scenes whose builders create one root with a Marker, and both the markers and a
 * sceneLoaded listener write to gEvents, so a single list shows the order of destroying, waking
 * and announcing. Load requests take effect at the end of a frame, so a test asks for a load, runs
 * loop.Frame and then looks.
 */
#include "platform/engine/scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

std::vector<std::string> gEvents;

class Marker : public Component {
 public:
  std::string label;
  void Awake() override { gEvents.push_back(label + ".Awake"); }
  void Start() override { gEvents.push_back(label + ".Start"); }
  void OnDestroy() override { gEvents.push_back(label + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    for (auto [name, index] : {std::pair{"Splash", 0}, std::pair{"MainMenu", 1}, std::pair{"Game", 2}}) {
      // The builder runs when the scene loads, so it carries its own copy of the name.
      loop.runtime.RegisterScene(name, index, [name = std::string(name)](Runtime& rt, Scene&) {
        // Fields are set before the component wakes: the build scope holds Awake back.
        rt.CreateObject(name + "Root")->AddComponent<Marker>()->label = name;
      });
    }
    loop.runtime.sceneLoaded.AddListener([](Scene& s, LoadSceneMode) { gEvents.push_back("loaded " + s.Name()); });
  }
  FakeLoop loop;
};

TEST_F(SceneTest, ALoadReplacesTheLoadedScenesAtTheEndOfTheFrame) {
  ASSERT_TRUE(loop.runtime.LoadScene(0));
  EXPECT_TRUE(gEvents.empty());
  loop.Frame();
  EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Splash");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Splash.Awake", "loaded Splash"}));
  gEvents.clear();
  ASSERT_TRUE(loop.runtime.LoadScene("MainMenu"));
  loop.Frame();
  // The old scene still gets its frame, Start included, and is destroyed before the new one wakes.
  // MainMenu.Start is absent, as it waits for the next frame.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Splash.Start", "Splash.OnDestroy", "MainMenu.Awake", "loaded MainMenu"}));
  EXPECT_EQ(loop.runtime.ActiveScene().BuildIndex(), 1);
  EXPECT_EQ(loop.runtime.FindObject("SplashRoot"), nullptr);
}

TEST_F(SceneTest, KeptObjectsSurviveALoad) {
  loop.runtime.LoadScene(0);
  loop.Frame();
  GameObject* service = loop.runtime.CreateObject("Service");
  GameObject* child = loop.runtime.CreateObject("part", service);
  loop.runtime.DontDestroyOnLoad(child);  // keeps the whole tree
  loop.runtime.LoadScene(2);
  loop.Frame();
  EXPECT_EQ(loop.runtime.FindObject("Service"), service);
  EXPECT_EQ(&service->GetScene(), &loop.runtime.DontDestroyOnLoadScene());
  EXPECT_EQ(&child->GetScene(), &loop.runtime.DontDestroyOnLoadScene());
  EXPECT_NE(loop.runtime.FindObject("GameRoot"), nullptr);
}

TEST_F(SceneTest, AnAsyncLoadWaitsForActivationWhenAsked) {
  auto op = loop.runtime.LoadSceneAsync(2);
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  loop.Frames(3);
  EXPECT_FALSE(op->IsDone());
  // Progress rests at 0.9 while activation is held back.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(loop.runtime.FindObject("GameRoot"), nullptr);
  int completed = 0;
  // Attached before completion and counted, so a second call would show as 2.
  op->OnCompleted([&] { ++completed; });
  op->allowSceneActivation = true;
  loop.Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loop.runtime.ActiveScene().Name(), "Game");
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedWithAnError) {
  dflog::Capture capture;
  EXPECT_FALSE(loop.runtime.LoadScene(9));
  EXPECT_EQ(loop.runtime.LoadSceneAsync("Nowhere"), nullptr);
  // The message has to name what was asked for, by index or by name.
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "9"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Nowhere"));
}

TEST_F(SceneTest, NewObjectsLandInTheActiveScene) {
  loop.runtime.LoadScene(1);
  loop.Frame();
  // The object belongs to MainMenu, the active scene, and so goes when the next load replaces it.
  GameObject* o = loop.runtime.CreateObject("late");
  EXPECT_EQ(o->GetScene().Name(), "MainMenu");
  loop.runtime.LoadScene(0);
  loop.Frame();
  EXPECT_EQ(loop.runtime.FindObject("late"), nullptr);
}

}  // namespace
}  // namespace engine
