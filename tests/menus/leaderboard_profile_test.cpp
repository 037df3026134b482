// The leaderboard, the profile and the prize page as a signed-in player reaches
// them, against the game server on loopback.

#include <gtest/gtest.h>

#include "client/api/leaderboard_country.h"
#include "client/services/player_settings.h"
#include "client/ui/pages/lumora_leaderboard.h"
#include "client/ui/pages/player_profile_page.h"
#include "tests/menus/backend_fixture.h"
#include "tests/menus/page_shots.h"

namespace {

std::string Entry(const std::string& name, int points, int goals) {
  return R"({"playerName":")" + name + R"(","points":)" + std::to_string(points) + R"(,"goalFor":)" +
         std::to_string(goals) + R"(,"goalAgainst":2,"goalDiff":)" + std::to_string(goals - 2) +
         R"(,"matchesPlayed":5,"win":3,"loss":2,"cleanSheet":1,"highestWinStreak":2,"prize":[]})";
}

class Boards : public BackendMenuTest {
 protected:
  void SetUp() override {
    BackendMenuTest::SetUp();
    SignIn();
    LeaderboardCountry::Clear();
    server.Route("GET", "/wallet/walletBalance",
                 fakes::ScriptedReply::Json(R"({"status":true,"data":{"balance":5,"currency":"USD"}})"));
    Answer({Entry("bob", 12, 9), Entry("cy", 9, 7), Entry("ann", 6, 4)});
    Open("MainMenu");
    board = UI_Manager::Instance()->GetPage<Lumora_LeaderBoard>();
    ASSERT_NE(board, nullptr);
  }
  void TearDown() override {
    LeaderboardCountry::Clear();
    BackendMenuTest::TearDown();
  }
  void Answer(const std::vector<std::string>& entries, std::chrono::milliseconds delay = {}) {
    std::string list;
    for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
    auto reply = fakes::ScriptedReply::Json(R"({"status":true,"data":[)" + list + "]}");
    reply.delay = delay;
    server.Route("GET", "/leaderboard", reply);
  }
  void Request(const std::string& gameId, MatchType type = MatchType::oneononeBet) {
    Lumora_LeaderBoard::Event::Trigger(
        Lumora_LeaderBoard::RequestData(type, "Nairobi Derby", "1vs1", Lumora_LeaderBoard::Filter::all, gameId));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto* row : board->Rows()) out.push_back(std::to_string(row->Rank) + " " + row->Name->GetText());
    return out;
  }
  Lumora_LeaderBoard* board = nullptr;
};

TEST_F(Boards, RowsCarryTheRankAndTheOwnRowIsMarkedAndPinned) {
  Request("g1");
  ASSERT_TRUE(Answered("/leaderboard"));
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 3; })) << driver.Screen();
  EXPECT_EQ(OpenPage(), Page_ID::Leaderboard);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1 bob", "2 cy", "3 <color=#FBF719>ann</color>"}));
  EXPECT_TRUE(driver.IsShown("OwnRow"));
  EXPECT_EQ(board->highlightPrefab->GetComponent<Lumora_LeaderBoardPlayer>()->rank->GetText(), "3") << "the same rank";
  EXPECT_EQ(driver.Read("BoardName"), "Nairobi Derby");
  // A shorter answer leaves as many rows as it has.
  Answer({Entry("cy", 3, 1)});
  board->RefreshLeaderboardData();
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 1; }));
  EXPECT_FALSE(driver.IsShown("OwnRow")) << "not in the answer: not pinned";
}

TEST_F(Boards, EachStatisticAsksForItsSortKey) {
  Request("g1");
  ASSERT_TRUE(Answered("/leaderboard"));
  struct Case {
    const char* tab;
    const char* sortBy;
  };
  const Case cases[] = {{"Goals", "goalFor"},          {"Conceded", "goalAgainst"},
                        {"Win streak", "highestWinStreak"}, {"Clean sheets", "cleanSheet"},
                        {"Points/min", "avgPointsPerMinute"}, {"Points", "points"}};
  for (const Case& c : cases) {
    const std::size_t before = server.RequestsTo("/leaderboard").size();
    ASSERT_TRUE(driver.Press(c.tab)) << c.tab;
    ASSERT_TRUE(Answered("/leaderboard", before + 1)) << c.tab;
    const auto sent = server.RequestsTo("/leaderboard").back();
    EXPECT_EQ(sent.QueryValue("sortBy"), c.sortBy) << c.tab;
    EXPECT_EQ(sent.QueryValue("gameId"), "g1") << c.tab;
  }
}

TEST_F(Boards, TheQueryFollowsTypeGameAndCountries) {
  LeaderboardCountry::AddCountry("Kenya");
  LeaderboardCountry::AddCountry("Ghana");
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::pwf, "F", "pwf", Lumora_LeaderBoard::Filter::all, "p 1"));
  ASSERT_TRUE(Answered("/leaderboard"));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().query, "sortBy=points&gameId=p%201");
  ASSERT_TRUE(driver.IsShown("Ghana")) << driver.Screen();
  driver.Press("Kenya");  // off: only Ghana is asked for
  ASSERT_TRUE(Answered("/leaderboard", 2));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().QueryValue("country"), "Ghana");
  driver.Press("Kenya");
  ASSERT_TRUE(Answered("/leaderboard", 3));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().QueryValue("country"), "Ghana,Kenya") << "both, joined by a comma";
  driver.Press("Kenya");
  ASSERT_TRUE(Answered("/leaderboard", 4));
  driver.Press("Ghana");
  ASSERT_TRUE(Answered("/leaderboard", 5));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().QueryValue("country"), std::nullopt) << "none chosen: no country part";

  GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::leagueGamePlay, "L", "league", Lumora_LeaderBoard::Filter::all, "lg&1"));
  ASSERT_TRUE(Answered("/leaderboard", 6));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().query, "&gameId=lg%261")
      << "a league's overall list has no sort key; the id is encoded";
}

TEST_F(Boards, OneRequestAtATimeAndARefreshEveryFifteenSeconds) {
  Answer({Entry("bob", 1, 1)}, std::chrono::milliseconds(300));
  Request("g1");
  ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/leaderboard").size() == 1; }));
  board->RefreshLeaderboardData();  // while the first is in flight: dropped
  board->RefreshLeaderboardData();
  ASSERT_TRUE(RunUntil([&] { return board->canSendLBRequest; }));
  driver.Frames(5);
  EXPECT_EQ(server.RequestsTo("/leaderboard").size(), 1u);
  driver.Seconds(15.5);
  ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/leaderboard").size() == 2; })) << "the timer refreshes";
}

TEST_F(Boards, NoDataAndFailuresShowTheZeroDataText) {
  Answer({});
  Request("g1");
  ASSERT_TRUE(Answered("/leaderboard"));
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown(Lumora_LeaderBoard::kZeroData[0]); })) << driver.Screen();
  server.Route("GET", "/leaderboard", fakes::ScriptedReply::Json(R"({"status":false,"message":"down"})", 500));
  board->LoadData(Lumora_LeaderBoard::Filter::userRounds);
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown(Lumora_LeaderBoard::kZeroData[1]); })) << driver.Screen();
  EXPECT_TRUE(board->canSendLBRequest) << "the gate opens on a failure too";
  EXPECT_FALSE(Loading());
}

TEST_F(Boards, WithoutAGameThePlayerPicksOrganizerAndGame) {
  server.Route("GET", "/getOneonOneCards", fakes::ScriptedReply::Json(R"({"status":true,"data":[
    {"_id":"a1","gameName":"A One","betType":"1vs1","organizer":{"userName":"orgA"}},
    {"_id":"b1","gameName":"B One","betType":"1vs1","organizer":{"userName":"orgB"}},
    {"_id":"a2","gameName":"A Two","betType":"1vs1","organizer":{"userName":"orgA"}},
    {"_id":"x","gameName":"Other","betType":"pwf","organizer":{"userName":"orgA"}}]})"));
  PlayerSettings::SetOrganizer("orgB");
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::oneononeBet, "", "1vs1", Lumora_LeaderBoard::Filter::all, ""));
  ASSERT_TRUE(Answered("/leaderboard"));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().QueryValue("gameId"), "b1") << "the favourite organizer first";
  EXPECT_EQ(board->organizerDropdown->options.size(), 2u);
  EXPECT_EQ(board->organizerDropdown->options[0].text, "orgB");
  board->organizerDropdown->SetValue(1);
  ASSERT_TRUE(Answered("/leaderboard", 2));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().QueryValue("gameId"), "a1");
  ASSERT_EQ(board->gameDropdown->options.size(), 2u);
  board->gameDropdown->SetValue(1);
  ASSERT_TRUE(Answered("/leaderboard", 3));
  EXPECT_EQ(server.RequestsTo("/leaderboard").back().QueryValue("gameId"), "a2");
}

TEST_F(Boards, TheProfileShowsOneRowPerStatistic) {
  server.Route("GET", "/playerProfile", [](const fakes::RecordedRequest& r) {
    if (r.QueryValue("betType") == "pwf")
      return fakes::ScriptedReply::Json(R"({"status":true,"data":{"matchesWon":4,"winPercent":50,"goalFor":12}})");
    return fakes::ScriptedReply::Json(
        R"({"status":true,"data":{"matchesWon":7,"winPercent":70,"goalFor":21,"totalNumberOfLeaguePrizesWon":2,"totalLeaguePrizeMoneyWon":300}})");
  });
  driver.Press("Profile");
  ASSERT_TRUE(Answered("/playerProfile"));
  EXPECT_EQ(server.RequestsTo("/playerProfile")[0].QueryValue("betType"), "leagueGamePlay");
  auto rows = [&] {
    std::vector<std::string> out;
    for (auto* e : AllOf<PlayerProfileStatEntry>())
      out.push_back(e->_label->GetText() + "=" + e->_value->GetText());
    return out;
  };
  ASSERT_TRUE(RunUntil([&] { return rows().size() == 5; })) << driver.Screen();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Total Number Of League Prizes Won=2", "Total League Prize Money Won=300",
                                              "Matches Won=7", "Win Percent=70", "Goal For=21"}));
  EXPECT_EQ(driver.Read("ProfileName"), "ann");
  EXPECT_TRUE(driver.IsShown("Not verified yet"));
  driver.Press("Friends");  // the toggles work for every player
  ASSERT_TRUE(Answered("/playerProfile", 2));
  ASSERT_TRUE(RunUntil([&] { return rows().size() == 3; }));
  EXPECT_EQ(server.RequestsTo("/playerProfile")[1].QueryValue("betType"), "pwf");
  EXPECT_EQ(rows()[0], "Matches Won=4");

  server.Route("GET", "/playerProfile", fakes::ScriptedReply::Json(R"({"status":false,"message":"no data"})"));
  driver.Press("Cups");
  ASSERT_TRUE(Answered("/playerProfile", 3));
  driver.Frames(3);
  EXPECT_EQ(rows().size(), 3u) << "a failed request leaves the rows as they were";
}

TEST_F(Boards, RowTextsKeyAndLabelFromTheFieldName) {
  const auto row = PlayerProfilePage::RowOf("matchesWon", 7);
  EXPECT_EQ(row.key, "Page.PlayerProfile.MatchesWon");
  EXPECT_EQ(row.label, "Matches Won");
  EXPECT_EQ(row.value, "7");
}

TEST_F(Boards, ThePagesFitAPhoneScreen) {
  PageShots shots(loop.runtime);
  Request("g1");
  ASSERT_TRUE(RunUntil([&] { return board->Rows().size() == 3; }));
  RunUntil([&] { return !Loading(); });
  shots.Check("leaderboard", [&] { driver.Frames(); });
}

}  // namespace
