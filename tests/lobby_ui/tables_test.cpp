// The rules of the online screens as tables: signal colours and labels, the
// slow-network gate, the watcher count, the countdown format, the history lines and
// the opponent counts of a history page.

#include <gtest/gtest.h>

#include "client/lobby_pages/failed_to_rejoin_page.h"
#include "client/lobby_pages/game_history_manager.h"
#include "client/lobby_pages/game_history_view.h"
#include "client/lobby_pages/reconnecting_widget.h"
#include "client/lobby_pages/signal_quality.h"
#include "client/lobby_pages/watcher_count.h"
#include "platform/engine/test_support.h"
#include "platform/rooms/room_types.h"
#include "client/services/localized_text.h"

namespace {

// The green and blue parts of this yellow are 235/255 and 4/255, so it is not the pure mix of red
// and green.
const engine::ui::Color kGreen{0, 1, 0, 1}, kYellow{1, 0.92156863f, 0.015686275f, 1}, kRed{1, 0, 0, 1};

// The values sit on both sides of each limit: green up to 119 ms, yellow from 120 to 159, red from
// 160 on. The label is the plain number with its unit, whatever the colour.
TEST(SignalQuality, ColourAndLabelByRoundTrip) {
  const struct {
    int32_t ms;
    engine::ui::Color colour;
    const char* label;
  } cases[] = {{0, kGreen, "0ms"},      {119, kGreen, "119ms"}, {120, kYellow, "120ms"},
               {159, kYellow, "159ms"}, {160, kRed, "160ms"},   {2000, kRed, "2000ms"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SignalColour(c.ms), c.colour) << c.ms;
    EXPECT_EQ(PingLabel(c.ms), c.label);
  }
}

TEST(SignalQuality, SlowNetworkGate) {
  // In order, the values are the ticks of the turn timer, the game state, whether the room client
  // is connected, the ping and its limit. Both number checks are strict: 21 ticks pass where 20 do
  // not, and a ping of 21 passes a limit of 20.
  const SlowNetworkInput slow{21, GAME_STATE::STARTMATCH, true, 21, 20};
  EXPECT_TRUE(IsSlowNetwork(slow)) << "21 ms against 20 after more than 20 ticks of a started match";
  // Each row breaks one condition and leaves the others fulfilled. The wrong states and the lost
  // connection come with a ping of 500, which shows that even a very slow ping does not open the
  // gate alone.
  const struct {
    const char* what;
    SlowNetworkInput in;
  } fast[] = {
      {"turn timer at 20 ticks", {20, GAME_STATE::STARTMATCH, true, 21, 20}},
      {"ping at the limit", {21, GAME_STATE::STARTMATCH, true, 20, 20}},
      {"not a started match", {21, GAME_STATE::INGAME, true, 500, 20}},
      {"after the match", {21, GAME_STATE::MATCHFINISH, true, 500, 20}},
      {"room client not connected", {21, GAME_STATE::STARTMATCH, false, 500, 20}},
      {"higher limit", {500, GAME_STATE::STARTMATCH, true, 150, 150}},
  };
  for (const auto& c : fast) EXPECT_FALSE(IsSlowNetwork(c.in)) << c.what;
}

// A null tag leaves the property out altogether instead of storing an empty one, which is how the
// case without tags is made.
rooms::Player Member(int32_t actor, const char* tag, bool active = true) {
  rooms::Player p;
  p.ActorNumber = actor;
  p.UserId = "u" + std::to_string(actor);
  p.IsActive = active;
  if (tag) p.CustomProperties[kPlayerTagKey] = std::string(tag);
  return p;
}

// Players, the observer and members without a tag add nothing, and a watcher who is no longer
// active drops out. In the five-member case only members 4 and 5 count, which gives 2.
TEST(WatcherCount, CountsWatchersAndCommentatorsOnly) {
  const struct {
    const char* what;
    std::vector<rooms::Player> members;
    int32_t watchers;
  } cases[] = {
      {"two players", {Member(1, "player"), Member(2, "player")}, 0},
      {"two players, no tags yet", {Member(1, nullptr), Member(2, nullptr)}, 0},
      {"players and the observer service", {Member(1, "player"), Member(2, "player"), Member(3, "obs")}, 0},
      {"one watcher without the observer", {Member(1, "player"), Member(2, "player"), Member(3, "watcher")}, 1},
      {"watcher and commentator",
       {Member(1, "player"), Member(2, "player"), Member(3, "obs"), Member(4, "watcher"), Member(5, "spectator")},
       2},
      {"a watcher who left", {Member(1, "player"), Member(2, "player"), Member(4, "watcher", false)}, 0},
  };
  for (const auto& c : cases) {
    rooms::Room room;
    // The room keys its players by actor number, so the numbers within a case must differ or one
    // member would replace another.
    for (const auto& m : c.members) room.Players[m.ActorNumber] = m;
    EXPECT_EQ(WatcherCount(room), c.watchers) << c.what;
  }
}

// Fractions are cut off, not rounded: 69.9 becomes 69 seconds, or 01:09. Negative times show as
// zero, and minutes run past 59 without turning into hours, so 3600 gives 60:00.
TEST(ReconnectionTexts, CountdownAndRetryFormats) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{70, "01:10"}, {69.9, "01:09"}, {59.5, "00:59"}, {0.4, "00:00"}, {0, "00:00"}, {-3, "00:00"}, {3600, "60:00"}};
  for (const auto& c : cases) EXPECT_EQ(ReconnectingWidget::MinutesSeconds(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(ButtonRetryDisconnect::RetryText(10), "Retry in 10 seconds");
}

// Every game has the status "finished"; a winner left empty stands for a game without a recorded
// result, for which the history line falls back on that status.
GameHistoryData Game(const char* p1, const char* p2, bool rated, const char* winner = "", const char* g1 = "3",
                     const char* g2 = "1") {
  GameHistoryData g;
  g.playerOneUserName = p1;
  g.playerTwoUserName = p2;
  g.isLeaderboardCalculated = rated;
  g.winnerName = winner;
  g.playerOneGoal = g1;
  g.playerTwoGoal = g2;
  g.matchStatus = "finished";
  return g;
}

TEST(GameHistoryCounts, RatedGamesPerOpponent) {
  engine::FakeLoop loop;
  auto* manager = loop.runtime.CreateObject("history")->AddComponent<GameHistoryManager>();
  GameHistory page;
  // Bob meets ann in the first three games, once as player one, so his count of 3 needs both sides
  // to be looked at. Cy's game is not rated, and the fifth has ann on both sides.
  page.data = {Game("ann", "bob", true),  Game("bob", "ann", true), Game("ann", "bob", true),
               Game("ann", "cy", false), Game("ann", "ann", true), Game("dee", "ann", true)};
  manager->UpdateRecord(page, "ann");
  EXPECT_EQ(manager->GetGameCountByPlayer("bob"), 3) << "three rated games, either side";
  EXPECT_EQ(manager->GetGameCountByPlayer("cy"), 0) << "not rated yet";
  EXPECT_EQ(manager->GetGameCountByPlayer("ann"), 0) << "a game against oneself counts nothing";
  EXPECT_EQ(manager->GetGameCountByPlayer("dee"), 1);
  // The lookup also works the other way round, from a count to the players who have it; cy and ann
  // appear under neither number.
  EXPECT_EQ(manager->GetPlayersByGameCount(3), std::vector<std::string>{"bob"});
  EXPECT_EQ(manager->GetPlayersByGameCount(1), std::vector<std::string>{"dee"});
  EXPECT_FALSE(manager->IsBusy());
  loop.Frame();  // an answer before the manager's first frame leaves it idle
  EXPECT_FALSE(manager->IsBusy());
}

TEST(GameHistoryLines, OneLinePerGame) {
  GameHistory page;
  // The four games cover each ending: the viewer's own name as winner gives WIN, another name
  // LOSE, "DRAW" stays DRAW, and an empty winner shows the match status.
  page.data = {Game("ann", "bob", true, "ann", "3", "1"), Game("bob", "ann", true, "bob", "3", "0"),
               Game("ann", "cy", false, "", "2", "2"), Game("cy", "ann", true, "DRAW", "1", "1")};
  // Numbering starts at the given 11 and goes up by one for each game, and no line break follows
  // the last line.
  EXPECT_EQ(GameHistoryView::Lines(page, 11, "ann"),
            "11 | ann VS bob  3:1 (WIN)\n12 | bob VS ann  3:0 (LOSE)\n13 | ann VS cy  2:2 (finished)\n14 | cy VS ann  1:1 (DRAW)");
  // A page without games gives the localized message alone, with no number in front.
  EXPECT_EQ(GameHistoryView::Lines(GameHistory{}, 1, "ann"), Localize(GameHistoryView::kEmpty));
}

}  // namespace
