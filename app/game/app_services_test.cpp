// The game's own start-up: every service of the table runs in the app at its moment,
// each once, and its component lives once however the scenes change.

#include "app/game/app_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/game/client_app.h"
#include "client/api/app_handler.h"
#include "client/api/global_settings.h"
#include "client/diagnostics/errlog.h"
#include "client/diagnostics/errlog_data.h"
#include "client/diagnostics/log_saver_and_sender.h"
#include "client/phone_services/auto_set_language.h"
#include "client/phone_services/push_messaging_handler.h"
#include "client/phone_services/show_notification.h"
#include "client/service_pages/small_components.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/time_utility.h"
#include "client/services/ui_manager.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/test_support.h"

namespace {

class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.path / "keys");
    ::setenv("DF_DATA_DIR", folder.path.c_str(), 1);
    ::setenv("DF_KEY_DIR", (folder.path / "keys").c_str(), 1);
    PlayerSettings::InstallSecrets(
        std::make_unique<engine::ProtectedStorage>(folder.path / "secrets.bin", folder.path / "keys" / "key.bin"));
    ClientContext::Fresh();
    app = std::make_unique<ClientApp>(loop.runtime);
    loop.Frames(10, 1.0 / 30);
  }
  void TearDown() override {
    app.reset();
    ClientContext::Fresh();
    PlayerSettings::InstallSecrets(nullptr);
    ::unsetenv("DF_DATA_DIR");
    ::unsetenv("DF_KEY_DIR");
  }
  template <class T>
  size_t Live() const {
    return loop.runtime.FindObjectsOfType<T>(true).size();
  }
  // Each kind of service component, and how many are alive.
  std::vector<std::pair<const char*, size_t>> Components() const {
    return {{"errlog", Live<errlog>()},
            {"errlogdata", Live<errlogdata>()},
            {"LogSaverAndSender", Live<LogSaverAndSender>()},
            {"TimeUtility", Live<TimeUtility>()},
            {"PushMessagingHandler", Live<PushMessagingHandler>()},
            {"ShowNotification", Live<ShowNotification>()},
            {"AppHandler", Live<AppHandler>()},
            {"AppIdSetter", Live<AppIdSetter>()}};
  }

  engine::TempFolder folder{"app_start"};
  engine::FakeLoop loop;
  std::unique_ptr<ClientApp> app;
};

TEST_F(AppStart, EveryServiceOfTheTableStartsOnceAndStaysOnceAcrossScenes) {
  const auto& started = app->Services().Started();
  for (const AppServices::Service& service : AppServices::Table())
    EXPECT_EQ(std::count(started.begin(), started.end(), service.name), 1) << service.name;
  EXPECT_EQ(started.size(), AppServices::Table().size());

  // The settings read by the splash's content step set the room id once.
  EXPECT_EQ(AppIdSetter::RoomAppId(), GlobalSettings::Instance().devAppId);
  for (auto [name, count] : Components()) EXPECT_EQ(count, 1u) << name;
  // The first start asks for the country; with no geolocation address set it ends at
  // once, and its overlay does not stay over the log-in page.
  EXPECT_FALSE(UI_Manager::Instance()->OpenWidgets.count(Widget_ID::LoadingOverlay));

  for (int i = 0; i < 2; ++i) {
    loop.runtime.LoadScene("MainMenu");
    loop.Frames(3, 1.0 / 30);
    loop.runtime.LoadScene("Splash");
    loop.Frames(3, 1.0 / 30);
  }
  EXPECT_EQ(app->Services().Started().size(), AppServices::Table().size()) << "a scene load starts nothing again";
  for (auto [name, count] : Components()) EXPECT_EQ(count, 1u) << name << " after the scene loads";
}

TEST_F(AppStart, TheNetworkSessionsStateHandlersAreInTheHubOnceAndLeaveWithIt) {
  auto handlers = [] {
    return std::count_if(GameStates::gameStateEvents.begin(), GameStates::gameStateEvents.end(),
                         [](const GameStateEvent& e) { return e.state == GAME_STATE::MATCHFOUND; });
  };
  loop.runtime.LoadScene("Splash");
  loop.Frames(3, 1.0 / 30);
  const auto once = handlers();
  ASSERT_GE(once, 1) << "the session listens for a found match";
  for (int i = 0; i < 3; ++i) {
    loop.runtime.LoadScene("Splash");  // a scene that leaves the hub as it is
    loop.Frames(3, 1.0 / 30);
  }
  EXPECT_EQ(handlers(), once) << "a scene load adds no second handler";
  app.reset();
  EXPECT_LT(handlers(), once) << "the session's handlers leave with it";
  // Nothing of the session that went runs (a handler left behind would use it after its end).
  GameStates::SetCurrent_State_TO(GAME_STATE::MATCHFOUND);
}

}  // namespace
