#pragma once
// A client on a fake clock for tests of the menus: fresh stored settings and
// protected storage, no state handlers, the client's scenes registered, and a UI
// driver to use the screens as a player would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/friends/friends_types.h"
#include "client/league/league_menu_page.h"
#include "client/lobby/live_room_page.h"
#include "client/assets/asset_holder_manager.h"
#include "client/menu_pages/menu_pages.h"
#include "client/menus/client_scenes.h"
#include "client/menus/menu_components.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/player_stores_fixture.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/ui_driver.h"

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    stores_ = std::make_unique<PlayerStoresFixture>(std::string("menu_") + info->test_suite_name() + "_" + info->name());
    engine::ui::EventSystem::Get().Reset();
    ClientContext::Fresh();
    RegisterMenuPages();
    // The lobby's player lists and leagues are pages of the main menu too.
    RegisterFriendsUi();
    RegisterLeagueUi();
    RegisterLiveRoomTypes();
    RegisterClientScenes(loop.runtime);
  }
  void TearDown() override {
    engine::ui::EventSystem::Get().Reset();
    ClientContext::Fresh();
    stores_.reset();
  }

  // Loads a scene and lets it start.
  void Open(const char* scene, int frames = 3) {
    loop.runtime.LoadScene(scene);
    driver.Frames(frames);
  }
  // A bare screen of the standard widgets under a canvas with a UI manager.
  void OpenWidgetsOnly() {
    engine::ui::Json screen = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}, {{"type", "UI_Manager"}}}},
        {"children", {{{"template", "StandardWidgets"}}}}};
    engine::ui::BuildLayout(screen, nullptr, loop.runtime, "widgets");
    driver.Frames();
  }
  const std::filesystem::path& Dir() const { return stores_->Dir(); }

  engine::FakeLoop loop;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};

 private:
  std::unique_ptr<PlayerStoresFixture> stores_;
};
