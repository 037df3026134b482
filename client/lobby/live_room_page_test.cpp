#include "client/lobby/live_room_page.h"

#include <gtest/gtest.h>

namespace {

rooms::RoomInfo Listed(const std::string& name, int32_t members, rooms::Properties listed, bool removed = false) {
  rooms::RoomInfo r;
  r.Name = name;
  r.PlayerCount = members;
  r.MaxPlayers = 3;
  r.Removed = removed;
  r.Listed = std::move(listed);
  return r;
}

TEST(LiveRooms, OnlyRoomsWithAMatchAreListedWithTheirModeEndAndWatchers) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    rooms::RoomInfo room;
    bool listed;
    LiveRoomData row;
  };
  const Case cases[] = {
      {"two players, no end yet", Listed("r", 2, {{"players", Names{"ann", "bob"}}, {"type", int32_t{0}}}), true,
       {"r", MatchType::oneononeBet, "Matchmaking", 0, {"ann", "bob"}}},
      {"one watcher", Listed("r", 3, {{"players", Names{"ann", "bob"}}, {"type", int32_t{1}}}), true,
       {"r", MatchType::pwf, "Matchmaking", 1, {"ann", "bob"}}},
      {"an end listed", Listed("r", 4, {{"players", Names{"ann", "bob"}}, {"type", int32_t{5}}, {"endTime", std::string("21:30")}}),
       true, {"r", MatchType::tournament, "21:30", 2, {"ann", "bob"}}},
      {"only the first two names", Listed("r", 2, {{"players", Names{"ann", "bob", "cai"}}}), true,
       {"r", MatchType::oneononeBet, "Matchmaking", 0, {"ann", "bob"}}},
      {"one member: still searching", Listed("r", 1, {{"players", Names{"ann"}}}), false, {}},
      {"no players named yet", Listed("r", 2, {{"type", int32_t{0}}}), false, {}},
      {"players not a list", Listed("r", 2, {{"players", std::string("ann,bob")}}), false, {}},
      {"a room that went", Listed("r", 2, {{"players", Names{"ann", "bob"}}}, true), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LiveRoomData> rows = LiveRooms({{c.room.Name, c.room}});
    ASSERT_EQ(rows.size(), c.listed ? 1u : 0u);
    if (c.listed) {
      EXPECT_EQ(rows[0], c.row);
    }
  }
}

TEST(LiveRooms, EveryMatchOfTheLobbyHasItsRow) {
  using Names = std::vector<std::string>;
  const std::map<std::string, rooms::RoomInfo> lobby{
      {"a", Listed("a", 2, {{"players", Names{"ann", "bob"}}})},
      {"b", Listed("b", 1, {{"players", Names{"cai"}}})},
      {"c", Listed("c", 3, {{"players", Names{"dan", "eve"}}})},
  };
  const std::vector<LiveRoomData> rows = LiveRooms(lobby);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].roomName, "a");
  EXPECT_EQ(rows[1].roomName, "c");
  EXPECT_EQ(rows[1].spectatorCount, 1);
}

}  // namespace

#include "client/lobby/hide_when_spectator.h"

namespace {

TEST(HideObJectWhenSpectator, OnlyAWatcherInTheMainMenuLosesTheObject) {
  struct Case {
    std::optional<std::string> tag;
    bool mainMenu;
    bool hides;
  };
  const Case cases[] = {
      {"watcher", true, true},     {"watcher", false, false}, {"spectator", true, false},
      {"player", true, false},     {std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag.value_or("(none)") + (c.mainMenu ? " in the main menu" : " in the match"));
    EXPECT_EQ(HideObJectWhenSpectator::Hides(c.tag, c.mainMenu), c.hides);
  }
}

}  // namespace

#include "client/api/player_data.h"

namespace {

TEST(LiveRoomPage, TheCommentatorButtonIsForAnAccountTheServerLetsComment) {
  struct Case {
    std::optional<std::string> privileges;  // none: nobody is signed in
    bool mayComment;
  };
  const Case cases[] = {{std::nullopt, false}, {"", false}, {"play", true}, {"Play", false}, {"player", false}, {" play", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.privileges.value_or("(signed out)"));
    MainUser::ResetPlayerData();
    if (c.privileges) {
      PlayerData me;
      me.userName = "cid";
      me.privileges = *c.privileges;
      MainUser::SetPlayerData(me);
    }
    EXPECT_EQ(LiveRoomPage::MayComment(), c.mayComment);
  }
  MainUser::ResetPlayerData();
}

}  // namespace

#include "client/services/localized_text.h"

namespace {

// A row reads in the player's language: the mode by its name, not the servers' word for it.
TEST(LiveRoomRow, ShowsTheModeAndEndAsAPlayerReadsThem) {
  struct Case {
    const char* language;
    MatchType type;
    const char* end;
    const char* mode;
    const char* endLine;
  };
  const Case cases[] = {
      {"en", MatchType::oneononeBet, "Matchmaking", "One on one", "Matchmaking"},
      {"en", MatchType::pwf, "21:30", "Play with friends", "Ends: 21:30"},
      {"en", MatchType::tournament, "Not Started", "Tournament", "Ends: Not started"},
      {"en", MatchType::timeChallenge, "21:30", "Time challenge", "Ends: 21:30"},
      {"en", static_cast<MatchType>(42), "21:30", "", "Ends: 21:30"},
      {"sw", MatchType::oneononeBet, "Matchmaking", "Ana kwa ana", "Inatafuta mpinzani"},
      {"sw", MatchType::pwfLeague, "21:30", "Ligi ya kucheza na marafiki", "Inaisha: 21:30"},
      {"sw", MatchType::tournament, "Not Started", "Mashindano", "Inaisha: Bado haijaanza"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.end);
    ASSERT_TRUE(localized_text::Package().SetLanguage(c.language));
    EXPECT_EQ(MatchTypeLabel(c.type), c.mode);
    EXPECT_EQ(LiveEndText(c.end), c.endLine);
  }
  localized_text::Package().SetLanguage("en");
}

}  // namespace
