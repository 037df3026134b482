// A friends league's lobby as a member reaches it through the UI driver, against the
// real game backend and its seed league (Nairobi, with two lines of news).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "tests/menus/page_shots.h"
#include "tests/menus/real_backend.h"

namespace {

class LeagueLobby : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Friends league") && !Loading(); })) << driver.Screen();
    ASSERT_TRUE(driver.Press("Friends league"));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Sign Up") && !Loading(); })) << driver.Screen();
    ASSERT_TRUE(driver.Press("Sign Up"));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Yes"); })) << driver.Screen();
    ASSERT_TRUE(driver.Press("Yes"));
    ASSERT_TRUE(Answered("/purchaseBet"));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("0/6 games played") && !Loading(); })) << driver.Screen();
    ASSERT_TRUE(driver.Press("Play"));
    ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Meet the members of the Nairobi league"); })) << driver.Screen();
  }
  // The stretch of the strip the news line's letters cover this frame (0: none).
  float NewsShown() {
    engine::GameObject* news = driver.FindAny("LeagueNews");
    engine::GameObject* strip = driver.FindAny("LeagueNewsStrip");
    if (!news || !strip) return 0;
    const auto* text = news->GetComponent<engine::ui::Text>();
    const engine::ui::Rect box = engine::ui::WorldRectOf(*news), seen = engine::ui::WorldRectOf(*strip);
    if (!text || text->ShownText().empty()) return 0;
    const float left = box.x + text->OffsetOf(0, box.width), right = left + text->PreferredSize().x;
    return std::max(0.f, std::min(right, seen.x + seen.width) - std::max(left, seen.x));
  }
};

// The line slides through its strip and the next one follows as it leaves, held either
// way up: whatever the strip's width, no stretch of the passes leaves the strip empty
// longer than the one frame in which a line wraps round.
TEST_F(LeagueLobby, TheNewsStripIsNeverLeftEmpty) {
  for (const ScreenSize size : {ScreenSize{1280, 720}, ScreenSize{720, 1280}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    std::string error;
    auto view = ScreenOf(loop.runtime, size, &error);
    ASSERT_NE(view, nullptr) << error;
    driver.Frames(2);
    int empty = 0, longestEmpty = 0, lines = 0;
    std::string last = driver.Read("LeagueNews");
    // Enough frames (at 1/60 s) for two passes through the wider strip.
    for (int frame = 0; frame < 60 * 22; ++frame) {
      driver.Frames();
      empty = NewsShown() > 0 ? 0 : empty + 1;
      longestEmpty = std::max(longestEmpty, empty);
      if (const std::string now = driver.Read("LeagueNews"); now != last) ++lines, last = now;
    }
    EXPECT_LE(longestEmpty, 1) << "frames with nothing of the news shown";
    EXPECT_GE(lines, 2) << "the lines follow each other";
  }
}

}  // namespace
