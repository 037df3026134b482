/*
 * Checks the order of state handlers, the history and going back, then the pause switch and a
 * scene load. Handlers write their tags to a shared log, so the log shows which ran and in what
 * order. The state hub, the time scale and the multiplayer flag are global, so the tests reset
 * what they use to keep one from affecting the next.
 */
#include "client/match/game_states.h"

#include <gtest/gtest.h>
#include <vector>

#include "client/match/game_manager.h"
#include "client/match/vkr_gameplay.h"
#include "client/services/vkr_time_utility.h"
#include "platform/engine/test_support.h"

namespace {

class Handler {
 public:
  std::vector<int>* log;
  int tag;
  void Run() { log->push_back(tag); }
};

class GameStatesTest : public ::testing::Test {
 protected:
  // Handlers hold pointers into this fixture, so they must be dropped again in TearDown before the
  // fixture goes away.
  void SetUp() override { GameStates::Reset(); }
  void TearDown() override { GameStates::Reset(); }
  std::vector<int> log;
  Handler a{&log, 1}, b{&log, 2};
};

TEST_F(GameStatesTest, HandlersOfTheNewStateRunInRegistrationOrder) {
  GameStates::RegisterStates(GAME_STATE::MATCHMAKING, {&a, &Handler::Run});
  GameStates::RegisterStates(GAME_STATE::INGAME, {&b, &Handler::Run});
  GameStates::RegisterStates(GAME_STATE::MATCHMAKING, {&b, &Handler::Run});
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHMAKING);
  // Only the two MATCHMAKING entries ran; the INGAME entry registered between them did not.
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(GameStates::previousState, GAME_STATE::EXIT);
}

TEST_F(GameStatesTest, SettingTheCurrentStateAgainRunsNothingAndLeavesTheHistory) {
  GameStates::RegisterStates(GAME_STATE::INGAME, {&a, &Handler::Run});
  GameStates::SetCurrent_State_TO(GAME_STATE::INGAME);
  GameStates::SetCurrent_State_TO(GAME_STATE::INGAME);
  EXPECT_EQ(log, std::vector<int>{1});
  // The one entry comes from the first change, which left EXIT; the repeated call returns before
  // it touches the history.
  EXPECT_EQ(GameStates::lastStates, std::vector<GAME_STATE>{GAME_STATE::EXIT});
}

TEST_F(GameStatesTest, TheHistoryHoldsEachStateOnce) {
  // The four changes leave EXIT, LOGINCOMPLETE, MAIN_MENU and LOGINCOMPLETE again. The last is
  // already listed, so three entries remain.
  for (auto s : {GAME_STATE::LOGINCOMPLETE, GAME_STATE::MAIN_MENU, GAME_STATE::LOGINCOMPLETE, GAME_STATE::MAIN_MENU})
    GameStates::SetCurrent_State_TO(s);
  EXPECT_EQ(GameStates::lastStates,
            (std::vector<GAME_STATE>{GAME_STATE::EXIT, GAME_STATE::LOGINCOMPLETE, GAME_STATE::MAIN_MENU}));
}

TEST_F(GameStatesTest, UnregisteringOneOfTwoEqualEntriesRemovesOnlyTheFirst) {
  GameStates::RegisterStates(GAME_STATE::RESULT, {&a, &Handler::Run});
  GameStates::RegisterStates(GAME_STATE::RESULT, {&a, &Handler::Run});
  // This is a newly built callback, so the removal works only because callbacks to the same method
  // on the same object compare equal.
  GameStates::UnregisterStates(GAME_STATE::RESULT, {&a, &Handler::Run});
  GameStates::SetCurrent_State_TO(GAME_STATE::RESULT);
  EXPECT_EQ(log, std::vector<int>{1});
}

// The first handler removes b and adds a while the change is running. The copied list still holds
// b, so the log is 2; a would run only on a later change.
TEST_F(GameStatesTest, AHandlerChangingTheListDoesNotChangeTheRunningChange) {
  GameStates::RegisterStates(GAME_STATE::GAMEOVER, GameStates::CurrentState::Lambda([this] {
    GameStates::UnregisterStates(GAME_STATE::GAMEOVER, {&b, &Handler::Run});
    GameStates::RegisterStates(GAME_STATE::GAMEOVER, {&a, &Handler::Run});
  }));
  GameStates::RegisterStates(GAME_STATE::GAMEOVER, {&b, &Handler::Run});
  GameStates::SetCurrent_State_TO(GAME_STATE::GAMEOVER);
  EXPECT_EQ(log, std::vector<int>{2});
}

TEST_F(GameStatesTest, GoBackRunsThePreviousStatesHandlersAgain) {
  GameStates::GoBack();  // empty history: nothing
  EXPECT_EQ(GameStates::currentState, GAME_STATE::EXIT);
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, {&a, &Handler::Run});
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  GameStates::SetCurrent_State_TO(GAME_STATE::SETTINGS);
  GameStates::GoBack();
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
  // MAIN_MENU was entered twice, once directly and once through GoBack, and its handler ran each
  // time.
  EXPECT_EQ(log, (std::vector<int>{1, 1}));
}

class PauseSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VKR_TimeUtility::Reset();
    VKR_Gameplay::isMp = false;
  }
  void TearDown() override {
    VKR_TimeUtility::Reset();
    VKR_Gameplay::isMp = false;
  }
  engine::FakeLoop loop;
};

TEST_F(PauseSwitchTest, PausesOnlyOutsideMultiplayer) {
  VKR_Gameplay::SetIsPaused(true);
  EXPECT_TRUE(VKR_Gameplay::IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  VKR_Gameplay::SetIsPaused(false);
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  // isMp is still false here, so it is the pwf match in hand that makes the game count as
  // multiplayer. The pause request then has no effect and the time scale stays at 1.
  GameManager::Instance()->recentMatch->gameData = std::make_shared<GameData>(GameData{MatchType::pwf});
  EXPECT_TRUE(VKR_Gameplay::IsMultiplayer());
  VKR_Gameplay::SetIsPaused(true);
  EXPECT_FALSE(VKR_Gameplay::IsPaused());
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST(GameManagerTest, LoadSceneEntersTheLoadingStateAndReplacesTheScenes) {
  GameStates::Reset();
  engine::FakeLoop loop;
  loop.runtime.RegisterScene("MainMenu", 1, [](engine::Runtime& rt, engine::Scene&) { rt.CreateObject("menu"); });
  GameManager* manager = GameManager::Instance();
  auto op = GameManager::LoadScene(1, true);
  // No frame has run yet, so LoadScene must enter this state before it returns.
  EXPECT_EQ(GameStates::currentState, GAME_STATE::LOADSCENE);
  loop.Frames(2);
  EXPECT_TRUE(op->IsDone());
  // The object is created by the scene's build function, so finding it shows that scene 1 was
  // really built.
  EXPECT_NE(loop.runtime.FindObject("menu"), nullptr);
  EXPECT_EQ(GameManager::Instance(), manager);  // kept across the load
  GameStates::Reset();
}

}  // namespace
