// The CPU time of a frame of the main menu as the game draws it (software renderer,
// offscreen), at 1280x720 and 1920x1080: a frame where something changed (a label's
// text: drawn again only where it changed), the whole frame drawn again, and the
// idle frame where nothing changed (not drawn again).
// Measured as this process's CPU time, so a busy machine does not inflate it.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/menu_pages/menu_pages.h"
#include "client/menus/client_scenes.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/log/log.h"
#include "platform/render/game_view.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Result {
  double changed = 0, whole = 0, idle = 0;
};

Result Measure(int width, int height, const std::string& content, const std::filesystem::path& data) {
  engine::FakeLoop loop;
  engine::StoredSettings::InstallDefault(std::make_unique<engine::StoredSettings>(data / "settings.json"));
  PlayerSettings::InstallSecrets(std::make_unique<engine::ProtectedStorage>(data / "secrets.bin", data / "key.bin"));
  PlayerSettings::SetLocalPlayerID("ann");
  PlayerSettings::SetCountry("Kenya");
  PlayerSettings::SetIsLoggedIn(true);
  GameStates::Reset();

  render::VideoOptions video;
  video.width = width;
  video.height = height;
  video.headless = true;
  video.contentDir = content;
  std::string error;
  auto view = render::GameView::Create(loop.runtime, video, &error);
  if (!view) {
    std::fprintf(stderr, "bench_menu: no screen: %s\n", error.c_str());
    std::exit(1);
  }
  RegisterMenuPages();
  RegisterClientScenes(loop.runtime);
  loop.runtime.LoadScene("MainMenu");
  engine::ui::UiDriver driver(loop.runtime, *loop.clock);
  driver.Frames(30, 1.0 / 60);
  auto* name = driver.Get("UserName").GetComponent<engine::ui::Text>();

  const int frames = 120;
  Result r;
  double start = CpuMs();
  for (int i = 0; i < frames; ++i) {
    if (name) name->SetText(i % 2 ? "ann" : "bob");
    driver.Frames(1, 1.0 / 60);
  }
  r.changed = (CpuMs() - start) / frames;
  start = CpuMs();
  for (int i = 0; i < frames; ++i) {
    view->RedrawAll();
    driver.Frames(1, 1.0 / 60);
  }
  r.whole = (CpuMs() - start) / frames;
  start = CpuMs();
  for (int i = 0; i < frames; ++i) driver.Frames(1, 1.0 / 60);
  r.idle = (CpuMs() - start) / frames;

  view.reset();
  GameStates::Reset();
  PlayerSettings::InstallSecrets(nullptr);
  engine::StoredSettings::InstallDefault(nullptr);
  return r;
}

}  // namespace

int main() {
  dflog::SetConsoleEnabled(false);
  const char* dir = std::getenv("DF_CONTENT_DIR");
  const std::string content = dir && *dir ? dir : "content";
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "df_bench_menu";
  std::filesystem::create_directories(data);
  std::printf("main menu frame, CPU time per frame (software renderer, offscreen)\n");
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    const Result r = Measure(w, h, content, data);
    std::printf("  %4dx%-4d  a label changed: %6.2f ms   whole frame: %6.2f ms   nothing changed: %6.2f ms\n", w, h,
                r.changed, r.whole, r.idle);
  }
  std::filesystem::remove_all(data);
  return 0;
}
