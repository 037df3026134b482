#pragma once
// Screenshots of the menus at a phone's sizes (held either way), and the layout rules every page keeps:
// each shown text fits its box and stays on the screen, and no two controls cover
// each other. DF_SHOT_DIR keeps a copy of every screenshot, to look at them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/render/game_view.h"

struct ScreenSize {
  int width, height;
};
inline constexpr ScreenSize kPhoneSizes[] = {{1280, 720}, {2400, 1080}, {720, 1280}, {1080, 2400}};

// An offscreen screen of that size over the runtime (the canvas takes its shape); null
// with the reason when it cannot be made.
inline std::unique_ptr<render::GameView> ScreenOf(engine::Runtime& runtime, ScreenSize size, std::string* error) {
  render::VideoOptions video;
  video.width = size.width;
  video.height = size.height;
  video.headless = true;
  const char* content = std::getenv("DF_CONTENT_DIR");
  video.contentDir = content ? content : "content";
  return render::GameView::Create(runtime, video, error);
}

// Draws the screen at each phone size, keeps the shots, and checks the layout rules.
class PageShots {
 public:
  explicit PageShots(engine::Runtime& runtime) : runtime_(runtime) {}

  void Check(const std::string& name, const std::function<void()>& frame) {
    for (const ScreenSize size : kPhoneSizes) {
      SCOPED_TRACE(name + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      std::string error;
      auto view = ScreenOf(runtime_, size, &error);
      ASSERT_NE(view, nullptr) << error;
      frame();
      const auto file = std::filesystem::temp_directory_path() /
                        (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
      EXPECT_EQ(view->Screenshot(file.string()), "");
      if (const char* keep = std::getenv("DF_SHOT_DIR"); keep && *keep)
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove(file);
      for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
    }
  }

 private:
  engine::Runtime& runtime_;
};
