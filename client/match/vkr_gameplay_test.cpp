// The session flags: which matches count as multiplayer, who is master, and that a
// multiplayer match cannot be paused.

#include "client/match/vkr_gameplay.h"

#include <gtest/gtest.h>

#include "client/match/game_manager.h"
#include "client/services/client_context.h"
#include "client/services/vkr_time_utility.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"

namespace {

class GameplayFlags : public testing::Test {
 protected:
  void SetUp() override {
    engine::StoredSettings::InstallDefault(nullptr);
    ClientContext::Fresh();
  }
  void TearDown() override {
    // A pause also sets the engine's time scale to 0, so it is lifted before the next test.
    VKR_TimeUtility::SetPaused(false);
    ClientContext::Fresh();
  }
  void Recent(MatchType type) { GameManager::Instance()->recentMatch.gameData.matchType = type; }
  engine::FakeLoop loop;
};

struct FlagCase {
  MatchType recent;
  bool isMp;
  bool multiplayer;
};

// The last row repeats passandplay with isMp set, which alone makes the session multiplayer
// whatever the recent match is.
TEST_F(GameplayFlags, MultiplayerMasterAndPauseFollowTheRecentMatch) {
  const FlagCase cases[] = {
      {MatchType::oneononeBet, false, true},  {MatchType::pwf, false, true},
      {MatchType::leagueGamePlay, false, true}, {MatchType::passandplay, false, false},
      {MatchType::timeChallenge, false, false}, {MatchType::tournament, false, false},
      {MatchType::pwfLeague, false, false},   {MatchType::none, false, false},
      {MatchType::passandplay, true, true},
  };
  for (const FlagCase& c : cases) {
    // The type's number times ten plus isMp keeps the two passandplay rows apart in a failure
    // message.
    SCOPED_TRACE(static_cast<int>(c.recent) * 10 + c.isMp);
    Recent(c.recent);
    VKR_Gameplay::isMp = c.isMp;
    // Starting from false tells the local rule from the stored flag: IsMaster must then be true
    // only for the local rows.
    VKR_Gameplay::m_IsMaster = false;
    EXPECT_EQ(VKR_Gameplay::IsMultiplayer(), c.multiplayer);
    EXPECT_EQ(VKR_Gameplay::IsMaster(), !c.multiplayer) << "a local match is always master";

    VKR_Gameplay::SetIsMaster(true);
    EXPECT_EQ(VKR_Gameplay::m_IsMaster, c.multiplayer) << "the master flag is only set in multiplayer";

    // A scale other than 1 shows that resuming brings back the scale before the pause and not a
    // fixed 1.
    engine::Time::SetTimeScale(0.5);
    VKR_Gameplay::SetIsPaused(true);
    EXPECT_EQ(VKR_Gameplay::IsPaused(), !c.multiplayer);
    EXPECT_EQ(engine::Time::TimeScale(), c.multiplayer ? 0.5 : 0.0);
    VKR_Gameplay::SetIsPaused(false);
    EXPECT_FALSE(VKR_Gameplay::IsPaused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.5) << "resuming restores the scale";
  }
}

TEST_F(GameplayFlags, PausingInMultiplayerResumesALocalPause) {
  Recent(MatchType::passandplay);
  VKR_Gameplay::SetIsPaused(true);
  ASSERT_TRUE(VKR_Gameplay::IsPaused());
  // The pause began in a local match; once isMp is set, a request for true reaches the time
  // utility as false and so lifts it.
  VKR_Gameplay::SetIsMultiplayer(true);
  VKR_Gameplay::SetIsPaused(true);
  EXPECT_FALSE(VKR_Gameplay::IsPaused());
}

TEST_F(GameplayFlags, CurrentLevelIsTheActiveScene) {
  loop.runtime.RegisterScene("Gameplay", 2, {});
  ASSERT_TRUE(loop.runtime.LoadScene(2));
  // The load is given one loop frame before the active scene is read.
  loop.Frame();
  EXPECT_EQ(VKR_Gameplay::CurrentLevel(), 2);
  EXPECT_EQ(VKR_Gameplay::CurrentLevelName(), "Gameplay");
}

}  // namespace
