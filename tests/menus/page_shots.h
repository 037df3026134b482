#pragma once
// Screenshots of the menus at a phone's sizes, and the layout rules every page keeps:
// each shown text fits its box and stays on the screen, and no two controls cover
// each other. DF_SHOT_DIR keeps a copy of every screenshot, to look at them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/render/game_view.h"

struct ScreenSize {
  int width, height;
};
inline constexpr ScreenSize kPhoneSizes[] = {{1280, 720}, {2400, 1080}};

// What breaks the layout rules on the screen as it is drawn now.
inline std::vector<std::string> LayoutProblems(const engine::ui::Rect& screen) {
  using engine::ui::DrawItem;
  std::vector<std::string> problems;
  const auto items = engine::ui::BuildDrawList();
  auto inside = [](const engine::ui::Rect& r, const engine::ui::Rect& box, float slack) {
    return r.x >= box.x - slack && r.y >= box.y - slack && r.x + r.width <= box.x + box.width + slack &&
           r.y + r.height <= box.y + box.height + slack;
  };
  // Only what is drawn after the last screen-wide backdrop can be seen (and pressed).
  std::size_t first = 0;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == DrawItem::Kind::Image && inside(screen, items[i].rect, 1) && items[i].color.a > 0.3f) first = i;
  std::vector<const DrawItem*> controls;
  for (std::size_t i = first; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const engine::ui::Rect seen = item.clip.Intersect(item.rect);
    if (seen.Empty()) continue;  // scrolled out of its view
    const std::string name = item.object ? item.object->Name() : "?";
    if (item.kind == DrawItem::Kind::Text && item.text && !item.text->GetText().empty()) {
      const auto need = item.text->PreferredSize(item.text->wordWrap ? item.rect.width : 0);
      if (need.x > item.rect.width + 2 || need.y > item.rect.height + 2)
        problems.push_back(name + ": \"" + item.text->GetText() + "\" needs " + std::to_string(int(need.x)) + "x" +
                           std::to_string(int(need.y)) + " in " + std::to_string(int(item.rect.width)) + "x" +
                           std::to_string(int(item.rect.height)));
      // Inside a scrolled view the mask clips on purpose; elsewhere the whole box must be on the screen.
      const bool masked = !inside(screen, item.clip, 1);
      if (!inside(masked ? seen : item.rect, screen, 1)) problems.push_back(name + ": off the screen");
    }
    if (item.kind == DrawItem::Kind::Image && item.object && item.object->GetComponent<engine::ui::Selectable>())
      controls.push_back(&item);
  }
  for (std::size_t i = 0; i < controls.size(); ++i)
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const auto a = controls[i]->clip.Intersect(controls[i]->rect);
      const auto b = controls[j]->clip.Intersect(controls[j]->rect);
      const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      if (w > 2 && h > 2)
        problems.push_back(controls[i]->object->Name() + " and " + controls[j]->object->Name() + " overlap");
    }
  return problems;
}

// Draws the screen at each phone size, keeps the shots, and checks the layout rules.
class PageShots {
 public:
  explicit PageShots(engine::Runtime& runtime) : runtime_(runtime) {}

  void Check(const std::string& name, const std::function<void()>& frame) {
    for (const ScreenSize size : kPhoneSizes) {
      SCOPED_TRACE(name + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
      render::VideoOptions video;
      video.width = size.width;
      video.height = size.height;
      video.headless = true;
      const char* content = std::getenv("DF_CONTENT_DIR");
      video.contentDir = content ? content : "content";
      std::string error;
      auto view = render::GameView::Create(runtime_, video, &error);
      ASSERT_NE(view, nullptr) << error;
      frame();
      const auto file = std::filesystem::temp_directory_path() /
                        (name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
      EXPECT_EQ(view->Screenshot(file.string()), "");
      if (const char* keep = std::getenv("DF_SHOT_DIR"); keep && *keep)
        std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      std::filesystem::remove(file);
      const engine::ui::Rect screen = ScreenRectOf();
      for (const std::string& p : LayoutProblems(screen)) ADD_FAILURE() << p;
    }
  }

 private:
  static engine::ui::Rect ScreenRectOf() {
    const auto roots = engine::ui::Canvas::RootCanvases();
    return roots.empty() ? engine::ui::Canvas::DefaultScreenRect() : roots.front()->ScreenRect();
  }
  engine::Runtime& runtime_;
};
