// The game's screen draws a frame only when something on it changed (and refreshes
// the window now and then), so an idle menu costs little.

#include "platform/render/game_view.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_driver.h"

namespace render {
namespace {

TEST(GameViewTest, AFrameLikeTheLastIsNotDrawnAgain) {
  engine::FakeLoop loop;
  VideoOptions options;
  options.headless = true;
  const char* content = std::getenv("DF_CONTENT_DIR");
  options.contentDir = content ? content : "content";
  std::string error;
  auto view = GameView::Create(loop.runtime, options, &error);
  ASSERT_NE(view, nullptr) << error;
  engine::ui::BuildLayout(engine::ui::Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Label", "rect": {"size": [400, 80]}, "components": [{"type": "Text", "text": "one"}]}]})"),
                          nullptr, loop.runtime);
  engine::ui::UiDriver driver(loop.runtime, *loop.clock);
  driver.Frames(1, 0.01);
  const long first = view->DrawnFrames();
  EXPECT_GE(first, 1);
  driver.Frames(10, 0.01);
  EXPECT_EQ(view->DrawnFrames(), first) << "nothing changed";

  driver.Get("Label").GetComponent<engine::ui::Text>()->SetText("two");
  driver.Frames(1, 0.01);
  EXPECT_EQ(view->DrawnFrames(), first + 1) << "a changed text is drawn";
  EXPECT_EQ(driver.Read("Label"), "two");

  driver.Frames(100, 0.02);  // two seconds: the window is refreshed now and then
  EXPECT_GE(view->DrawnFrames(), first + 2);
  EXPECT_LE(view->DrawnFrames(), first + 4);
}

}  // namespace
}  // namespace render
