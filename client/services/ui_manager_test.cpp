/*
 * Drives a real manager with fake screens that write each call they receive into one shared list.
 * The tests compare that list with the expected sequence, so they pin down the order of calls as
 * well as the final fields. Take empties the list between steps, which keeps setup calls out of
 * the comparison.
 */
#include "client/services/ui_manager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace {

// Shared by the fakes and the page-change listener, so calls from different screens appear in the
// order they happened.
std::vector<std::string> gCalls;

// Gives "none" for an empty state, the text for a std::string, and "?" for any other type. The
// any_cast on a pointer yields null on a mismatch instead of throwing.
std::string StateText(const StateData& s) {
  if (!s.has_value()) return "none";
  if (auto* text = std::any_cast<std::string>(&s)) return *text;
  return "?";
}

// A page that records its toggles. OnToggle also records the manager's OpenPage and PreviousPage
// at that moment, which shows whether the fields moved before or after the call.
class FakePage : public engine::Component, public ManagedPage {
 public:
  FakePage(Page_ID id, std::string tag) : id_(id), tag_(std::move(tag)) {}
  Page_ID PageId() const override { return id_; }
  void InternalToggle(bool on) override { gCalls.push_back(tag_ + ".Internal(" + (on ? "on" : "off") + ")"); }
  void OnToggle(bool on, const StateData& s) override {
    const auto* m = UI_Manager::Instance();
    gCalls.push_back(tag_ + ".OnToggle(" + (on ? "on" : "off") + "," + StateText(s) + ") open=" + NameOf(m->OpenPage) +
                     " prev=" + NameOf(m->PreviousPage));
  }
  engine::Component& AsComponent() override { return *this; }

 private:
  Page_ID id_;
  std::string tag_;
};

// Adds no behaviour; it is a distinct type for the lookup by type, and still counts as a FakePage.
class OtherPage : public FakePage {
 public:
  using FakePage::FakePage;
};

// A widget that records its calls and marks a toggle with "listed" when the manager already, or
// still, holds its id in OpenWidgets.
class FakeWidget : public engine::Component, public ManagedWidget {
 public:
  FakeWidget(Widget_ID id, std::string tag) : id_(id), tag_(std::move(tag)) {}
  Widget_ID WidgetId() const override { return id_; }
  void Toggle(bool on, const StateData& s) override {
    const bool listed = UI_Manager::Instance()->OpenWidgets.count(id_) != 0;
    gCalls.push_back(tag_ + ".Toggle(" + (on ? "on" : "off") + "," + StateText(s) + ")" + (listed ? " listed" : ""));
  }
  void OnWidgetExistAlready(const StateData& s) override { gCalls.push_back(tag_ + ".Again(" + StateText(s) + ")"); }
  engine::Component& AsComponent() override { return *this; }

 private:
  Widget_ID id_;
  std::string tag_;
};

// Sets up one manager with two pages and three widgets, all closed. Shop, Wallet and the other ids
// stay unregistered, and tests use them for the failing cases.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global and would otherwise carry calls over from the test before.
    gCalls.clear();
    manager = loop.runtime.CreateObject("UI")->AddComponent<UI_Manager>();
    menu = AddPage<FakePage>(Page_ID::MainMenu, "menu");
    login = AddPage<FakePage>(Page_ID::LoginMenu, "login");
    for (auto [id, tag] : {std::pair{Widget_ID::LoadingOverlay, "loading"}, std::pair{Widget_ID::Information, "info"},
                           std::pair{Widget_ID::Confirmation, "confirm"}}) {
      auto* w = loop.runtime.CreateObject(tag)->AddComponent<FakeWidget>(id, tag);
      manager->RegisterWidget(id, w);
    }
    // Makes the event visible in the same list, so its place after the page toggles can be
    // checked.
    manager->OnPageChange.AddListener([](Page_ID id) { gCalls.push_back("changed " + NameOf(id)); });
  }
  // The tag serves as both the object's name and the prefix of its recorded calls.
  template <class T>
  T* AddPage(Page_ID id, const char* tag) {
    auto* p = loop.runtime.CreateObject(tag)->AddComponent<T>(id, tag);
    manager->RegisterPage(id, p);
    return p;
  }
  // Returns the calls so far and leaves the list empty for the next step.
  std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
  using Calls = std::vector<std::string>;
  engine::FakeLoop loop;
  UI_Manager* manager = nullptr;
  FakePage* menu = nullptr;
  FakePage* login = nullptr;
};

TEST_F(UIManagerTest, GoingToAPageClosesTheOpenOneAndUpdatesTheFieldsAfterTheNewPageToggles) {
  // Writes the field directly, so login counts as open without any recorded call.
  manager->OpenPage = Page_ID::LoginMenu;
  manager->GoToPage(Page_ID::MainMenu, std::string("hello"));
  // Both OnToggle records show open=LoginMenu and prev=None: the fields change only after the new
  // page has toggled, and the event follows. The state goes to the page being opened; the closing
  // one gets none.
  EXPECT_EQ(Take(), (Calls{"login.Internal(off)", "login.OnToggle(off,none) open=LoginMenu prev=None",
                           "menu.Internal(on)", "menu.OnToggle(on,hello) open=LoginMenu prev=None",
                           "changed MainMenu"}));
  EXPECT_EQ(manager->OpenPage, Page_ID::MainMenu);
  EXPECT_EQ(manager->PreviousPage, Page_ID::LoginMenu);
}

TEST_F(UIManagerTest, TwoPagesThenBackReturnsToTheFirst) {
  manager->GoToPage(Page_ID::LoginMenu);
  manager->GoToPage(Page_ID::MainMenu);
  // Login, then menu, leaves PreviousPage at LoginMenu; going back makes login open again and menu
  // the previous page.
  manager->GoPreviousPage();
  EXPECT_EQ(manager->OpenPage, Page_ID::LoginMenu);
  EXPECT_EQ(manager->PreviousPage, Page_ID::MainMenu);
}

TEST_F(UIManagerTest, BackRightAfterStartClosesTheOpenPageAndRecordsThatNoneIsOpen) {
  manager->OpenPage = Page_ID::MainMenu;
  // PreviousPage is still None here, so this is a change to None: menu closes, no page opens, and
  // the listeners are told None.
  manager->GoPreviousPage();
  EXPECT_EQ(Take(), (Calls{"menu.Internal(off)", "menu.OnToggle(off,none) open=MainMenu prev=None", "changed None"}));
  // Kept as open, the closed page would come back as the previous page of the next one.
  EXPECT_EQ(manager->OpenPage, Page_ID::None);
  EXPECT_EQ(manager->PreviousPage, Page_ID::MainMenu);
}

TEST_F(UIManagerTest, GoingToTheOpenPageReopensItAndMakesItThePreviousPage) {
  manager->GoToPage(Page_ID::MainMenu);
  Take();
  // There is no shortcut for the page already open. It goes off and on again with the new state,
  // and the old OpenPage, the same id, becomes PreviousPage.
  manager->GoToPage(Page_ID::MainMenu, std::string("again"));
  EXPECT_EQ(Take(), (Calls{"menu.Internal(off)", "menu.OnToggle(off,none) open=MainMenu prev=None",
                           "menu.Internal(on)", "menu.OnToggle(on,again) open=MainMenu prev=None", "changed MainMenu"}));
  EXPECT_EQ(manager->PreviousPage, Page_ID::MainMenu);
}

TEST_F(UIManagerTest, AnUnregisteredPageLeavesTheOldOneClosedAndTheFieldsStale) {
  manager->GoToPage(Page_ID::MainMenu);
  Take();
  dflog::Capture capture;
  // Shop has no page, so menu is closed, nothing opens and no "changed" call is recorded, while
  // OpenPage keeps MainMenu.
  manager->GoToPage(Page_ID::Shop);
  EXPECT_EQ(Take(), (Calls{"menu.Internal(off)", "menu.OnToggle(off,none) open=MainMenu prev=None"}));
  EXPECT_EQ(manager->OpenPage, Page_ID::MainMenu);
  // The log line is written before any change; MainMenu was opened from None, so the previous page
  // is still None.
  EXPECT_TRUE(capture.Contains("destination Shop | previousPage: None"));
  EXPECT_TRUE(capture.Contains("unregistered page was requested: Shop"));
}

TEST_F(UIManagerTest, TheFirstRegistrationOfAnIdWins) {
  auto* second = loop.runtime.CreateObject("second")->AddComponent<FakePage>(Page_ID::MainMenu, "second");
  dflog::Capture capture;
  manager->RegisterPage(Page_ID::MainMenu, second);
  // The message names the object that holds the id, not the one turned away.
  EXPECT_TRUE(capture.Contains("menu already registered at MainMenu"));
  EXPECT_EQ(manager->GetPage(Page_ID::MainMenu), menu);
}

TEST_F(UIManagerTest, GetPageByTypeGivesTheFirstRegistered) {
  auto* a = AddPage<OtherPage>(Page_ID::Shop, "a");
  AddPage<OtherPage>(Page_ID::Leaderboard, "b");
  EXPECT_EQ(manager->GetPage<OtherPage>(), a);
  // OtherPage derives from FakePage, so four pages match here; menu wins because it was registered
  // first.
  EXPECT_EQ(manager->GetPage<FakePage>(), menu);
  dflog::Capture capture;
  EXPECT_EQ(manager->GetPage(Page_ID::PrizeMenu), nullptr);
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "No page registered under that destination exists"));
}

TEST_F(UIManagerTest, AddingAnOpenWidgetAgainTellsItInsteadOfTogglingIt) {
  // Four calls leave three records: the second add reaches OnWidgetExistAlready, and the second
  // remove finds the id no longer listed and does nothing.
  manager->AddWidget(Widget_ID::Information, std::string("a"));
  manager->AddWidget(Widget_ID::Information, std::string("b"));
  manager->RemoveWidget(Widget_ID::Information, std::string("done"));
  manager->RemoveWidget(Widget_ID::Information);
  // While the widget toggles on it is not yet listed; it is unlisted before it toggles off.
  EXPECT_EQ(Take(), (Calls{"info.Toggle(on,a)", "info.Again(b)", "info.Toggle(off,done)"}));
  EXPECT_TRUE(manager->OpenWidgets.empty());
}

TEST_F(UIManagerTest, AnUnregisteredWidgetIsNotReady) {
  dflog::Capture capture;
  manager->AddWidget(Widget_ID::Wallet);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Widget Wallet is not ready"));
  EXPECT_TRUE(manager->OpenWidgets.empty());
  // AddGetWidget looks the widget up after trying to open it, so an unregistered id gives null and
  // a registered one gives the typed pointer.
  EXPECT_EQ(manager->AddGetWidget<FakeWidget>(Widget_ID::Wallet), nullptr);
  EXPECT_NE(manager->AddGetWidget<FakeWidget>(Widget_ID::Confirmation), nullptr);
}

TEST_F(UIManagerTest, ClearAllWidgetsClosesEachOpenWidgetWithNoState) {
  for (auto id : {Widget_ID::LoadingOverlay, Widget_ID::Information, Widget_ID::Confirmation}) manager->AddWidget(id);
  Take();
  manager->ClearAllWidgets();
  auto calls = Take();
  // Sorted so that the test does not depend on the order in which the widgets close.
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (Calls{"confirm.Toggle(off,none)", "info.Toggle(off,none)", "loading.Toggle(off,none)"}));
  EXPECT_TRUE(manager->OpenWidgets.empty());
}

TEST_F(UIManagerTest, ToggleAllChangesVisibilityButNotWhatCountsAsOpen) {
  manager->AddWidget(Widget_ID::Information);
  manager->GoToPage(Page_ID::MainMenu);
  Take();
  // Hides the screens behind the record's back: the id stays in OpenWidgets and OpenPage stays
  // MainMenu.
  manager->ToggleAllWidgets(false);
  manager->ToggleAllPages(false);
  EXPECT_EQ(manager->OpenWidgets.count(Widget_ID::Information), 1u);
  EXPECT_EQ(manager->OpenPage, Page_ID::MainMenu);
  Take();
  manager->AddWidget(Widget_ID::Information);  // still counted as open: not shown again
  EXPECT_EQ(Take(), Calls{"info.Again(none)"});
}

TEST_F(UIManagerTest, ASecondManagerRemovesItsObject) {
  engine::GameObject* other = loop.runtime.CreateObject("UI2");
  other->AddComponent<UI_Manager>();
  // A Ref turns false once its object is gone, which the raw pointer could not show.
  engine::Ref<engine::GameObject> ref(other);
  // The frame lets the requested destruction take place before the check.
  loop.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(UI_Manager::Instance(), manager);
}

}  // namespace
