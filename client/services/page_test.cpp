/*
 * Tests how pages and widgets wake, hide and toggle under a UI manager, and how PlayerSettings
 * maps to stored keys. The screen classes append their callbacks to one shared log, gCalls, so a
 * test can check both which callbacks ran and in what order. SetUp builds the same small scene for
 * each screen test: two pages, a widget with a canvas group and one without.
 */
#include "client/services/page.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "client/services/ui_manager.h"
#include "client/services/player_settings.h"
#include "client/services/widget.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"

namespace {

// Shared by the screens of a test; SetUp clears it before the scene is built, so the waking calls
// are part of the log.
std::vector<std::string> gCalls;

class MenuPage : public Page {
 public:
  void OnToggle(bool on, const StateData&) override { gCalls.push_back(std::string("page toggle ") + (on ? "on" : "off")); }
 protected:
  // Recording alpha here shows the order of work in Page::Awake: 1 means that the page has not
  // been hidden yet.
  void OnAwake() override { gCalls.push_back("page awake alpha=" + std::to_string(int(_canvasGroup->alpha))); }
  void OnStart() override { gCalls.push_back("page start"); }
};

class Popup : public Widget {
 public:
  void OnToggle(bool on, const StateData&) override { gCalls.push_back(std::string("widget toggle ") + (on ? "on" : "off")); }
 protected:
  void OnAwake() override {
    // The group is tested first because one widget of the scene has none; it logs "none" instead
    // of a number.
    gCalls.push_back("widget awake alpha=" + (_canvasGroup ? std::to_string(int(_canvasGroup->alpha)) : "none"));
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    // The starting page and the screen ids are assigned after AddComponent, while Awake already
    // reads them, so the objects must not wake before this scope closes at the end of SetUp.
    engine::Runtime::BuildScope scope(loop.runtime);
    manager = loop.runtime.CreateObject("UI")->AddComponent<UI_Manager>();
    manager->StartingPage = Page_ID::MainMenu;
    start = MakePage(Page_ID::MainMenu, "menu");
    other = MakePage(Page_ID::LoginMenu, "login");
    engine::GameObject* w = loop.runtime.CreateObject("popup");
    // The canvas group is added before the widget, and MakePage does the same for pages, as waking
    // looks the group up on the same object.
    popupGroup = w->AddComponent<engine::CanvasGroup>();
    popup = w->AddComponent<Popup>();
    popup->WidgetID = Widget_ID::Information;
    // This object gets no canvas group on purpose, for the test of toggling without one.
    bare = loop.runtime.CreateObject("bare")->AddComponent<Popup>();
    bare->WidgetID = Widget_ID::Notification;
  }
  MenuPage* MakePage(Page_ID id, const char* name) {
    engine::GameObject* o = loop.runtime.CreateObject(name);
    o->AddComponent<engine::CanvasGroup>();
    auto* p = o->AddComponent<MenuPage>();
    p->PageID = id;
    return p;
  }
  // Shown and Hidden check all three properties together, so a group that is invisible but still
  // takes input counts as neither.
  static bool Shown(const engine::CanvasGroup& g) { return g.alpha == 1 && g.interactable && g.blocksRaycasts; }
  static bool Hidden(const engine::CanvasGroup& g) { return g.alpha == 0 && !g.interactable && !g.blocksRaycasts; }
  engine::FakeLoop loop;
  UI_Manager* manager = nullptr;
  MenuPage* start = nullptr;
  MenuPage* other = nullptr;
  Popup* popup = nullptr;
  Popup* bare = nullptr;
  engine::CanvasGroup* popupGroup = nullptr;
};

TEST_F(ScreenTest, TheStartingPageStaysOpenAndEveryOtherScreenHidesWhenItWakes) {
  EXPECT_EQ(manager->OpenPage, Page_ID::MainMenu);
  EXPECT_TRUE(Shown(*start->_canvasGroup));
  EXPECT_TRUE(Hidden(*other->_canvasGroup));
  EXPECT_TRUE(Hidden(*popupGroup));
  // Pages run OnAwake before hiding, widgets after; neither calls OnToggle while waking.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"page awake alpha=1", "page awake alpha=1", "widget awake alpha=0",
                                              "widget awake alpha=none"}));
  // Cleared so that the next check sees only what the first frame adds: one OnStart for each of
  // the two pages.
  gCalls.clear();
  loop.Frame();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"page start", "page start"}));
}

TEST_F(ScreenTest, TheManagerShowsAndHidesRegisteredScreens) {
  // The move has to hide the old page as well as show the new one, so both groups are checked.
  manager->GoToPage(Page_ID::LoginMenu);
  EXPECT_TRUE(Hidden(*start->_canvasGroup));
  EXPECT_TRUE(Shown(*other->_canvasGroup));
  manager->AddWidget(Widget_ID::Information);
  EXPECT_TRUE(popup->IsOn());
  EXPECT_TRUE(Shown(*popupGroup));
  manager->RemoveWidget(Widget_ID::Information);
  EXPECT_FALSE(popup->IsOn());
  EXPECT_TRUE(popup->CanRemove());
}

TEST_F(ScreenTest, AWidgetWithoutACanvasGroupStillToggles) {
  gCalls.clear();
  manager->AddWidget(Widget_ID::Notification);
  // OnToggle must run even with no group to change, and must run exactly once.
  EXPECT_EQ(gCalls, std::vector<std::string>{"widget toggle on"});
  // IsOn still reports false here, although the toggle to "on" was delivered.
  EXPECT_FALSE(bare->IsOn());
}

TEST(PlayerSettingsTest, ReadsAndWritesTheStoredKeys) {
  engine::StoredSettings::InstallDefault(std::make_unique<engine::StoredSettings>());
  EXPECT_EQ(PlayerSettings::Language(), "");
  PlayerSettings::SetLanguage("sw");
  PlayerSettings::SetFCMToken("tok-123");
  // Written directly to the store and read back through PlayerSettings below; language and push
  // token go the other way. Together they pin the literal key names in both directions.
  engine::StoredSettings::Default().SetString("pID", "p-7");
  EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), "sw");
  EXPECT_EQ(engine::StoredSettings::Default().GetString("fcmtoken"), "tok-123");
  EXPECT_EQ(PlayerSettings::LocalPlayerID(), "p-7");
  // The default store is process-wide, so the one made for this test is taken out of use before
  // the test ends.
  engine::StoredSettings::InstallDefault(nullptr);
}

}  // namespace
