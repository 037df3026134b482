#pragma once
// The menus as a player uses them, through the UI driver, with the client's services
// talking to a game server on loopback. Helpers run frames until an answer arrived.

#include <functional>
#include <string>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/menus/client_services.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/paced_frames.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/input_field.h"
#include "platform/http/curl_http_client.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/menu_support/menu_test_support.h"

// Frames run until the loopback answers arrived, and the look-ups the menu tests share.
class LoopbackMenuTest : public MenuTest {
 protected:
  // Runs frames (letting the loopback server answer) until `done`, kept to about real time.
  bool RunUntil(const std::function<bool()>& done) {
    return engine::FramesUntil(done, [this] { driver.Frames(); }, 1.0 / 30);
  }
  // Empties the field as a player would (Backspace) and types the text.
  void Retype(std::string_view field, std::string_view text) {
    driver.Press(field);
    if (auto* input = driver.Get(field).GetComponent<engine::ui::InputField>())
      for (std::size_t i = input->GetText().size(); i > 0; --i) engine::ui::EventSystem::Get().KeyDown(engine::ui::Key::End),
          engine::ui::EventSystem::Get().KeyDown(engine::ui::Key::Backspace);
    driver.Type(field, text);
  }
  // Every component of that type in the active scene, in tree order.
  template <class T>
  std::vector<T*> AllOf() {
    std::vector<T*> out;
    for (engine::GameObject* root : loop.runtime.ActiveScene().RootObjects())
      for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
  }
  Page_ID OpenPage() const { return UI_Manager::Instance() ? UI_Manager::Instance()->OpenPage : Page_ID::None; }
  bool Loading() const { return driver.IsShown("LoadingOverlay"); }
};

class BackendMenuTest : public LoopbackMenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    APIManager::ResetToken();
    settings.DEV_SERVER_BASEURL = server.BaseUrl();
    settings.PROD_SERVER_BASEURL = server.BaseUrl();
    services = ClientServices::Start(loop.runtime, client, settings);
    driver.Frames();
  }
  void TearDown() override {
    loop.runtime.DestroyImmediate(&services->Owner());
    APIManager::ResetToken();
    MenuTest::TearDown();
  }

  // A player whose session is open, as after a log-in.
  void SignIn(const std::string& name = "ann") {
    PlayerSettings::Login(name, "pw-1234");
    PlayerSettings::SetIsLoggedIn(true);
    PlayerSettings::SetIsGuest(false);
    APIManager::SetToken("b tok-1");
  }
  // Runs frames until the server saw `count` requests to `path` and their answers were shown.
  bool Answered(std::string_view path, std::size_t count = 1) {
    return RunUntil([&] { return server.RequestsTo(path).size() >= count; }) && RunUntil([&] { return !Loading(); });
  }

  fakes::FakeGameServer server;
  http::CurlHttpClient client;
  GlobalSettings settings;
  ClientServices* services = nullptr;
};
