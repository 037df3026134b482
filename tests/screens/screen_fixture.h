#pragma once
// The game as the executable runs it, headless on a fake clock: the client on an
// offscreen screen with scripted input, a fresh data folder (a new player), and
// screenshots read back as pixels. Places on the screen come from the UI's own
// resolved rects, so checks follow the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game/client_app.h"
#include "client/assets/asset_holder_manager.h"
#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/render/game_view.h"
#include "platform/render/png_image.h"
#include "tests/screens/shot_support.h"

class GameScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::make_unique<engine::TempFolder>(std::string("screen_") + info->name());
    std::filesystem::create_directories(folder->path / "keys");
    ::setenv("DF_DATA_DIR", folder->path.c_str(), 1);
    ::setenv("DF_KEY_DIR", (folder->path / "keys").c_str(), 1);
    PlayerSettings::InstallSecrets(std::make_unique<engine::ProtectedStorage>(
        folder->path / "secrets.bin", folder->path / "keys" / "key.bin"));
    ClientContext::Fresh();

    std::string error;
    view = render::GameView::Create(loop.runtime, Video(), &error);
    ASSERT_NE(view, nullptr) << error;
    auto scripted = std::make_unique<render::ScriptedInput>();
    input = scripted.get();
    view->SetInput(std::move(scripted));
    app = std::make_unique<ClientApp>(loop.runtime);
  }
  void TearDown() override {
    app.reset();
    view.reset();
    ClientContext::Fresh();
    PlayerSettings::InstallSecrets(nullptr);
    ::unsetenv("DF_DATA_DIR");
    ::unsetenv("DF_KEY_DIR");
  }

  // The screen the game draws on (a fixture for other screen shapes gives its own).
  virtual render::VideoOptions Video() const { return HeadlessVideo(); }

  void Seconds(double seconds) { driver.Seconds(seconds, 1.0 / 60); }
  void Frame() { driver.Frames(1, 1.0 / 60); }

  // DF_KEEP_SHOTS names a folder that keeps a copy of every screenshot, to look at.
  render::PngImage Shot(const std::string& name = "shot.png") {
    const std::filesystem::path path = folder->path / name;
    render::PngImage image = ReadShot(view->Screenshot(path.string()), path);
    if (const char* keep = std::getenv("DF_KEEP_SHOTS"); keep && *keep) {
      std::error_code ignored;
      std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::replace(test.begin(), test.end(), '/', '_');  // a parameterised test's name holds its parameter
      std::filesystem::copy_file(path, std::filesystem::path(keep) / (test + "_" + name),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
    }
    return image;
  }

  // Where the object is drawn on the screen, in screen pixels.
  render::Rect OnScreen(std::string_view nameOrLabel) {
    return view->Ui().ToCanvas(engine::ui::WorldRectOf(driver.Get(nameOrLabel)));
  }
  // A player's press at that place on the screen (screen pixels).
  void TapAt(const render::Rect& r) {
    input->Tap(r.x + r.w / 2, r.y + r.h / 2);
    Frame();
  }
  // A press on the object with that name or label, where it is drawn.
  void Press(std::string_view nameOrLabel) { TapAt(OnScreen(nameOrLabel)); }
  // A stored player playing offline, on the main menu.
  void OnTheMainMenuOffline() {
    PlayerSettings::Login("ann", "pw-123");
    PlayerSettings::SetIsLoggedIn(true);
    PlayerSettings::SetIsOffline(true);
    loop.runtime.LoadScene("MainMenu");
    Seconds(0.5);
  }

  engine::FakeLoop loop;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};
  std::unique_ptr<engine::TempFolder> folder;
  std::unique_ptr<render::GameView> view;
  render::ScriptedInput* input = nullptr;
  std::unique_ptr<ClientApp> app;
};

// Light text on the dark pitch-green screens.
inline bool IsWhite(render::Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// The box around the pixels of the rect that pass `test`.
inline render::Rect InkBox(const render::PngImage& image, const render::Rect& rect,
                           const std::function<bool(render::Color)>& test) {
  float x0 = rect.x + rect.w, y0 = rect.y + rect.h, x1 = rect.x, y1 = rect.y;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x)
      if (test(image.At(x, y))) {
        x0 = std::min(x0, static_cast<float>(x)), x1 = std::max(x1, static_cast<float>(x + 1));
        y0 = std::min(y0, static_cast<float>(y)), y1 = std::max(y1, static_cast<float>(y + 1));
      }
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
