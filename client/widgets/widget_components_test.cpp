// A layout names its pages and widgets by their ids' names: every id, the latest too,
// is the screen the manager opens under it.

#include "client/widgets/widget_components.h"

#include <gtest/gtest.h>

#include <string>

#include "client/services/page.h"
#include "client/services/ui_manager.h"
#include "client/services/widget.h"
#include "platform/engine/test_support.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/ui/ui_driver.h"

namespace {

using engine::ui::Json;

// Builds one screen object. It is named after its id so the driver can find it by that name, and
// it carries a CanvasGroup because the test reads visibility from its alpha.
Json Screen(const std::string& type, const std::string& key, const std::string& id) {
  return {{"name", id}, {"components", {{{"type", "CanvasGroup"}}, {{"type", type}, {key, id}}}}};
}

TEST(LayoutScreenIds, EveryNamedPageAndWidgetOpensUnderItsId) {
  engine::FakeLoop loop;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};
  RegisterWidgetComponents();
  // LeagueLobby is last in the list but is the starting page, so opening the first page by default
  // would fail the test.
  const Page_ID pages[] = {Page_ID::MainMenu, Page_ID::LeaderboardHeader, Page_ID::TournamentList,
                           Page_ID::TournamentHub, Page_ID::LeagueLobby};
  const Widget_ID widgets[] = {Widget_ID::DownloadWidget, Widget_ID::ComentatorWidget, Widget_ID::WinLossOffline,
                               Widget_ID::VideoCall};
  Json children = Json::array();
  for (Page_ID id : pages) children.push_back(Screen("Page", "PageID", NameOf(id)));
  for (Widget_ID id : widgets) children.push_back(Screen("Widget", "WidgetID", NameOf(id)));
  const Json scene = {{"name", "Scene"},
                      {"components", {{{"type", "UI_Manager"}, {"StartingPage", "LeagueLobby"}}}},
                      {"children", children}};
  ASSERT_NE(engine::ui::BuildLayout(scene, nullptr, loop.runtime, "scene"), nullptr);
  // Lets the built components run their start-up before the manager and its starting page are
  // checked.
  driver.Frames(2);
  UI_Manager* ui = UI_Manager::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->OpenPage, Page_ID::LeagueLobby);
  // Visible means an alpha of exactly 1; a screen part way through a fade counts as hidden.
  const auto shown = [&](const std::string& name) {
    return driver.FindAny(name)->GetComponent<engine::CanvasGroup>()->alpha == 1;
  };
  EXPECT_TRUE(shown("LeagueLobby"));
  for (Page_ID id : pages) {
    ui->GoToPage(id);
    // Checks every page after each move, 5 by 5, so a page left visible behind the new one fails
    // too.
    for (Page_ID other : pages) EXPECT_EQ(shown(NameOf(other)), other == id) << NameOf(id) << " open, " << NameOf(other);
  }
  // Widgets are added without removing the earlier ones, so each is checked only for being on
  // itself.
  for (Widget_ID id : widgets) {
    ui->AddWidget(id);
    auto* widget = driver.FindAny(NameOf(id))->GetComponent<Widget>();
    EXPECT_EQ(widget->WidgetID, id);
    EXPECT_TRUE(widget->IsOn()) << NameOf(id);
    EXPECT_TRUE(shown(NameOf(id))) << NameOf(id);
  }
}

}  // namespace
