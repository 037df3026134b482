/*
 * Drives a row of three tabs, two of them sharing an id, through Init, header presses, component
 * start and cloning. The fixture turns the automatic start off, so a test can set its callback and
 * default id before anything is selected. Shown() then reads the panels back, and the callbacks
 * collect what was reported.
 */
#include "client/services/tab_manager.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/engine/test_support.h"

namespace {

class TabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::BuildScope scope(loop.runtime);
    engine::GameObject* screen = loop.runtime.CreateObject("screen");
    manager = screen->AddComponent<TabManager>();
    manager->initOnStart = false;
    for (int i = 0; i < 3; ++i) {
      TabProfile tab;
      tab.id = ids[i];
      tab.name = "tab" + std::to_string(i);
      tab.btnHeader = loop.runtime.CreateObject("header", screen)->AddComponent<engine::ui::Button>();
      tab.textHeader = &titles[i];
      tab.isOnObject = loop.runtime.CreateObject("on", screen);
      tab.canvasContent = loop.runtime.CreateObject("content", screen)->AddComponent<engine::CanvasGroup>();
      manager->tabs.push_back(tab);
    }
  }
  // Which tabs show their panel and their "selected" look.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    // Both signs have to agree: a panel shown without its selected look counts as false.
    for (const auto& t : manager->tabs) out.push_back(t.canvasContent->alpha == 1 && t.isOnObject->ActiveSelf());
    return out;
  }
  engine::FakeLoop loop;
  TabManager* manager = nullptr;
  int ids[3] = {10, 20, 10};  // the third repeats the first id
  engine::FakeText titles[3];
};

TEST_F(TabsTest, InitTitlesTheHeadersAndSelectsTheDefault) {
  std::vector<int> reported;
  manager->defaultId = 20;
  manager->Init([&](int id) { reported.push_back(id); });
  EXPECT_EQ(titles[1].text, "tab1");
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(reported, std::vector<int>{20});
}

TEST_F(TabsTest, ClickingAHeaderReportsItsIdEveryTimeAndTheFirstOfASharedIdIsShown) {
  std::vector<int> reported;
  manager->Init([&](int id) { reported.push_back(id); });
  // The third header carries id 10, and the search by id stops at the first tab with it, so panel
  // 0 opens and panel 2 stays hidden.
  manager->tabs[2].btnHeader->Press();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  manager->tabs[0].btnHeader->Press();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(reported, (std::vector<int>{10, 10}));  // the default id 0 matches no tab
}

TEST_F(TabsTest, AnUnknownDefaultLeavesThePanelsAsTheyAreAndReportsNothing) {
  int reports = 0;
  // Panels start out shown; hiding one by hand proves that both states survive the failed
  // selection.
  manager->tabs[1].canvasContent->SetShown(false);
  manager->defaultId = 99;
  manager->Init([&](int) { ++reports; });
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(reports, 0);
}

TEST_F(TabsTest, InitTwiceKeepsOneClickListenerAndOnlyTheSecondReporter) {
  int first = 0, second = 0;
  manager->Init([&](int) { ++first; });
  // The default id 0 matches no tab, so neither Init reports and the counts below come from the
  // press alone.
  manager->Init([&](int) { ++second; });
  manager->tabs[1].btnHeader->Press();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);  // one click, one report: the listeners did not stack
  EXPECT_EQ(manager->tabs[1].btnHeader->onClick.ListenerCount(), 1u);
}

TEST_F(TabsTest, InitRunsWhenTheComponentStartsIfAsked) {
  // Start has not run yet, so the flag set here still counts on the first frame.
  manager->initOnStart = true;
  manager->defaultId = 20;
  loop.Frame();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(TabsTest, ACopiedTabRowSwitchesItsOwnPanels) {
  engine::GameObject* copy = loop.runtime.Instantiate(manager->Owner());
  auto* copied = copy->GetComponent<TabManager>();
  copied->defaultId = 20;
  copied->Init();
  EXPECT_EQ(copied->tabs[1].canvasContent->alpha, 1);
  EXPECT_EQ(copied->tabs[0].canvasContent->alpha, 0);
  EXPECT_EQ(&copied->tabs[1].canvasContent->Owner().GetRuntime(), &loop.runtime);
  EXPECT_NE(copied->tabs[1].canvasContent.Get(), manager->tabs[1].canvasContent.Get());
  // The original was never initialised, so all its tabs still show. Had the copy kept the old
  // references, selecting id 20 on it would have hidden two of them.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));  // the original is untouched
}

}  // namespace
