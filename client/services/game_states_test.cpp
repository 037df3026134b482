// The game-state hub: what a change runs, the history it keeps, going back, and
// handler registration and removal.

#include "client/services/client_context.h"
#include "client/services/game_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hub's state is static, so each test starts and ends with a fresh context. Handlers
// registered here point at the test's own log and recorders and must not outlive it.
class GameStatesHub : public testing::Test {
 protected:
  void SetUp() override { ClientContext::Fresh(); }
  void TearDown() override { ClientContext::Fresh(); }

  // Gives handlers a real object and method to bind to, which is what makes two separately built
  // handlers comparable.
  struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void Run() { log->push_back(name); }
  };
  std::vector<std::string> log;
};

TEST_F(GameStatesHub, ChangeRunsTheStatesHandlersInRegistrationOrder) {
  Recorder a{&log, "a"}, b{&log, "b"}, other{&log, "other"};
  GameStates::RegisterStates(GAME_STATE::QUICKPLAY, CurrentState(&a, &Recorder::Run));
  GameStates::RegisterStates(GAME_STATE::LEAGUEPLAY, CurrentState(&other, &Recorder::Run));
  GameStates::RegisterStates(GAME_STATE::QUICKPLAY, CurrentState(&b, &Recorder::Run));
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(GameStates::previousState, GAME_STATE::EXIT);
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  EXPECT_EQ(log.size(), 2u) << "setting the current state again runs nothing";
  // The repeated change returned before touching the history, so EXIT, the starting state, is the
  // only one left behind.
  EXPECT_EQ(GameStates::lastStates, std::vector<GAME_STATE>{GAME_STATE::EXIT});
}

TEST_F(GameStatesHub, HistoryHoldsEachStateOnce) {
  for (GAME_STATE s : {GAME_STATE::MAIN_MENU, GAME_STATE::QUICKPLAY, GAME_STATE::MAIN_MENU, GAME_STATE::QUICKPLAY})
    GameStates::SetCurrent_State_TO(s);
  // After three changes the history is EXIT, MAIN_MENU, QUICKPLAY. Leaving MAIN_MENU a second time
  // removes its old entry and puts it on top, which gives the order expected here.
  EXPECT_EQ(GameStates::lastStates,
            (std::vector<GAME_STATE>{GAME_STATE::EXIT, GAME_STATE::QUICKPLAY, GAME_STATE::MAIN_MENU}))
      << "the state left last is on top";
}

// Back is a full state change, not just a new value: the menu's handler runs once on entering and
// once more on return.
TEST_F(GameStatesHub, GoBackRunsThePreviousStatesHandlersAgain) {
  GameStates::GoBack();
  EXPECT_EQ(GameStates::currentState, GAME_STATE::EXIT) << "an empty history: nothing";
  Recorder menu{&log, "menu"};
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState(&menu, &Recorder::Run));
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  GameStates::SetCurrent_State_TO(GAME_STATE::PROFILE);
  GameStates::GoBack();
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
  EXPECT_EQ(log, (std::vector<std::string>{"menu", "menu"}));
}

TEST_F(GameStatesHub, BackSkipsStatesWithoutAScreenAndNeverFlipsBetweenTwo) {
  for (GAME_STATE s : {GAME_STATE::INITIALIZED, GAME_STATE::TAVRINLOGIN, GAME_STATE::LOGINCOMPLETE,
                       GAME_STATE::LOADSCENE, GAME_STATE::MAIN_MENU, GAME_STATE::LOADSCENE, GAME_STATE::QUICKPLAY,
                       GAME_STATE::PROFILE})
    GameStates::SetCurrent_State_TO(s);
  std::vector<GAME_STATE> walked;
  for (int i = 0; i < 6; ++i) {
    GameStates::GoBack();
    walked.push_back(GameStates::currentState);
  }
  // Before the first Back the history ends in TAVRINLOGIN, LOGINCOMPLETE, MAIN_MENU, LOADSCENE,
  // QUICKPLAY. The second Back skips LOADSCENE and the third LOGINCOMPLETE. The fourth finds only
  // INITIALIZED and EXIT, which have no screen, and empties the history, so the state stays at
  // TAVRINLOGIN from then on.
  EXPECT_EQ(walked, (std::vector<GAME_STATE>{GAME_STATE::QUICKPLAY, GAME_STATE::MAIN_MENU, GAME_STATE::TAVRINLOGIN,
                                             GAME_STATE::TAVRINLOGIN, GAME_STATE::TAVRINLOGIN, GAME_STATE::TAVRINLOGIN}));
}

TEST_F(GameStatesHub, UnregisteringOneOfTwoEqualHandlersRemovesOnlyTheFirst) {
  Recorder a{&log, "a"};
  CurrentState handler(&a, &Recorder::Run);
  GameStates::RegisterStates(GAME_STATE::RESULT, handler);
  GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState(&a, &Recorder::Run));
  // This handler is built anew, yet it matches because it names the same object and method. One of
  // the two registrations remains, hence a single run.
  GameStates::UnregisterStates(GAME_STATE::RESULT, CurrentState(&a, &Recorder::Run));
  GameStates::SetCurrent_State_TO(GAME_STATE::RESULT);
  EXPECT_EQ(log.size(), 1u);
  // A plain action is equal only to its own copies.
  CurrentState plain([&] { log.push_back("plain"); });
  GameStates::RegisterStates(GAME_STATE::GAMEOVER, plain);
  GameStates::UnregisterStates(GAME_STATE::GAMEOVER, CurrentState([] {}));
  // One RESULT handler and the plain action are left: the other lambda matched nothing.
  EXPECT_EQ(GameStates::gameStateEvents.size(), 2u);
  GameStates::UnregisterStates(GAME_STATE::GAMEOVER, plain);
  EXPECT_EQ(GameStates::gameStateEvents.size(), 1u);
}

TEST_F(GameStatesHub, HandlersChangedDuringARunCountFromTheNextRun) {
  GameStates::RegisterStates(GAME_STATE::INGAME, CurrentState([&] {
    log.push_back("first");
    GameStates::RegisterStates(GAME_STATE::INGAME, CurrentState([&] { log.push_back("late"); }));
    GameStates::SetCurrent_State_TO(GAME_STATE::STARTMATCH);  // nested change
  }));
  GameStates::RegisterStates(GAME_STATE::STARTMATCH, CurrentState([&] { log.push_back("nested"); }));
  GameStates::RegisterStates(GAME_STATE::INGAME, CurrentState([&] { log.push_back("second"); }));
  GameStates::SetCurrent_State_TO(GAME_STATE::INGAME);
  // The nested change runs its own handlers to the end before the outer run goes on, so "nested"
  // comes before "second". "late" is missing because the outer run works on a copy of the list
  // taken before it was added.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "nested", "second"}));
  // The rest of the outer run does not set the state again, so the nested change has the last
  // word.
  EXPECT_EQ(GameStates::currentState, GAME_STATE::STARTMATCH);
}

TEST_F(GameStatesHub, AFailingHandlerEndsTheRunAndReachesTheCaller) {
  GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState([] { throw std::runtime_error("boom"); }));
  GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState([&] { log.push_back("after"); }));
  EXPECT_THROW(GameStates::SetCurrent_State_TO(GAME_STATE::RESULT), std::runtime_error);
  EXPECT_TRUE(log.empty());
  // The state is switched before the handlers run, so an exception does not undo the change; it
  // only keeps the later handlers from running.
  EXPECT_EQ(GameStates::currentState, GAME_STATE::RESULT);
}

TEST_F(GameStatesHub, RemoveCurrentStateStepsBackWithoutRunningHandlers) {
  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  GameStates::RegisterStates(GAME_STATE::MAIN_MENU, CurrentState([&] { log.push_back("menu"); }));
  GameStates::RemoveCurrentState(true);
  EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
  // The history is EXIT, MAIN_MENU at this point. The current state takes the previous one, and
  // the previous is then read from the top of the history, which is MAIN_MENU too.
  EXPECT_EQ(GameStates::previousState, GAME_STATE::MAIN_MENU);
  EXPECT_TRUE(log.empty());
}

// Pins the listed states to their numbers, so renumbering one of them fails here. A value without
// a name of its own is printed as its number.
TEST(GameStateNumbers, TheRoomProtocolNumbersStayFixed) {
  const std::pair<GAME_STATE, int> table[] = {
      {GAME_STATE::SPLASH, 0}, {GAME_STATE::MAIN_MENU, 1}, {GAME_STATE::INGAME, 6},
      {GAME_STATE::EXIT, 39}, {GAME_STATE::TAVRINLOGIN, 51}, {GAME_STATE::MATCHMAKING, 63},
      {GAME_STATE::MATCHFOUND, 64}, {GAME_STATE::STARTGAME, 66}, {GAME_STATE::CANCELMATCH, 71},
      {GAME_STATE::INITIALIZED, 79}, {GAME_STATE::LOGINCOMPLETE, 82}, {GAME_STATE::LOADSCENE, 86}};
  for (auto [state, number] : table) EXPECT_EQ(static_cast<int>(state), number) << GameStateName(state);
  EXPECT_EQ(GameStateName(GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE), "SELECTFORMATIONPASSANDPLAYMODE");
  EXPECT_EQ(GameStateName(static_cast<GAME_STATE>(99)), "99");
}

}  // namespace
