// A scene load asked again while it runs: the same scene is loaded once (a double tap
// on Play), anything else is loaded as asked.

#include "client/services/scene_loading.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/services/game_states.h"
#include "platform/engine/test_support.h"

namespace {

class SceneLoading : public testing::Test {
 protected:
  void SetUp() override {
    GameStates::Reset();
    for (const auto& [name, index] : std::map<std::string, int>{{"MainMenu", 0}, {"InGame", 1}})
      loop.runtime.RegisterScene(name, index, [this, name = name](engine::Runtime&, engine::Scene&) { ++built[name]; });
  }
  void TearDown() override { GameStates::Reset(); }
  engine::FakeLoop loop;
  std::map<std::string, int> built;
};

TEST_F(SceneLoading, OnlyTheSameSceneAskedAgainWhileItsLoadIsAnnouncedIsNotLoadedTwice) {
  struct Case {
    const char* name;
    const char* second;    // the scene asked for the second time
    bool stateMovedOn;     // something left the load state between the two asks
    bool firstDone;        // the first load had finished
    bool sameLoad;         // the second ask gets the first load back
  } cases[] = {
      {"a double tap", "InGame", false, false, true},
      {"another scene", "MainMenu", false, false, false},
      {"the state moved on", "InGame", true, false, false},
      {"the first load done", "InGame", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameStates::Reset();
    built.clear();
    auto first = LoadGameScene("InGame", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameStates::currentState, GAME_STATE::LOADSCENE);
    if (c.firstDone) loop.Frames(3);
    if (c.stateMovedOn) GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
    auto second = LoadGameScene(c.second, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second == first, c.sameLoad);
    loop.Frames(3);
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(loop.runtime.ActiveScene().Name(), c.second) << "the scene asked last is the one shown";
    if (c.sameLoad) {
      EXPECT_EQ(built["InGame"], 1);
    }
  }
}

TEST_F(SceneLoading, APreloadNeitherAnnouncesNorBlocksTheSwitch) {
  auto preload = LoadGameScene("InGame", false);
  ASSERT_NE(preload, nullptr);
  EXPECT_NE(GameStates::currentState, GAME_STATE::LOADSCENE);
  auto load = LoadGameScene("InGame", true);
  EXPECT_NE(load, preload);
}

}  // namespace
