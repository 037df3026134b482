// The API client on the engine: singleton components, the session in the stored
// settings and protected storage, timers as routines.
#include "client/api/engine_api_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/api/auth_manager.h"
#include "client/services/vkr_timer.h"
#include "platform/engine/test_support.h"

namespace {

// Points data and key folders at a temporary folder, so the tests leave the user's own stored
// values alone. Timers are shared by the whole process, hence the reset on both sides of a test.
// The folder is declared before the loop and so is removed after the loop is destroyed.
class OnTheEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DF_DATA_DIR", (folder.path / "data").c_str(), 1);
    setenv("DF_KEY_DIR", (folder.path / "keys").c_str(), 1);
    VKR_Timer::Reset();
  }
  void TearDown() override {
    VKR_Timer::Reset();
    unsetenv("DF_DATA_DIR");
    unsetenv("DF_KEY_DIR");
  }
  engine::TempFolder folder{"api_engine"};
  engine::FakeLoop loop;
};

TEST_F(OnTheEngine, TheManagersAreSingletonComponents) {
  APIManager* api = APIManager::Instance();
  ASSERT_NE(api, nullptr);
  EXPECT_EQ(APIManager::Instance(), api);
  AuthManager* auth = AuthManager::Instance();
  ASSERT_NE(auth, nullptr);
  EXPECT_EQ(loop.runtime.FindObjectsOfType<APIManager>().size(), 1u);
  loop.Frame();  // its Update polls its own client without anything in flight
}

TEST_F(OnTheEngine, TheSessionIsStoredWithThePasswordProtected) {
  engine::StoredSettings settings;
  EngineApiEnvironment environment(settings);
  environment.StoreLogin("ann", "pw-secret");
  // The same login again shows that calls are counted, not users: the count goes from 0 to 1 to 2.
  environment.StoreLogin("ann", "pw-secret");
  environment.StoreCountry("Kenya");
  environment.StoreOffline(false);
  EXPECT_EQ(settings.GetString("pID"), "ann");
  EXPECT_EQ(settings.GetInt("LoginCount"), 2);
  EXPECT_EQ(settings.GetInt("Guest"), 0);
  EXPECT_EQ(settings.GetString("country"), "Kenya");
  EXPECT_EQ(settings.GetInt("Offline"), 0);
  EXPECT_FALSE(settings.HasKey("Password")) << "never in the plain store";
  EXPECT_EQ(environment.StoredPassword(), "pw-secret");
  EXPECT_EQ(environment.LoginCount(), 2);
}

TEST_F(OnTheEngine, TimersRunOnTheMainLoopAfterTheirPause) {
  APIManager* api = APIManager::Instance();
  int ran = 0;
  api->Environment().After(1.0, [&] { ++ran; });
  // Two frames of 0.4 s make 0.8 s, short of the 1.0 s pause; the next two reach 1.6 s and the
  // timer fires.
  loop.Frames(2, 0.4);
  EXPECT_EQ(ran, 0);
  loop.Frames(2, 0.4);
  EXPECT_EQ(ran, 1);
  // Four more seconds would reveal a timer that repeats.
  loop.Frames(10, 0.4);
  EXPECT_EQ(ran, 1) << "once";
}

}  // namespace
