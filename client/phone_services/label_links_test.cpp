// A label's links pressed as a player presses them: the press lands on the label,
// the profile link under it opens that player's menu, a press beside every link
// or with no menu open does nothing.
#include <gtest/gtest.h>

#include "client/phone_services/label_links.h"
#include "client/phone_services/open_profile_text.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_driver.h"

namespace {

using engine::ui::Json;

// Builds a one-line label from JSON with the link reader and the profile opener on the same
// object, then records the player ids for which a menu is asked.
class ProfileLinks : public testing::Test {
 protected:
  void SetUp() override {
    // The event system is shared by the whole process, so it is reset before and after each test.
    engine::ui::EventSystem::Get().Reset();
    // The layout below names its components by type; registering the names lets the loader create
    // them.
    engine::ui::RegisterComponentType("LabelLinks", [](engine::GameObject& o, const Json&, engine::ui::LayoutBinder&) {
      o.AddComponent<LabelLinks>();
    });
    engine::ui::RegisterComponentType("OpenProfileText", [](engine::GameObject& o, const Json&, engine::ui::LayoutBinder&) {
      o.AddComponent<OpenProfileText>();
    });
    // Headless metrics: every character is half the font size wide (20 here: 10 each).
    const Json canvas = Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Line", "rect": {"size": [400, 40], "position": [0, 0]},
       "components": [{"type": "Text", "fontSize": 20, "align": "left", "wrap": false}, {"type": "LabelLinks"}, {"type": "OpenProfileText"}]}]})");
    engine::ui::BuildLayout(canvas, nullptr, loop.runtime, "test");
    driver.Frames();
    line = driver.FindAny("Line");
    // The first link is split by bold and includes its trailing blank, and "ann" is linked twice.
    // That covers both ways in which several runs belong to one id.
    line->GetComponent<engine::ui::Text>()->SetText(
        "hi <link=\"ann\"><b>@a</b>nn </link>and <link=\"bob\">@bob</link> <link=\"ann\">@ann</link>");
    OpenProfileText::SetPlayerMenu([this](const std::string& id) { menus.push_back(id); });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be removed before the fixture is freed.
    OpenProfileText::SetPlayerMenu(nullptr);
    engine::ui::EventSystem::Get().Reset();
  }
  engine::FakeLoop loop;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};
  engine::GameObject* line = nullptr;
  std::vector<std::string> menus;
};

TEST_F(ProfileLinks, TheLinkUnderAPositionIsFoundByItsPlaceInTheLine) {
  const auto& links = *line->GetComponent<LabelLinks>();
  const engine::ui::Rect box = engine::ui::WorldRectOf(*line);
  // With ten units per character, "hi " fills 0 to 30, the first link 30 to 80, "and " 80 to 120,
  // "@bob" 120 to 160 and the last "@ann" 170 to 210. So 35 and 55 fall in the bold and plain
  // parts of one link, and 185 gives index 0 again. The points -5 and 300 lie outside the text.
  const struct {
    float x;
    int index;
    const char* id;
  } cases[] = {{5, -1, ""}, {35, 0, "ann"}, {55, 0, "ann"}, {85, -1, ""}, {135, 1, "bob"}, {185, 0, "ann"}, {-5, -1, ""}, {300, -1, ""}};
  for (const auto& c : cases) {
    const int index = links.FindIntersectingLink(box.x + c.x, box.Center().y);
    EXPECT_EQ(index, c.index) << c.x;
    EXPECT_EQ(links.LinkId(index), c.id) << c.x;
  }
  EXPECT_EQ(links.LinkId(2), "") << "two links, one of them twice";
}

TEST_F(ProfileLinks, APressOnAProfileLinkOpensThatPlayersMenuAndNothingElseDoes) {
  EXPECT_TRUE(driver.Press("@bob"));
  // The press counts as taken because the label itself receives it, yet no link is hit and no menu
  // is added.
  EXPECT_TRUE(driver.Press("hi"));
  EXPECT_TRUE(driver.Press("and"));
  EXPECT_EQ(menus, std::vector<std::string>{"bob"});
  OpenProfileText::SetPlayerMenu(nullptr);
  EXPECT_TRUE(driver.Press("@bob")) << "with no chat window open the press goes nowhere";
  EXPECT_EQ(menus, std::vector<std::string>{"bob"});
}

}  // namespace
