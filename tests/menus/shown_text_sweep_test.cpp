// Every page of every menu scene, shown to a signed-in player against the real game
// backend: what the player reads is never a localisation key, a debug line, an
// unformatted placeholder or markup the text cannot draw.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/services/ui_manager.h"
#include "tests/menus/real_backend.h"

namespace {

class ShownTextSweep : public RealBackendMenuTest {
 public:
  // The shown lines ("Name: text") that a player should never read.
  static std::vector<std::string> RawLinesOf(const std::string& screen) {
    static const std::regex raw(
        R"((\[DEBUG\])|(<sprite)|(\{[0-9]\})|((^|[ :"])(Widget|Page|Toast|Popup|Menu|Match|Notification|Message)\.[A-Z][A-Za-z]+\.[A-Za-z])|((^|[ :"])Ui\.[A-Z0-9][A-Za-z0-9]*($|[ "])))");
    std::vector<std::string> out;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
      if (std::regex_search(line, raw)) out.push_back(line);
    return out;
  }

 protected:
  static std::vector<std::string> RawLines(const std::string& screen) { return RawLinesOf(screen); }
};

TEST_F(ShownTextSweep, NoPageShowsAKeyADebugLineOrAPlaceholder) {
  SignIn();
  for (const char* scene : {"Splash", "MainMenu", "Tournament"}) {
    Open(scene, 10);
    for (int id = 0; id <= static_cast<int>(Page_ID::TournamentHub); ++id) {
      // A page may lead on to another scene (the log-in page of a signed-in player does).
      UI_Manager* ui = UI_Manager::Instance();
      if (!ui || loop.runtime.ActiveScene().Name() != scene) Open(scene, 10);
      ui = UI_Manager::Instance();
      ASSERT_NE(ui, nullptr);
      const auto page = static_cast<Page_ID>(id);
      if (!ui->GetPage(page)) continue;
      SCOPED_TRACE(std::string(scene) + " page " + NameOf(page));
      ui->GoToPage(page, {});
      // Its requests answered, its texts filled in.
      driver.Frames(5);
      RunUntil([&] { return !Loading(); });
      driver.Frames(5);
      EXPECT_EQ(RawLines(driver.Screen()), std::vector<std::string>{}) << driver.Screen();
    }
  }
}

TEST_F(ShownTextSweep, NoWidgetOfTheMainMenuShowsAKeyADebugLineOrAPlaceholder) {
  SignIn();
  Open("MainMenu", 10);
  UI_Manager* ui = UI_Manager::Instance();
  ASSERT_NE(ui, nullptr);
  for (int id = 0; id <= static_cast<int>(Widget_ID::ComentatorWidget); ++id) {
    const auto widget = static_cast<Widget_ID>(id);
    if (!ui->GetWidget(widget)) continue;
    SCOPED_TRACE(NameOf(widget));
    ui->AddWidget(widget);
    driver.Frames(10);
    EXPECT_EQ(RawLines(driver.Screen()), std::vector<std::string>{}) << driver.Screen();
    ui->RemoveWidget(widget, {});
    driver.Frames(2);
  }
}

TEST(ShownTextLines, KeysDebugLinesPlaceholdersAndSpriteTagsAreCaughtPlainTextIsNot) {
  struct Case {
    const char* line;
    bool raw;
  } cases[] = {{"LoadingText: Widget.Loading.FetchingLeaderboardDataFromServer", true},
               {"Title: Page.PlayerProfile.MatchesWon", true},
               {"Play: Ui.PlayVsBot", true},
               {"Site: www.Ui.Example.com", false},
               {"Score: [DEBUG] score 1-0", true},
               {"Score: 0 <sprite name=\"\">", true},
               {"Count: {0} players online", true},
               {"Name: Mr. Smith", false},
               {"Fee: KES 10.50", false},
               {"P1Name: Player 1", false},
               {"Row: <color=#FBF719>ann</color>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(!ShownTextSweep::RawLinesOf(c.line).empty(), c.raw);
  }
}

}  // namespace
