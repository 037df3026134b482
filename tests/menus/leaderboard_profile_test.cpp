// The leaderboard and the profile as a signed-in player reaches them, against the
// real game backend: bob, cyrus (from Ghana) and ann have played on the free table.

#include <gtest/gtest.h>

#include "client/api/leaderboard_country.h"
#include "client/menu_pages/leaderboard_page.h"
#include "client/menu_pages/lumora_leaderboard.h"
#include "client/menu_pages/player_profile_page.h"
#include "client/menus/back_state_button.h"
#include "client/services/player_settings.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_driver.h"
#include "tests/menus/page_shots.h"
#include "tests/menus/real_backend.h"

namespace {

// Drives the leaderboard, its statistics header and the profile by button presses or directly
// triggered events, then checks both the query that left the client and what the player sees. The
// fixture signs ann in, plays three matches, opens the main menu and keeps the board page at hand;
// a test then asks for a board, waits for the answer and reads the rows. Request counts run on
// through a test, so a wait names the total expected so far, and one more request early on shifts
// the numbers after it. A board request made while another is in flight is dropped, hence the wait
// for the page's gate between steps.
constexpr const char* kTable = "oneonone-free";

// The results give every expected order below: bob wins 3-0 and 3-1 (6 goals for, 1 against),
// cyrus loses 0-3 and wins 3-2 (3 for, 5 against), ann loses 1-3 and 2-3 (3 for, 6 against).
// Changing a score here changes the expected leaders and rows in many tests.
class Boards : public RealBackendMenuTest {
 protected:
  // The chosen countries are static state that outlives a test, so they are emptied before
  // anything is asked. The matches are played before the menu opens, so the first board already
  // has all three results. The page is looked up once the menu is open, and a null one stops the
  // test before it is used.
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    SignIn();
    LeaderboardCountry::Clear();
    const std::string bob = NewPlayer("bob"), cy = NewPlayer("cyrus", "Ghana");
    PlayMatch(bob, "bob", "cyrus", kTable, 3, 0);
    PlayMatch(bob, "bob", "ann", kTable, 3, 1);
    PlayMatch(cy, "cyrus", "ann", kTable, 3, 2);
    Open("MainMenu");
    board = UI_Manager::Instance()->GetPage<Lumora_LeaderBoard>();
    ASSERT_NE(board, nullptr);
  }
  // Empties the static country list so that a choice made here can't narrow another test's board.
  void TearDown() override {
    LeaderboardCountry::Clear();
    RealBackendMenuTest::TearDown();
  }
  // Triggers the event directly, without a press, so a test can name the game itself. The default
  // type is the one-on-one table; "Friendly" is the name the board then shows in BoardName.
  void Request(const std::string& gameId, MatchType type = MatchType::oneononeBet) {
    Lumora_LeaderBoard::Event::Trigger(
        Lumora_LeaderBoard::RequestData(type, "Friendly", "1vs1", Lumora_LeaderBoard::Filter::all, gameId));
  }
  // One string per row, such as "2 cyrus". The signed-in player's name keeps its colour markup, so
  // ann reads "3 <color=#FBF719>ann</color>" and a comparison also proves the row was marked.
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto* row : board->Rows()) out.push_back(std::to_string(row->Rank) + " " + row->Name->GetText());
    return out;
  }
  // The leaderboard's request was sent and its answer has come (the gate is open again).
  bool BoardAnswered(std::size_t count = 1) {
    // The count is the total since the test began, not since the last call: after two answered
    // requests the next wait passes 3. The gate is checked second, since before the request leaves
    // it may still be open from the previous answer.
    return Answered("/leaderboard", count) && RunUntil([&] { return board->canSendLBRequest; });
  }
  // Whether the toggle of that object is on.
  bool OnToggle(const char* name) {
    // A missing object or one without a Toggle reads as off, so a false result alone doesn't prove
    // that the tab exists.
    engine::GameObject* o = driver.FindAny(name);
    auto* toggle = o ? o->GetComponent<engine::ui::Toggle>() : nullptr;
    return toggle && toggle->IsOn();
  }
  // Borrowed from the UI manager and never deleted here.
  Lumora_LeaderBoard* board = nullptr;
};

TEST_F(Boards, RowsCarryTheRankAndTheOwnRowIsMarkedAndPinned) {
  // Both countries are added before the request, so that the board has a toggle for each when it
  // opens.
  LeaderboardCountry::AddCountry("Kenya");
  LeaderboardCountry::AddCountry("Ghana");
  Request(kTable, MatchType::pwf);  // a friends' table: its board offers the country toggles
  ASSERT_TRUE(BoardAnswered());
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 3; })) << driver.Screen();
  EXPECT_EQ(OpenPage(), Page_ID::Leaderboard);
  // Ranks follow the wins: bob two, cyrus one, ann none.
  EXPECT_EQ(Names(), (std::vector<std::string>{"1 bob", "2 cyrus", "3 <color=#FBF719>ann</color>"}));
  EXPECT_TRUE(driver.IsShown("OwnRow"));
  EXPECT_EQ(board->highlightPrefab->GetComponent<Lumora_LeaderBoardPlayer>()->rank->GetText(), "3") << "the same rank";
  EXPECT_EQ(driver.Read("BoardName"), "Friendly");
  // A shorter answer (Ghana's players only) leaves as many rows as it has.
  ASSERT_TRUE(driver.Press("Kenya"));
  // Pressing Kenya switches it off and leaves Ghana, whose one player is cyrus.
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 1; }));
  // The rank is that of the narrowed list: cyrus is 2 on the whole board and 1 here.
  EXPECT_EQ(Names(), std::vector<std::string>{"1 cyrus"});
  EXPECT_FALSE(driver.IsShown("OwnRow")) << "not in the answer: not pinned";
}

// A board longer than its box: the list scrolls inside it, and the own row (last here)
// stays pinned below it, over no row, at every phone shape.
TEST_F(Boards, ALongBoardScrollsInItsBoxAndTheOwnRowStaysPinnedBelowIt) {
  // Sixteen more players draw their matches: a point each puts them all above ann (no point).
  for (int i = 0; i < 16; i += 2) {
    // Names run from p10 and p11 to p24 and p25 in eight pairs; starting at 10 keeps them all two
    // digits long.
    const std::string one = "p" + std::to_string(10 + i), two = "p" + std::to_string(11 + i);
    const std::string token = NewPlayer(one);
    // The second player only has to exist; the match is played with the first one's token.
    NewPlayer(two);
    PlayMatch(token, one, two, kTable, 1, 1);
  }
  Request(kTable);
  ASSERT_TRUE(BoardAnswered());
  // 3 players from the fixture and 16 new ones make 19 rows.
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 19; })) << driver.Screen();
  ASSERT_EQ(Names().back(), "19 <color=#FBF719>ann</color>");
  engine::GameObject& own = *board->highlightPrefab;
  for (const ScreenSize size : kPhoneSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    std::string error;
    auto view = ScreenOf(loop.runtime, size, &error);
    ASSERT_NE(view, nullptr) << error;
    // What is seen of the list; false when a row was drawn over the pinned one.
    auto check = [&](const char* where) {
      SCOPED_TRACE(where);
      // Frames must run before measuring, so that a screen size or scroll position just set has
      // reached the layout.
      driver.Frames(2);
      EXPECT_TRUE(own.ActiveInHierarchy());
      EXPECT_EQ(own.GetComponent<Lumora_LeaderBoardPlayer>()->rank->GetText(), "19");
      const engine::ui::Rect pinned = engine::ui::WorldRectOf(own);
      // y grows downwards, so a top edge at or past the list's visible bottom means below it. The
      // visible part is measured because the whole list is taller than its box.
      EXPECT_GE(pinned.y, engine::ui::ShownRectOf(*board->LeaderBoardPointParentObject).Bottom()) << "pinned below the list";
      std::vector<bool> seen;
      for (auto* row : board->Rows()) {
        // The shown rectangle is cut to what the box lets through: a row scrolled out of view is
        // empty, and thus neither overlaps the pinned row nor counts as seen.
        const engine::ui::Rect part = engine::ui::ShownRectOf(row->Owner());
        EXPECT_TRUE(pinned.Intersect(part).Empty()) << row->Owner().Name() << " is drawn over the pinned row";
        seen.push_back(!part.Empty());
      }
      // Each layout problem is reported as a failure of its own without ending the pass, so one
      // run lists them all.
      for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
      return seen;
    };
    const std::vector<bool> top = check("the top of the list");
    EXPECT_TRUE(top.front());
    EXPECT_FALSE(top.back()) << "not every row fits the box";
    // The player scrolls down to the end of the list: the last row comes into view.
    auto* scroll = board->LeaderBoardPointParentObject->GetComponentInParent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr) << "the list scrolls";
    // 0 is the end of the list and 1 its top.
    scroll->SetVerticalNormalizedPosition(0);
    const std::vector<bool> end = check("the end of the list");
    EXPECT_TRUE(end.back());
    EXPECT_FALSE(end.front());
    // Back to the top, because the next screen size first checks the list there and the same page
    // is used for all sizes.
    scroll->SetVerticalNormalizedPosition(1);
  }
}

TEST_F(Boards, EachStatisticAsksForItsSortKey) {
  Request(kTable);
  ASSERT_TRUE(BoardAnswered());
  struct Case {
    const char* tab;
    const char* sortBy;
    const char* first;  // the server's leader by that statistic
  };
  // Leaders follow from the fixture's matches. Conceded ranks the most goals against first: ann
  // has 6, cyrus 5 and bob 1, so ann leads. Bob leads goals with 6, has the longest streak with 2
  // wins and the one clean sheet, from his 3-0. Points stands last so that its press is a change
  // from another tab.
  const Case cases[] = {{"Goals", "goalFor", "1 bob"},
                        {"Conceded", "goalAgainst", "1 <color=#FBF719>ann</color>"},
                        {"Win streak", "highestWinStreak", "1 bob"},
                        {"Clean sheets", "cleanSheet", "1 bob"},
                        {"Points/min", "avgPointsPerMinute", "1 bob"},
                        {"Points", "points", "1 bob"}};
  for (const Case& c : cases) {
    // Counted before the press, so the wait below is for this tab's own request and not an earlier
    // answer.
    const std::size_t before = client.RequestsTo("/leaderboard").size();
    ASSERT_TRUE(driver.Press(c.tab)) << c.tab;
    ASSERT_TRUE(BoardAnswered(before + 1)) << c.tab;
    const auto sent = client.RequestsTo("/leaderboard").back();
    EXPECT_EQ(sent.QueryValue("sortBy"), c.sortBy) << c.tab;
    EXPECT_EQ(sent.QueryValue("gameId"), kTable) << c.tab;
    // The rows may still be the previous tab's when the gate opens, so the leader is waited for
    // rather than read once.
    ASSERT_TRUE(RunUntil([&] { return !Names().empty() && Names()[0] == c.first; })) << c.tab << ": " << Names()[0];
  }
}

TEST_F(Boards, TheQueryFollowsTypeGameAndCountries) {
  LeaderboardCountry::AddCountry("Kenya");
  LeaderboardCountry::AddCountry("Ghana");
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::pwf, "F", "pwf", Lumora_LeaderBoard::Filter::all, "p 1"));
  ASSERT_TRUE(BoardAnswered());
  // The whole query is compared: it proves that the space in the id became %20 and that a first
  // request carries no country part, though two countries were added.
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().query, "sortBy=points&gameId=p%201");
  ASSERT_TRUE(driver.IsShown("Ghana")) << driver.Screen();
  driver.Press("Kenya");  // off: only Ghana is asked for
  ASSERT_TRUE(BoardAnswered(2));
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("country"), "Ghana");
  driver.Press("Kenya");
  ASSERT_TRUE(BoardAnswered(3));
  // A country switched on again goes to the end: Kenya was added first, yet comes after Ghana
  // here.
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("country"), "Ghana,Kenya") << "both, joined by a comma";
  driver.Press("Kenya");
  ASSERT_TRUE(BoardAnswered(4));
  driver.Press("Ghana");
  ASSERT_TRUE(BoardAnswered(5));
  // Both toggles are off after five requests. The part is absent altogether, which nullopt tells
  // apart from an empty value.
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("country"), std::nullopt) << "none chosen: no country part";

  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::leagueGamePlay, "L", "league", Lumora_LeaderBoard::Filter::all, "lg&1"));
  // Sixth request of the test: the opening one, four toggle steps and a fifth for Ghana would
  // miscount by one if any press had sent none or two.
  ASSERT_TRUE(BoardAnswered(6));
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().query, "&gameId=lg%261")
      << "a league's overall list has no sort key; the id is encoded";
}

TEST_F(Boards, OneRequestAtATimeAndARefreshEveryFifteenSeconds) {
  Request(kTable);
  // The request is counted as soon as the event is triggered, with no frame run, so the two
  // refreshes that follow surely meet a closed gate.
  ASSERT_EQ(client.RequestsTo("/leaderboard").size(), 1u);
  board->RefreshLeaderboardData();  // while the first is in flight (answers come in a frame): dropped
  board->RefreshLeaderboardData();
  EXPECT_EQ(client.RequestsTo("/leaderboard").size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return board->canSendLBRequest; }));
  // Frames after the gate has opened show that the dropped refreshes weren't queued for later: the
  // count stays at 1.
  driver.Frames(5);
  EXPECT_EQ(client.RequestsTo("/leaderboard").size(), 1u);
  ASSERT_EQ(Names().size(), 3u);
  EXPECT_FALSE(driver.IsShown("RefreshSpinner")) << "answered: nothing is loading";

  // A request out shows a spinner in the header; the rows in view stay readable.
  board->RefreshLeaderboardData();
  // Checked without running a frame, so the answer can't yet have come and hidden the spinner.
  ASSERT_EQ(client.RequestsTo("/leaderboard").size(), 2u);
  EXPECT_TRUE(driver.IsShown("RefreshSpinner"));
  EXPECT_FALSE(Loading()) << "no overlay covers the rows";
  EXPECT_TRUE(driver.IsShown("bob")) << driver.Screen();
  EXPECT_EQ(Names().size(), 3u);
  PageShots shots(loop.runtime);
  shots.Check("leaderboard_refreshing", [&] { driver.Frames(1); });
  ASSERT_TRUE(RunUntil([&] { return board->canSendLBRequest; }));
  EXPECT_FALSE(driver.IsShown("RefreshSpinner"));
  EXPECT_EQ(Names().size(), 3u) << "replaced by the answer";

  // Half a second past the fifteen-second period. The wait is for exactly 3 requests, so a timer
  // that had fired twice by then would fail as well as one that never fired.
  driver.Seconds(15.5);
  ASSERT_TRUE(RunUntil([&] { return client.RequestsTo("/leaderboard").size() == 3; })) << "the timer refreshes";
}

TEST_F(Boards, NoDataAndFailuresShowTheZeroDataText) {
  // The table exists, being Safari's in the organizer test, but has no results, so this is an
  // empty answer and not an error.
  Request("oneonone-200");  // nobody has played there
  ASSERT_TRUE(BoardAnswered());
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown(Lumora_LeaderBoard::kZeroData[0]); })) << driver.Screen();
  backend.Stop();
  // Called on the page directly, with the backend stopped, so the request can't be answered.
  board->LoadData(Lumora_LeaderBoard::Filter::userRounds);
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown(Lumora_LeaderBoard::kZeroData[1]); })) << driver.Screen();
  // Were the gate left shut, every later refresh would be dropped and the board could not recover.
  EXPECT_TRUE(board->canSendLBRequest) << "the gate opens on a failure too";
  EXPECT_FALSE(Loading());
}

TEST_F(Boards, WithoutAGameThePlayerPicksOrganizerAndGame) {
  // Set before the board opens, because the favourite decides which organizer is listed first and
  // so which game is asked for.
  PlayerSettings::SetOrganizer("Safari");
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::oneononeBet, "", "1vs1", Lumora_LeaderBoard::Filter::all, ""));
  ASSERT_TRUE(BoardAnswered());
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("gameId"), "oneonone-200") << "the favourite organizer first";
  ASSERT_EQ(board->organizerDropdown->options.size(), 2u);
  EXPECT_EQ(board->organizerDropdown->options[0].text, "Safari");
  EXPECT_EQ(board->organizerDropdown->options[1].text, "Tvr");
  // A new organizer brings its own game list and asks for the first game in it: Tvr's is the free
  // table, and its second is oneonone-50.
  board->organizerDropdown->SetValue(1);
  ASSERT_TRUE(BoardAnswered(2));
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("gameId"), kTable);
  ASSERT_EQ(board->gameDropdown->options.size(), 2u);
  board->gameDropdown->SetValue(1);
  ASSERT_TRUE(BoardAnswered(3));
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("gameId"), "oneonone-50");
}

TEST_F(Boards, TheMainMenusButtonOpensTheOneOnOneTablesWithTheirResults) {
  ASSERT_TRUE(driver.Press("LeaderboardButton"));
  ASSERT_TRUE(BoardAnswered());
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 3; })) << driver.Screen();
  EXPECT_EQ(OpenPage(), Page_ID::Leaderboard);
  // No favourite is set here, and the board starts on the free table, not on Safari's as in the
  // test before.
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("gameId"), kTable);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1 bob", "2 cyrus", "3 <color=#FBF719>ann</color>"}));
  EXPECT_TRUE(driver.IsShown("GameChoice")) << "the other tables are a choice away";
  EXPECT_FALSE(driver.IsShown("BoardName")) << "the game list names the game";
  ASSERT_FALSE(board->gameDropdown->options.empty());
  EXPECT_EQ(board->gameDropdown->options[0].text, "Friendly");
}

TEST_F(Boards, TheProfileShowsOneRowPerStatistic) {
  const std::string bob = NewPlayer("bob2");
  // Ann wins this friends' match 2-0, which gives the "Matches Won=1" and "Goal For=2" read below.
  // Her two earlier matches were one-on-one losses and add to neither the league nor the friends
  // figures.
  PlayMatch(bob, "bob2", "ann", "pwf-open", 0, 2, "pwf");
  driver.Press("Profile");
  ASSERT_TRUE(Answered("/playerProfile"));
  EXPECT_EQ(client.RequestsTo("/playerProfile")[0].QueryValue("betType"), "leagueGamePlay");
  auto rows = [&] {
    std::vector<std::string> out;
    // Collected anew on each call, as another statistic may replace the row objects.
    for (auto* e : AllOf<PlayerProfileStatEntry>())
      out.push_back(e->_label->GetText() + "=" + e->_value->GetText());
    return out;
  };
  ASSERT_TRUE(RunUntil([&] { return !rows().empty(); })) << driver.Screen();
  const auto none = rows();
  EXPECT_NE(std::find(none.begin(), none.end(), "Matches Won=0"), none.end()) << "no league games yet";
  EXPECT_EQ(driver.Read("ProfileName"), "ann");
  EXPECT_TRUE(driver.IsShown("Not verified yet"));
  driver.Press("Friends");  // the toggles work for every player
  ASSERT_TRUE(Answered("/playerProfile", 2));
  EXPECT_EQ(client.RequestsTo("/playerProfile")[1].QueryValue("betType"), "pwf");
  ASSERT_TRUE(RunUntil([&] {
    const auto r = rows();
    return std::find(r.begin(), r.end(), "Matches Won=1") != r.end();
  })) << driver.Screen();
  // Kept as the reference for the failed request at the end.
  const auto friends = rows();
  EXPECT_NE(std::find(friends.begin(), friends.end(), "Goal For=2"), friends.end());

  backend.Stop();
  driver.Press("Cups");
  ASSERT_TRUE(Answered("/playerProfile", 3));
  // A few more frames give a late clearing of the rows time to show before they are compared.
  driver.Frames(3);
  EXPECT_EQ(rows(), friends) << "a failed request leaves the rows as they were";
}

// The profile's statistic tabs are one choice: the tab pressed is the one on, the
// others go off, and pressing the tab that is on keeps it on and asks nothing again.
TEST_F(Boards, TheProfileTabsAreOneChoice) {
  driver.Press("Profile");
  ASSERT_TRUE(Answered("/playerProfile"));
  const char* tabs[] = {"StatLeague", "StatOneOnOne", "StatFriends", "StatTournament"};
  struct Case {
    const char* press;
    const char* betType;  // the statistics then asked for
  };
  // StatLeague and StatOneOnOne come twice in a row to cover pressing the tab that is already on.
  // The totals asked for run 2, 3, 3, 4, 5, 5.
  const Case cases[] = {{"StatFriends", "pwf"},         {"StatLeague", "leagueGamePlay"},
                        {"StatLeague", "leagueGamePlay"}, {"StatTournament", "tournament"},
                        {"StatOneOnOne", "oneononeBet"}, {"StatOneOnOne", "oneononeBet"}};
  // Opening the profile has already sent one request.
  std::size_t asked = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    // Read before the press, since afterwards the tab is on in either case.
    const bool again = OnToggle(c.press);
    ASSERT_TRUE(driver.Press(c.press));
    if (!again) {
      ASSERT_TRUE(Answered("/playerProfile", ++asked));
    }
    // Gives a request wrongly sent by a repeated press time to appear in the count.
    driver.Frames(2);
    EXPECT_EQ(client.RequestsTo("/playerProfile").size(), asked);
    EXPECT_EQ(client.RequestsTo("/playerProfile").back().QueryValue("betType"), c.betType);
    // Compared as string_view so that the characters count; two const char pointers would compare
    // addresses.
    for (const char* tab : tabs) EXPECT_EQ(OnToggle(tab), std::string_view(tab) == c.press) << tab;
  }
}

TEST_F(Boards, TheStatisticsHeaderFollowsItsToggles) {
  Request(kTable);
  ASSERT_TRUE(BoardAnswered());
  ASSERT_TRUE(driver.Press("Win streak"));
  // The second and last board request until the player comes back from the header.
  ASSERT_TRUE(BoardAnswered(2));
  ASSERT_TRUE(driver.Press("Stats"));
  ASSERT_EQ(OpenPage(), Page_ID::LeaderboardHeader);
  auto* page = UI_Manager::Instance()->GetPage<LeaderboardPage>();
  ASSERT_NE(page, nullptr);
  auto header = [&] { return page->__leaderboardHeader->sprite; };
  EXPECT_EQ(header(), "panel_solid") << "opened on the statistic in view";
  EXPECT_EQ(driver.Read("HeaderStatTitle"), "Win Streak");
  EXPECT_TRUE(page->__winStreakToggle->IsOn());
  PageShots shots(loop.runtime);
  shots.Check("leaderboard_header", [&] { driver.Frames(); });

  struct Case {
    const char* toggle;
    const char* title;  // empty: the general look
  };
  // Win Streak is the mode on entry and also comes last, so each press is a change and the page is
  // left in the mode that the steps after the loop expect.
  const Case cases[] = {{"HeaderGoalsScored", "Goals Scored"},   {"HeaderGoalsConceded", "Goals Conceded"},
                        {"HeaderAvgPPM", "Average Points Per Match"}, {"HeaderCleanSheets", "Clean Sheets"},
                        {"HeaderMyLeague", "My League Stats"},   {"HeaderOverall", ""},
                        {"HeaderWinStreak", "Win Streak"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    ASSERT_TRUE(driver.Press(c.toggle));
    // An empty title marks the general look, which swaps the title for the default labels and the
    // solid panel for the plain one.
    const bool general = *c.title == 0;
    EXPECT_EQ(header(), general ? "panel" : "panel_solid");
    EXPECT_EQ(driver.IsShown("HeaderStatTitle"), !general);
    EXPECT_EQ(driver.IsShown("HeaderDefaultLabels"), general);
    if (!general) {
      EXPECT_EQ(driver.Read("HeaderStatTitle"), c.title);
    }
  }
  EXPECT_TRUE(client.RequestsTo("/leaderboard").size() == 2u) << "the header asks the server for nothing";

  // Back, on screen or the phone's, returns to the board it was opened from (on the
  // statistic it showed), not the menu; shown again without settings, the header keeps
  // its last mode.
  driver.Press("LeaderboardHeaderBack");
  EXPECT_EQ(OpenPage(), Page_ID::Leaderboard);
  EXPECT_TRUE(driver.IsShown("TabWinStreakOn"));
  // Returning loads the board again, the third request, still sorted by the win streak.
  ASSERT_TRUE(BoardAnswered(3));
  EXPECT_EQ(client.RequestsTo("/leaderboard").back().QueryValue("sortBy"), "highestWinStreak");
  ASSERT_TRUE(driver.Press("Stats"));
  ASSERT_EQ(OpenPage(), Page_ID::LeaderboardHeader);
  BackStateButton::BackKey();
  EXPECT_EQ(OpenPage(), Page_ID::Leaderboard);
  EXPECT_TRUE(driver.IsShown("TabWinStreakOn"));
  // Empty settings name no mode, so the title read next can only come from the mode the page kept.
  UI_Manager::Instance()->GoToPage(Page_ID::LeaderboardHeader, {});
  EXPECT_EQ(driver.Read("HeaderStatTitle"), "Win Streak");
  // 9 stands for a value without a title: the look-up gives an empty string, and the update leaves
  // the page on Win Streak.
  EXPECT_EQ(LeaderboardPage::TitleOf(static_cast<LeaderboardMode>(9)), "");
  page->UpdateLeaderboardMode(static_cast<LeaderboardMode>(9));
  EXPECT_EQ(driver.Read("HeaderStatTitle"), "Win Streak") << "an unknown mode changes nothing";
}

TEST_F(Boards, RowTextsKeyAndLabelFromTheFieldName) {
  // Both texts come from the field name: "matchesWon" gets a capital first letter for the key, and
  // a space before each inner capital for the label.
  const auto row = PlayerProfilePage::RowOf("matchesWon", 7);
  EXPECT_EQ(row.key, "Page.PlayerProfile.MatchesWon");
  EXPECT_EQ(row.label, "Matches Won");
  EXPECT_EQ(row.value, "7");
}

TEST_F(Boards, ThePagesFitAPhoneScreen) {
  PageShots shots(loop.runtime);
  Request(kTable);
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 3; }));
  // The overlay must be gone before the picture is taken, or it would cover the rows.
  RunUntil([&] { return !Loading(); });
  shots.Check("leaderboard", [&] { driver.Frames(); });
}

// Upright, a row keeps every column of the wide screen: each value shown under its
// header, in order and apart from the others, inside its row, and the layout rules kept.
TEST_F(Boards, UprightEveryColumnShowsUnderItsHeader) {
  Request(kTable);
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 3; }));
  RunUntil([&] { return !Loading(); });
  struct Column {
    const char* header;
    const char* cell;
    std::string Lumora_LeaderBoardPlayer::*value;  // what the cell shows; null: not compared
  };
  // Listed from left to right, as the loop below measures each column against the one before it; a
  // column out of order here fails.
  const Column columns[] = {{"ColRank", "RowRank", nullptr},
                            {"ColName", "RowName", nullptr},
                            {"ColPlayed", "RowPlayed", nullptr},
                            {"ColWon", "RowWon", &Lumora_LeaderBoardPlayer::MatchWin},
                            {"ColLost", "RowLost", &Lumora_LeaderBoardPlayer::MatchLose},
                            {"ColGoals", "RowGoals", &Lumora_LeaderBoardPlayer::GoalBy},
                            {"ColAgainst", "RowAgainst", &Lumora_LeaderBoardPlayer::GoalAgainst},
                            {"ColDiff", "RowDiff", &Lumora_LeaderBoardPlayer::GoalDifference},
                            {"ColPoints", "RowPoints", &Lumora_LeaderBoardPlayer::Points}};
  for (const ScreenSize size : {ScreenSize{720, 1280}, ScreenSize{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    std::string error;
    auto view = ScreenOf(loop.runtime, size, &error);
    ASSERT_NE(view, nullptr) << error;
    driver.Frames();
    for (Lumora_LeaderBoardPlayer* row : board->Rows()) {
      SCOPED_TRACE(row->PlayerName);
      const engine::ui::Rect rowBox = engine::ui::WorldRectOf(row->Owner());
      // Starts at the row's left edge, so the first cell is also held inside the row.
      float lastRight = rowBox.x;
      for (const Column& c : columns) {
        SCOPED_TRACE(c.cell);
        const engine::GameObject& header = driver.Get(c.header);
        // Searched inside this row, because every row has cells with the same names.
        engine::GameObject* cell = row->Owner().Find(c.cell);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(header.ActiveInHierarchy() && cell->ActiveInHierarchy()) << "the column is shown";
        const engine::ui::Rect box = engine::ui::WorldRectOf(*cell), head = engine::ui::WorldRectOf(header);
        // Half a unit of slack absorbs rounding: after a cell ending at 160, the next may start at
        // 159.5 but not at 159.
        EXPECT_GE(box.x, lastRight - 0.5f) << "apart from the column before it";
        EXPECT_LE(box.Right(), rowBox.Right() + 0.5f) << "inside the row";
        // The header's centre has to fall within the cell's width; the two needn't be equally
        // wide.
        EXPECT_TRUE(head.Center().x >= box.x && head.Center().x <= box.Right()) << "under its header";
        lastRight = box.Right();
        // Rank, name and played have a null member pointer, so only their place is checked;
        // reading through it would be undefined.
        if (c.value) {
          EXPECT_EQ(cell->GetComponent<engine::ui::Text>()->GetText(), row->*c.value);
        }
      }
    }
    for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << p;
  }
}

}  // namespace
