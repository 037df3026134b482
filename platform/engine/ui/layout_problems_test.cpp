// The layout rules as a page is drawn: texts judged where their letters are, against the
// controls and the other texts around them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/ui_driver.h"

namespace engine::ui {
namespace {

// Objects are centred on the screen's middle, `position` off it; the fixed advance without a
// renderer makes a 36 px text 18 px a letter and 43 px high.
Json Caption(const std::string& name, const std::string& text, Vec2 pos, Vec2 size) {
  // The inner braces under "components" make a list holding one object. Wrapping is off, so the
  // text stays on one line and its width follows from its letter count.
  return {{"name", name},
          {"rect", {{"size", {size.x, size.y}}, {"position", {pos.x, pos.y}}}},
          {"components", {{{"type", "Text"}, {"text", text}, {"wrap", false}}}}};
}

Json Button(const std::string& name, const std::string& label, Vec2 pos, Vec2 size) {
  Json button = {{"name", name},
                 {"rect", {{"size", {size.x, size.y}}, {"position", {pos.x, pos.y}}}},
                 {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
  // Json::array makes the single child a list; bare braces round one Json value may be read as a
  // copy of that value.
  button["children"] = Json::array({Caption(name + "Label", label, {0, 0}, size)});
  // Replaces the rect Caption wrote, so the label fills the button.
  button["children"][0]["rect"] = "stretch";
  return button;
}

// A caption scaled about its middle, as a word scaled in letter by letter is.
Json Scaled(Json caption, float scale) {
  // Needs a rect written as an object, as Caption writes it; the string form "stretch" cannot take
  // a key.
  caption["rect"]["scale"] = {scale, scale};
  return caption;
}

// An opaque ground with things on it.
Json Panel(const std::string& name, Vec2 pos, Vec2 size, Json children) {
  // The children's positions count from the panel's middle, so a caption at 0, 0 moves with its
  // panel.
  return {{"name", name},
          {"rect", {{"size", {size.x, size.y}}, {"position", {pos.x, pos.y}}}},
          {"components", {{{"type", "Image"}, {"color", "#203040"}}}},
          {"children", children}};
}

// Letters count, not boxes: the 900 wide Title box reaches across Back, but "Hi" is only 36 wide
// and stays clear. A text hidden whole by a panel is no problem, while one hidden in part is:
// OwnRow ends at y 12, and the box of Prize goes on to 25.
TEST(LayoutProblems, TextsOverControlsAndOverEachOtherAreFoundWhereTheirLettersAre) {
  const struct Case {
    const char* what;
    // Order matters, since later objects are drawn over earlier ones: the same caption and button
    // swapped give a differently worded problem.
    Json objects;
    // For the scaled text that is too long, "Welcome" is 7 * 18 = 126 wide and 43 high; half of
    // that is reported as 63x21, against a box of 100x50 halved to 50x25.
    std::vector<std::string> found;  // a part of each problem, in order; none: the page is clean
  } cases[] = {
      {"a label on its own button", Json::array({Button("Play", "Play", {0, 0}, {300, 80})}), {}},
      {"a caption drawn over a button it is no part of",
       Json::array({Button("Play", "Play", {0, 0}, {300, 80}), Caption("News", "Welcome", {0, 40}, {400, 50})}),
       {"News \"Welcome\" lies over the control Play"}},
      {"a button drawn over a caption",
       Json::array({Caption("News", "Welcome", {0, 40}, {400, 50}), Button("Play", "Play", {0, 0}, {300, 80})}),
       {"the control Play lies over News \"Welcome\""}},
      {"two captions crossing",
       Json::array({Caption("Clock", "00:15", {0, 0}, {300, 50}), Caption("Arena", "Arena", {20, 10}, {300, 50})}),
       {"Clock \"00:15\" and Arena \"Arena\" overlap"}},
      {"a wide box whose short centred text stays clear of the button beside it",
       Json::array({Caption("Title", "Hi", {0, 0}, {900, 50}), Button("Back", "Back", {-350, 0}, {150, 80})}), {}},
      {"two lines stacked, their line boxes touching",
       Json::array({Caption("Line1", "Score to win", {0, 0}, {400, 44}), Caption("Line2", "3 goals", {0, 40}, {400, 44})}),
       {}},
      {"a badge on its dot at a button's corner",
       Json::array({Button("Chat", "Chat", {0, 0}, {300, 80}),
                    Panel("BadgeDot", {150, -40}, {48, 48}, Json::array({Caption("Count", "3", {0, 0}, {48, 48})}))}),
       {}},
      {"a pop-up's panel hiding the whole of a caption and a button",
       Json::array({Caption("News", "Welcome", {0, -100}, {400, 50}), Button("Play", "Play", {0, 0}, {300, 80}),
                    Panel("PopUp", {0, -40}, {700, 300}, Json::array({Caption("Ask", "Sure?", {0, 0}, {300, 50})}))}),
       {}},
      {"a row on its ground hiding a caption in part",
       Json::array({Caption("Prize", "Prize pool", {0, 0}, {400, 50}),
                    Panel("OwnRow", {0, -20}, {900, 64}, Json::array({Caption("Rank", "3 ann", {0, 0}, {400, 50})}))}),
       {"Prize \"Prize pool\" and Rank \"3 ann\" overlap"}},
      {"a caption scaled to half, its letters with it", Json::array({Scaled(Caption("Letter", "Welcome", {0, 0}, {300, 50}), 0.5f)}),
       {}},
      {"a caption scaled to nothing draws nothing", Json::array({Scaled(Caption("Letter", "Welcome", {0, 0}, {300, 50}), 0)}), {}},
      {"a scaled caption still too long for its scaled box",
       Json::array({Scaled(Caption("Letter", "Welcome", {0, 0}, {100, 50}), 0.5f)}),
       {"Letter: \"Welcome\" needs 63x21 in 50x25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The event system is shared by the cases, so each starts by resetting it, before its own loop
    // and page exist.
    EventSystem::Get().Reset();
    FakeLoop loop;
    BuildLayout({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", c.objects}}, nullptr,
                loop.runtime, "test");
    // The problems are asked for only after a frame has run on the built page, and while the loop
    // is still alive.
    loop.Frame();
    const std::vector<std::string> problems = LayoutProblems();
    // The counts must match before the loop below may index c.found by problem; a surplus problem
    // is printed to show what was found.
    ASSERT_EQ(problems.size(), c.found.size()) << (problems.empty() ? "" : problems.front());
    // Matching a part of the text leaves the rest of each message free to change, but the order of
    // the problems is fixed.
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_NE(problems[i].find(c.found[i]), std::string::npos) << problems[i];
  }
  EventSystem::Get().Reset();
}

}  // namespace
}  // namespace engine::ui
