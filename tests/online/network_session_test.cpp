// The network session between players in rooms of the room service (in this
// process, one fake clock): the quick one-on-one from the formation to the
// match, the observer's road and its failure, the game server's refusal, what a
// member that neither leads nor observes can move (nothing), cancelling, the
// searches by kind of match, and losing the connection and coming back.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/lobby/live_room_page.h"
#include "client/lobby/lobby_hooks.h"
#include "client/lobby/room_keys.h"
#include "client/lobby/server_time.h"
#include "client/lobby_pages/watcher_count.h"
#include "tests/online/session_sides.h"

namespace {

using onlinetest::Side;
using onlinetest::Sides;

// The recorded history is searched rather than the current state, because a short-lived state such
// as MATCHFOUND can be over by the time a wait returns. In the first test both sides already stand
// at INGAME when they are asked whether they passed MATCHMAKING, MATCHFOUND and STARTGAME.
bool Saw(const Side& s, GAME_STATE state) {
  return std::find(s.world.history.begin(), s.world.history.end(), state) != s.world.history.end();
}

// Makes an owning string of a room key. The conversion from std::string_view to std::string is
// explicit, so a key could not otherwise stand in the braces of a property map, whose keys are
// strings.
std::string Key(std::string_view k) { return std::string(k); }

// The members who enter a room, by place.
struct Entries : rooms::RoomCallbacks {
  // Registers itself with the client and takes itself off again in the destructor. It holds the
  // client by reference, so it has to be destroyed before the client; the tests declare it after
  // the sides, which gives that order.
  explicit Entries(rooms::RoomClient& c) : client(c) { c.AddCallbackTarget(this); }
  ~Entries() override { client.RemoveCallbackTarget(this); }
  // An entry is not erased when the player leaves, so a test can still ask who once held place 3.
  // Players who were in the room before this object was registered are not in the map, which is
  // why ann is missing from her own list.
  void OnPlayerEnteredRoom(const rooms::Player& p) override { seen[p.ActorNumber] = p.NickName; }
  rooms::RoomClient& client;
  std::map<int32_t, std::string> seen;
};

// Each test runs with a fresh Sides holding ann and bob, neither of them connected yet. Tests that
// need several independent runs, one for each row of a table, build a Sides of their own instead
// and leave these two idle.
class Session : public ::testing::Test {
 protected:
  // Two players of the quick one-on-one in one room, both in the match.
  void BothInTheMatch() {
    // The order gives out the roles: ann is waited for until she is in her room, so she is actor 1
    // and its master, and bob finds that room. Checks such as "match-ann-1" and the single create
    // call rest on this. An ASSERT that fails here ends only this helper, not the test that called
    // it.
    Sides::QuickOneOnOne(ann);
    ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
    Sides::QuickOneOnOne(bob);
    ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::INGAME && bob.world.state == GAME_STATE::INGAME; }))
        << GameStateName(ann.world.state) << " / " << GameStateName(bob.world.state);
  }
  // Dereferences the current room, so it may be called only while the side is in one. A test that
  // waits for a side to get in asks InRoom first and joins the two with &&.
  const rooms::Room& Room(Side& s) { return *s.client->CurrentRoom(); }

  // Has to stay above ann and bob: members are initialised in the order they are declared, and
  // both references come from calls on this object. Tests add further sides while they hold these
  // references, so adding one must not move the earlier ones.
  Sides t;
  Side& ann = t.Add("ann");
  Side& bob = t.Add("bob");
};

TEST_F(Session, TwoPlayersOfTheQuickOneOnOneMeetAndEnterTheMatch) {
  BothInTheMatch();
  EXPECT_EQ(Room(ann).Name, Room(bob).Name);
  EXPECT_EQ(Room(ann).MasterClientId, 1);
  for (Side* s : {&ann, &bob}) {
    SCOPED_TRACE(s->world.LocalPlayerId());
    EXPECT_TRUE(Saw(*s, GAME_STATE::MATCHMAKING));
    EXPECT_TRUE(Saw(*s, GAME_STATE::MATCHFOUND));
    EXPECT_TRUE(Saw(*s, GAME_STATE::STARTGAME));
    // The whole vector is compared, so this also proves that the match scene was loaded just once
    // on each side.
    EXPECT_EQ(s->world.scenes, std::vector<std::string>{"InGame"});
    EXPECT_EQ(s->world.match.matchId, "match-ann-1") << "the master's game server answer reaches both";
    ASSERT_TRUE(s->world.match.matchRequest.has_value());
    const auto& players = s->world.match.matchRequest->players;
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].userName, "ann");
    EXPECT_EQ(players[0].actorID, 1);
    EXPECT_EQ(players[1].userName, "bob");
    // The comparison gives true on ann's side and false on bob's, as players[0] is ann on both.
    // The list is the same in both copies and only the local mark differs.
    EXPECT_EQ(players[0].isLocal, s == &ann) << "each side marks its own line";
    ASSERT_TRUE(s->world.stored.has_value()) << "the match is kept to rejoin";
    EXPECT_EQ(s->world.stored->matchId, "match-ann-1");
    EXPECT_EQ(s->session->ReadyPlayers(), 2);
  }
  EXPECT_EQ(ann.world.createCalls, std::vector<std::string>{"ann v bob oneononeBet oneonone-free"});
  EXPECT_TRUE(bob.world.createCalls.empty()) << "only the master makes the match";
  const std::vector<std::string> listed{"players", "type", "weather", "endTime"};
  EXPECT_EQ(Room(ann).PropertiesListedInLobby, listed) << "a found match lists what the live matches show, not the search keys";
  const auto& props = Room(ann).CustomProperties;
  ASSERT_TRUE(props.count("weather"));
  const int32_t weather = std::get<int32_t>(props.at("weather"));
  // The value may differ from run to run, so only its range is checked: 0 to 3, both ends
  // included.
  EXPECT_TRUE(weather >= 0 && weather <= 3);
  EXPECT_EQ(std::get<std::vector<std::string>>(props.at("players")), (std::vector<std::string>{"ann", "bob"}));
  // Without this check the loop below would pass on an empty log and prove nothing.
  ASSERT_FALSE(ann.world.remoteLogs.empty());
  for (const std::string& line : ann.world.remoteLogs) {
    EXPECT_EQ(line.find(Room(ann).Name), std::string::npos) << "no room name or secret in the remote log: " << line;
    EXPECT_EQ(line.find("ann-quick"), std::string::npos) << line;
  }
}

// The second player can be in the room before its maker has heard back the listing it set
// when it made it: the found match still lists what the live list reads.
TEST_F(Session, AFoundMatchStaysInTheLiveListWhenItsSecondPlayerCameFirst) {
  // Both connect ahead of the searches, so that the two requests can go out with no frame between
  // them. Started from unconnected clients, they would reach the room service only after each had
  // finished its own handshake.
  for (Side* s : {&ann, &bob}) ASSERT_TRUE(s->session->Connect());
  ASSERT_TRUE(t.Until([&] { return ann.client->IsConnectedAndReady() && bob.client->IsConnectedAndReady(); }));
  Sides::QuickOneOnOne(ann);
  Sides::QuickOneOnOne(bob);  // in ann's room before ann has heard anything back
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::INGAME && bob.world.state == GAME_STATE::INGAME; }));
  ASSERT_EQ(Room(ann).Name, Room(bob).Name);
  EXPECT_EQ(Room(ann).PropertiesListedInLobby, (std::vector<std::string>{"players", "type", "weather", "endTime"}));
  Side& dan = t.Add("dan");
  dan.session->OpenLiveList();
  ASSERT_TRUE(t.Until([&] { return !LiveRooms(dan.client->RoomList()).empty(); })) << "the match is listed as live";
  EXPECT_EQ(LiveRooms(dan.client->RoomList()).at(0).playerNames, (std::vector<std::string>{"ann", "bob"}));
}

TEST_F(Session, AThirdSearcherAndAnotherGameGetRoomsOfTheirOwn) {
  BothInTheMatch();
  Side& cai = t.Add("cai");
  Side& dee = t.Add("dee");
  Sides::QuickOneOnOne(cai);
  // dee differs from cai only in the game's id. cai searches the same game as ann and bob but must
  // not land with them, and dee must not land with cai although cai's room is still waiting for a
  // second player.
  Sides::QuickOneOnOne(dee, "oneonone-50");
  ASSERT_TRUE(t.Until([&] { return cai.client->InRoom() && dee.client->InRoom(); }));
  EXPECT_NE(Room(cai).Name, Room(ann).Name);
  EXPECT_NE(Room(dee).Name, Room(cai).Name) << "another game's searcher does not meet this one";
}

TEST_F(Session, ARogueMemberMovesNobody) {
  // An agreed match's room has no limit, so a third member can get in.
  Sides::Agreed(ann, "secret-room");
  // ann is waited for before bob starts, so the places are fixed: ann 1, bob 2 and the outsider 3,
  // as checked below. The outsider is then neither the master nor one of the two players.
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "secret-room");
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::INGAME && bob.world.state == GAME_STATE::INGAME; }));
  auto rogue = t.loop.NewClient();
  // Only the raw pointer is handed over while the test keeps the ownership, so this client has to
  // live until the last Frame or Until of the test. It is a bare client with no session behind it,
  // which lets it write whatever it likes.
  t.extra.push_back(rogue.get());
  rogue->Connect(roomstest::LoopRooms::Settings("rogue"));
  ASSERT_TRUE(t.Until([&] { return rogue->IsConnectedAndReady(); }));
  rogue->JoinRoom("secret-room");
  ASSERT_TRUE(t.Until([&] { return rogue->InRoom(); }));
  EXPECT_EQ(rogue->LocalPlayer()->ActorNumber, 3);
  // A copy taken after the match has started and before the first write. Comparing it with each
  // side's properties at the end catches a key that was taken over even where none of the single
  // checks looks at it.
  const rooms::Properties trustedBefore = ann.session->Trusted();
  const std::vector<rooms::Properties> writes = {
      {{Key(roomkeys::kState), static_cast<int32_t>(GAME_STATE::CANCELMATCH)}},
      {{Key(roomkeys::kState), static_cast<int32_t>(GAME_STATE::MATCHFOUND)}},
      {{Key(roomkeys::kMatchRequest), std::string(R"({"players":[{"userName":"rogue"}]})")}},
      {{Key(roomkeys::kGameData), std::string(R"({"gameID":"stolen"})")}},
      {{Key(roomkeys::kNewMatch), std::string(R"({"_id":"fake"})")}},
      {{Key(roomkeys::kCreateMatchFailed), true}},
  };
  for (const rooms::Properties& w : writes) {
    rogue->SetRoomProperties(w);
    // Five frames after each write let it reach ann and bob on its own. Sent all in one go, a
    // later write of the same key could hide what an earlier one did: the first two both set the
    // state.
    for (int i = 0; i < 5; ++i) t.Frame();
  }
  for (Side* s : {&ann, &bob}) {
    SCOPED_TRACE(s->world.LocalPlayerId());
    EXPECT_EQ(s->world.state, GAME_STATE::INGAME);
    EXPECT_TRUE(s->client->InRoom());
    EXPECT_TRUE(s->world.informed.empty());
    EXPECT_EQ(s->world.match.gameData.gameID, "oneonone-free");
    EXPECT_EQ(s->world.match.matchRequest->players[0].userName, "ann");
    EXPECT_EQ(s->world.match.matchId, "match-ann-1");
    EXPECT_EQ(s->session->Trusted(), trustedBefore);
  }
  // Still one call, made when the match was found: neither the MATCHFOUND write nor the forged
  // request made ann create a second match.
  EXPECT_EQ(ann.world.createCalls.size(), 1u);
}

TEST_F(Session, ThePlayersLobbyIsNoMatchRoomAndMovesNobody) {
  for (Side* s : {&ann, &bob}) {
    // The state is set by hand so that there is a known one to keep. At the end it must still be
    // MAIN_MENU on both sides, whatever was written into the room.
    s->world.SetState(GAME_STATE::MAIN_MENU);
    s->session->OpenPlayerLobby();
  }
  ASSERT_TRUE(t.Until([&] { return ann.session->InPlayerLobby() && bob.session->InPlayerLobby(); }));
  EXPECT_EQ(Room(ann).Name, "lobby");
  EXPECT_EQ(Room(ann).MaxPlayers, 0) << "no limit";
  EXPECT_EQ(Room(ann).PlayerTtlMs, 450000);
  EXPECT_EQ(Room(bob).PlayerCount(), 2);
  // Whatever a member writes there, as a match's master would, moves nobody.
  auto rogue = t.loop.NewClient();
  t.extra.push_back(rogue.get());
  rogue->Connect(roomstest::LoopRooms::Settings("rogue"));
  ASSERT_TRUE(t.Until([&] { return rogue->IsConnectedAndReady(); }));
  rogue->JoinRoom("lobby");
  ASSERT_TRUE(t.Until([&] { return rogue->InRoom(); }));
  for (const rooms::Properties& w : std::vector<rooms::Properties>{
           {{Key(roomkeys::kState), static_cast<int32_t>(GAME_STATE::MATCHFOUND)}},
           {{Key(roomkeys::kState), static_cast<int32_t>(GAME_STATE::STARTGAME)}},
           {{Key(roomkeys::kMatchRequest), std::string(R"({"players":[{"userName":"rogue"}]})")}}}) {
    rogue->SetRoomProperties(w);
    for (int i = 0; i < 5; ++i) t.Frame();
  }
  for (Side* s : {&ann, &bob}) {
    SCOPED_TRACE(s->world.LocalPlayerId());
    EXPECT_EQ(s->world.state, GAME_STATE::MAIN_MENU);
    // Any entry here would be a state that the room had led to. The MAIN_MENU which the test set
    // itself is not expected in the history either.
    EXPECT_TRUE(s->world.history.empty()) << "no match state is entered";
    EXPECT_FALSE(s->world.stored.has_value()) << "no match is kept to rejoin";
    EXPECT_TRUE(s->world.createCalls.empty());
    EXPECT_TRUE(s->world.scenes.empty());
    EXPECT_TRUE(s->session->Trusted().empty());
    EXPECT_TRUE(s->client->InRoom());
  }
  EXPECT_EQ(Room(ann).CustomProperties.count(Key(roomkeys::kType)), 0u) << "its maker writes no match's keys";
  EXPECT_EQ(Room(ann).PropertiesListedInLobby, std::vector<std::string>{});

  // Leaving the page leaves the room; the others stay.
  ann.session->ClosePlayerLobby();
  ASSERT_TRUE(t.Until([&] { return !ann.client->InRoom(); }));
  // Three were in the room, bob, the outsider and ann, so two are left. The time-to-live of 450000
  // ms does not hold ann's place, because she left the room and did not merely lose the
  // connection.
  ASSERT_TRUE(t.Until([&] { return Room(bob).PlayerCount() == 2; }));
  EXPECT_TRUE(bob.session->InPlayerLobby());
  // The page left before the room came: the room is left once it does.
  ann.session->OpenPlayerLobby();
  // No frame runs between opening and closing, so the join is still under way when the page is
  // closed. The 20 frames below give its answer time to arrive, and ann must be out of the room
  // after it.
  ann.session->ClosePlayerLobby();
  for (int i = 0; i < 20; ++i) t.Frame();
  EXPECT_FALSE(ann.client->InRoom());
  EXPECT_FALSE(ann.session->InPlayerLobby());

  // Opened again just after a cancelled match, while its room is being left: the
  // lobby is joined once it is.
  ann.world.SetState(GAME_STATE::MAIN_MENU);
  Sides::Agreed(ann, "room-x");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom() && Room(ann).Name == "room-x"; }));
  ann.world.SetState(GAME_STATE::CANCELMATCH);
  // Read with no frame in between: entering CANCELMATCH leads on to MAIN_MENU within the same
  // SetState call. The room itself is not left yet, and that is the moment at which the lobby is
  // opened again.
  EXPECT_EQ(ann.world.state, GAME_STATE::MAIN_MENU);
  ann.session->OpenPlayerLobby();
  ASSERT_TRUE(t.Until([&] { return ann.session->InPlayerLobby(); }));
  ASSERT_TRUE(t.Until([&] { return Room(bob).PlayerCount() == 3; })) << "bob, the rogue and ann";
  ann.session->ClosePlayerLobby();
  ASSERT_TRUE(t.Until([&] { return !ann.client->InRoom(); }));

  // Out of the lobby both play a quick match in a room of its own.
  bob.session->ClosePlayerLobby();
  ASSERT_TRUE(t.Until([&] { return !bob.client->InRoom(); }));
  BothInTheMatch();
  EXPECT_NE(Room(ann).Name, "lobby");
  EXPECT_EQ(Room(ann).Name, Room(bob).Name);
}

// A challenge taken in the players' lobby: the agreed match's search starts while the
// lobby's room is still held (the page not yet hidden) or just after it was let go; the
// lobby is left either way and both meet in the agreed room.
TEST_F(Session, AChallengeTakenInThePlayersLobbyMeetsInItsOwnRoom) {
  // Two orders are run, each with its own room service. With pageFirst false the page is closed
  // once, after the search began; with true it is closed before the search and again after it. The
  // second close then finds no lobby held and must leave the search for "room-c" alone.
  for (const bool pageFirst : {false, true}) {
    SCOPED_TRACE(pageFirst ? "the page hidden first" : "the search first");
    Sides u;
    Side& a = u.Add("ann");
    Side& b = u.Add("bob");
    for (Side* s : {&a, &b}) {
      s->world.SetState(GAME_STATE::MAIN_MENU);
      s->session->OpenPlayerLobby();
    }
    ASSERT_TRUE(u.Until([&] { return a.session->InPlayerLobby() && b.session->InPlayerLobby(); }));
    for (Side* s : {&a, &b}) {
      if (pageFirst) s->session->ClosePlayerLobby();
      Sides::Agreed(*s, "room-c");
      s->session->ClosePlayerLobby();
    }
    ASSERT_TRUE(u.Until([&] { return a.world.state == GAME_STATE::INGAME && b.world.state == GAME_STATE::INGAME; }))
        << GameStateName(a.world.state) << " / " << GameStateName(b.world.state);
    EXPECT_EQ(a.client->CurrentRoom()->Name, "room-c");
    EXPECT_EQ(b.client->CurrentRoom()->Name, "room-c");
    EXPECT_FALSE(a.session->InPlayerLobby());
  }
}

TEST_F(Session, AWatcherJoiningARunningMatchDoesNotSetItBack) {
  Sides::Agreed(ann, "room-w");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "room-w");
  ASSERT_TRUE(t.Until([&] { return bob.world.state == GAME_STATE::INGAME; }));
  auto watcher = t.loop.NewClient();
  t.extra.push_back(watcher.get());
  // The tag is set before connecting and joining, so that the members can tell this client from a
  // player from the moment it enters.
  watcher->SetLocalTag(Key(roomkeys::kTagWatcher));
  watcher->Connect(roomstest::LoopRooms::Settings("wat"));
  ASSERT_TRUE(t.Until([&] { return watcher->IsConnectedAndReady(); }));
  watcher->JoinRoom("room-w");
  ASSERT_TRUE(t.Until([&] { return watcher->InRoom(); }));
  for (int i = 0; i < 10; ++i) t.Frame();
  // The room's own state stops at STARTGAME while the sides go on to INGAME by themselves, so
  // STARTGAME is what an undisturbed match shows. If the third member were counted as a newly
  // found player, the room would fall back to MATCHFOUND.
  EXPECT_EQ(std::get<int32_t>(Room(ann).CustomProperties.at("state")), static_cast<int32_t>(GAME_STATE::STARTGAME));
  EXPECT_EQ(ann.world.history.back(), GAME_STATE::INGAME);
}

TEST_F(Session, AWatcherFromTheLiveListFollowsTheMatchThenPlaysItsOwn) {
  Sides::Agreed(ann, "room-w");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "room-w");
  ASSERT_TRUE(t.Until([&] { return bob.world.state == GAME_STATE::INGAME; }));
  Side& dan = t.Add("dan");
  dan.session->OpenLiveList();
  ASSERT_TRUE(t.Until([&] { return !LiveRooms(dan.client->RoomList()).empty(); }));
  const LiveRoomData row = LiveRooms(dan.client->RoomList()).at(0);
  // The fourth field is the number of watchers, still 0 because dan has only opened the list.
  // "Matchmaking" stands in the place of the offer's end, as neither player brought an "endTime".
  EXPECT_EQ(row, (LiveRoomData{"room-w", MatchType::oneononeBet, "Matchmaking", 0, {"ann", "bob"}}));

  dan.session->Watch(row.roomName, row.gameType, Key(roomkeys::kTagWatcher));
  ASSERT_TRUE(t.Until([&] { return dan.world.state == GAME_STATE::INGAME; })) << GameStateName(dan.world.state);
  EXPECT_EQ(dan.world.scenes, std::vector<std::string>{"InGame"});
  EXPECT_TRUE(dan.world.match.isSpectating);
  EXPECT_EQ(dan.world.match.roomName, "room-w");
  EXPECT_FALSE(dan.world.stored) << "a watched match is not one to go back to";
  // Three members are in the room, yet the count is 2, since a watcher does not count as ready.
  // The number that lets dan in is therefore the same one that the players wait for.
  EXPECT_EQ(dan.session->ReadyPlayers(), 2) << "the players' readiness lets the watcher in";
  ASSERT_TRUE(t.Until([&] { return WatcherCount(Room(ann)) == 1; }));
  // Someone else in the lobby sees the watcher in the row.
  auto other = t.loop.NewClient();
  t.extra.push_back(other.get());
  other->Connect(roomstest::LoopRooms::Settings("eve"));
  ASSERT_TRUE(t.Until([&] { return other->IsConnectedAndReady(); }));
  // This is the lobby of the room service in which ann's room is listed, not the players' room
  // that bears the same name in another test. Joined under a different name, the list would not
  // show the match.
  other->JoinLobby("lobby");
  ASSERT_TRUE(t.Until([&] { return !LiveRooms(other->RoomList()).empty(); }));
  EXPECT_EQ(LiveRooms(other->RoomList()).at(0).spectatorCount, 1);
  for (int i = 0; i < 10; ++i) t.Frame();
  EXPECT_EQ(std::get<int32_t>(Room(ann).CustomProperties.at("state")), static_cast<int32_t>(GAME_STATE::STARTGAME));
  EXPECT_EQ(ann.world.state, GAME_STATE::INGAME);

  // Back in the menu the watched room is left, and the next room is played in (asked for while leaving).
  dan.session->StopWatching();
  // Checked with no frame in between: dan no longer counts as being in the room as soon as
  // StopWatching returns. The search for "room-d" below is then asked for while the service is
  // still busy with the leaving.
  ASSERT_FALSE(dan.client->InRoom());
  dan.world.SetState(GAME_STATE::MAIN_MENU);
  dan.world.match.isSpectating = false;
  Sides::Agreed(dan, "room-d");
  Side& fay = t.Add("fay");
  Sides::Agreed(fay, "room-d");
  ASSERT_TRUE(t.Until([&] { return dan.world.state == GAME_STATE::INGAME && fay.world.state == GAME_STATE::INGAME; }))
      << GameStateName(dan.world.state);
  EXPECT_TRUE(dan.session->IsPlayer(*dan.client->LocalPlayer()));
  EXPECT_EQ(dan.session->ReadyPlayers(), 2);
}

TEST_F(Session, EachLobbyListsOnlyTheMatchesMadeInIt) {
  // ann and bob play in a zone's scene, cai and eve in the main menu's.
  for (Side* s : {&ann, &bob}) s->session->lobby = "Nairobi Chill";
  // The lobby's name is set before the search, because the room is listed in the lobby that its
  // maker had at that time. Setting it later would leave the room in the lobby used before.
  Sides::Agreed(ann, "room-zone");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "room-zone");
  Side& cai = t.Add("cai");
  Side& eve = t.Add("eve");
  for (Side* s : {&cai, &eve}) s->session->lobby = "Public";
  Sides::Agreed(cai, "room-public");
  ASSERT_TRUE(t.Until([&] { return cai.client->InRoom(); }));
  Sides::Agreed(eve, "room-public");
  ASSERT_TRUE(t.Until([&] {
    return bob.world.state == GAME_STATE::INGAME && eve.world.state == GAME_STATE::INGAME;
  }));

  // dan moves between the scenes: each time the list is opened it is that scene's lobby's.
  Side& dan = t.Add("dan");
  auto names = [&] {
    std::vector<std::string> out;
    for (const LiveRoomData& d : LiveRooms(dan.client->RoomList())) out.push_back(d.roomName);
    return out;
  };
  // The order matters. "Mombasa Beach" comes after two lobbies with a match each, so rows left
  // over from them would show up there, and the second visit to "Public" shows that an empty
  // listing does not stick either.
  const struct {
    const char* lobby;
    std::vector<std::string> rooms;
  } visits[] = {
      {"Public", {"room-public"}},
      {"Nairobi Chill", {"room-zone"}},
      {"Mombasa Beach", {}},
      {"Public", {"room-public"}},
  };
  for (const auto& v : visits) {
    SCOPED_TRACE(v.lobby);
    dan.session->lobby = v.lobby;
    dan.session->OpenLiveList();
    // The name is compared as well as InLobby, since from the second visit on dan may still be in
    // the previous lobby when the wait begins. InLobby alone would then be true at once, and the
    // old list would be read.
    ASSERT_TRUE(t.Until([&] { return dan.client->InLobby() && dan.client->LobbyName() == v.lobby; }));
    for (int i = 0; i < 10; ++i) t.Frame();  // the lobby's listing has come
    EXPECT_EQ(names(), v.rooms);
  }
  EXPECT_TRUE(dan.world.informed.empty()) << "moving between lobbies is no failure";
}

TEST_F(Session, AWatcherWhoCannotGetInIsToldWhatTheRefusalMeans) {
  struct Case {
    const char* name;
    int16_t code;
    const char* told;  // the information widget's title, or nothing
  };
  const Case cases[] = {
      {"found active joiner", rooms::codes::kActiveMemberExists, ""},
      {"rejoiner not found", rooms::codes::kNoInactiveMember, "Rejoining Failed"},
      // Asked to rejoin instead: the watcher held no place, so that fails as above.
      {"found inactive joiner", rooms::codes::kInactiveMemberExists, "Rejoining Failed"},
      {"peer already joined", rooms::codes::kAlreadyJoined, ""},
      {"game does not exist", rooms::codes::kRoomNotFound, ""},
      {"anything else", rooms::codes::kLimitReached, ""},
  };
  Sides::Agreed(ann, "room-r");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "room-r");
  ASSERT_TRUE(t.Until([&] { return bob.world.state == GAME_STATE::INGAME; }));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side& w = t.Add("w" + std::to_string(++n));
    // The refusal applies to the next join only. In the inactive joiner's case the session answers
    // it with a second request, a rejoin, which is not refused by this setting but by the room
    // service itself, as the watcher never held a place.
    w.client->InjectFaults().RefuseNextJoin = c.code;
    w.session->isQuickMatch = true;
    w.session->Watch("room-r", MatchType::oneononeBet, Key(roomkeys::kTagWatcher));
    // A fixed number of frames instead of a wait, because four of the six cases expect that
    // nothing is shown, and there is nothing to wait for. The same 60 frames leave room for the
    // second request of the inactive joiner's case.
    for (int i = 0; i < 60; ++i) t.Frame();
    EXPECT_FALSE(w.client->InRoom());
    EXPECT_FALSE(w.session->isQuickMatch);
    EXPECT_FALSE(w.world.stored);
    // In the quiet cases the watcher is told nothing and stays at MATCHMAKING. In the other two,
    // exactly one message is expected, and only its Ok leads back to the menu.
    if (std::string(c.told).empty()) {
      EXPECT_TRUE(w.world.informed.empty());
      EXPECT_EQ(w.world.state, GAME_STATE::MATCHMAKING);
      continue;
    }
    ASSERT_EQ(w.world.informed.size(), 1u);
    EXPECT_EQ(w.world.informed[0].title, c.told);
    EXPECT_EQ(w.world.informed[0].text, "Go to Live Menu to join the previous watched match");
    ASSERT_TRUE(w.world.informed[0].onOk);
    w.world.informed[0].onOk();
    EXPECT_EQ(w.world.state, GAME_STATE::MAIN_MENU);
  }
  // All six watchers tried the same room, so this one check covers every case: no refused watcher
  // left a trace in the count.
  EXPECT_EQ(WatcherCount(Room(ann)), 0);
}

// The first player in writes the offer's end for the live list; nobody overwrites it.
TEST_F(Session, TheFirstPlayerInWritesTheEndOfTheOfferForTheLiveList) {
  using Data = std::optional<std::vector<RequestData>>;
  struct Case {
    const char* name;
    Data annData, bobData;
    const char* end;  // the room's "endTime", or nothing
    const char* row;  // what the live list shows
  };
  const Case cases[] = {
      {"an end in the data", Data{{{"deadline", "1"}, {"endTime", "31 Dec 23:59"}}}, Data{{{"endTime", "31 Dec 23:59"}}},
       "31 Dec 23:59", "31 Dec 23:59"},
      {"an end without a value", Data{{{"endTime", ""}}}, Data{{{"endTime", ""}}}, "Not Started", "Not Started"},
      {"no end in the data", Data{{{"deadline", "1"}}}, std::nullopt, "", "Matchmaking"},
      {"no data at all", std::nullopt, std::nullopt, "", "Matchmaking"},
      {"the second player's end comes too late", Data{{{"endTime", "first"}}}, Data{{{"endTime", "second"}}}, "first",
       "first"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string room = "room-end-" + std::to_string(++n);
    Side& a = t.Add("a" + std::to_string(n));
    Side& b = t.Add("b" + std::to_string(n));
    Sides::Agreed(a, room, ChallengeSource::Private, c.annData);
    // ann has to be in before bob starts, as the table's expectations depend on who comes first.
    // In the last row "first" wins over "second" only because of this.
    ASSERT_TRUE(t.Until([&] { return a.client->InRoom(); }));
    Sides::Agreed(b, room, ChallengeSource::Private, c.bobData);
    ASSERT_TRUE(t.Until([&] { return b.world.state == GAME_STATE::INGAME; })) << GameStateName(b.world.state);
    for (Side* s : {&a, &b}) {
      const auto& props = Room(*s).CustomProperties;
      const auto end = props.find("endTime");
      // A missing key is turned into an empty string so that one column can cover both. An
      // "endTime" without a value does not end up as an empty string in the room: it is written as
      // "Not Started", while a missing one leaves the key out and the list shows "Matchmaking".
      EXPECT_EQ(end == props.end() ? std::string() : std::get<std::string>(end->second), c.end) << s->world.LocalPlayerId();
    }
    Side& w = t.Add("w" + std::to_string(n));
    w.session->OpenLiveList();
    std::vector<LiveRoomData> rows;
    // The condition fills rows as a side effect, so the loop after it reads the very list that
    // passed. The rooms of earlier cases are still listed, as all cases share one room service, so
    // the room is looked up by name and not by its position.
    ASSERT_TRUE(t.Until([&] {
      rows = LiveRooms(w.client->RoomList());
      return std::any_of(rows.begin(), rows.end(), [&](const LiveRoomData& r) { return r.roomName == room; });
    }));
    for (const LiveRoomData& r : rows) {
      if (r.roomName == room) {
        EXPECT_EQ(r.end, c.row);
      }
    }
  }
}

// The live list's lobby refused by the room service, or never reached: the player is told and
// goes back to the menu; a lobby that is joined tells nobody.
TEST_F(Session, ALobbyThatCannotBeJoinedIsReported) {
  struct Case {
    const char* name;
    std::string lobby;
    bool refuseUser;  // the room service turns the player's ticket away at the connection
    bool told;
    int restarts;     // of the game, from its first scene
  };
  const Case cases[] = {
      {"joined", "Public", false, false, 0},
      {"refused by the room service", std::string(300, 'x'), false, true, 0},
      {"an expired ticket restarts the game instead", "Public", true, false, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "l" + std::to_string(++n);
    // The refusal is set for this id before the session connects, since the ticket is turned down
    // at the connection. Each case has an id of its own, so the refusal does not touch the others.
    if (c.refuseUser) t.loop.Refuse(id);
    Side& s = t.Add(id);
    s.session->lobby = c.lobby;
    s.session->OpenLiveList();
    // The outcome is left unchecked on purpose. With the refused ticket neither condition comes
    // true, so the wait runs to its limit, and the checks below decide instead.
    t.Until([&] { return s.client->InLobby() || !s.world.informed.empty(); });
    for (int i = 0; i < 10; ++i) t.Frame();
    // Only the first case ends in the lobby. The 300-character name is told as a failure, and the
    // refused ticket restarts the game without a message, so each of the two conditions rules out
    // one case.
    EXPECT_EQ(s.client->InLobby(), !c.told && !c.refuseUser);
    EXPECT_EQ(s.world.firstSceneReloads, c.restarts);
    ASSERT_EQ(s.world.informed.size(), c.told ? 1u : 0u);
    if (!c.told) continue;
    EXPECT_EQ(s.world.informed[0].title, "Warning");
    EXPECT_EQ(s.world.informed[0].text, "Failed to join the lobby, please check your internet connection");
    ASSERT_TRUE(s.world.informed[0].onOk);
    s.world.informed[0].onOk();
    EXPECT_EQ(s.world.scenes, std::vector<std::string>{"MainMenu"});
  }
}

TEST_F(Session, AnAgreedRoomIsNeverFoundByARandomSearch) {
  Sides::Agreed(ann, "private-1");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  // bob searches at random for the same game that ann's agreed match is for, and her room still
  // has only one player in it. What keeps him out is that the room does not list the keys a random
  // search goes by.
  Sides::QuickOneOnOne(bob);
  ASSERT_TRUE(t.Until([&] { return bob.client->InRoom(); }));
  EXPECT_NE(Room(bob).Name, "private-1");
  EXPECT_EQ(Room(ann).PropertiesListedInLobby, (std::vector<std::string>{"players", "type", "weather", "endTime"}))
      << "no search keys";
}

TEST_F(Session, EachKindOfMatchSearchesItsWay) {
  struct Case {
    const char* name;
    MatchType type;
    ChallengeSource source;
    std::string roomName;
    int32_t maxPlayers;
    bool named;  // the room carries the match's name
    std::vector<std::string> listed;
  };
  // An empty room name goes with the random source: the room is then found or made by the search,
  // so its name is not checked. Each searcher stays alone in its room, so the listings are those
  // of a room still waiting, with the search keys in them for the kinds that have any.
  const Case cases[] = {
      {"league game", MatchType::leagueGamePlay, ChallengeSource::None, "league-room", 0, true, {"C0", "C1", "players", "type", "weather", "endTime"}},
      {"tournament", MatchType::tournament, ChallengeSource::None, "tour-room", 0, true, {"players", "type", "weather", "endTime"}},
      {"private challenge", MatchType::oneononeBet, ChallengeSource::Private, "pwf-room", 0, true, {"players", "type", "weather", "endTime"}},
      {"random league", MatchType::pwfLeague, ChallengeSource::Random, "", 0, false, {"C2", "players", "type", "weather", "endTime"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side& s = t.Add("p" + std::to_string(++n));
    // The match's fields are filled in before SetState, because entering MATCHMAKING starts the
    // search with whatever they hold then. The separate game ids keep the cases from meeting each
    // other.
    s.world.match = RecetMatch(c.roomName, c.source);
    s.world.match.gameData.gameID = "game-" + std::to_string(n);
    s.world.match.gameData.matchType = c.type;
    s.world.SetState(GAME_STATE::MATCHMAKING);
    ASSERT_TRUE(t.Until([&] { return s.client->InRoom(); }));
    EXPECT_EQ(Room(s).MaxPlayers, c.maxPlayers);
    if (c.named) {
      EXPECT_EQ(Room(s).Name, c.roomName);
    }
    // The listing can arrive some frames after the room itself. The result of the wait is ignored,
    // as the comparison below fails with both lists printed, which tells more than a time-out
    // would.
    t.Until([&] { return Room(s).PropertiesListedInLobby.size() == c.listed.size(); }, 20);
    EXPECT_EQ(Room(s).PropertiesListedInLobby, c.listed);
  }
  Side& other = t.Add("other");
  other.world.match.gameData.matchType = MatchType::oneononeBet;
  other.world.SetState(GAME_STATE::MATCHMAKING);  // not a quick match, not agreed: nothing is searched
  for (int i = 0; i < 10; ++i) t.Frame();
  EXPECT_FALSE(other.client->InRoom());
}

TEST_F(Session, ARandomLeagueSearchKeepsOutTheOpponentsMetTooOften) {
  // ann opens a random league room; each searcher's game history decides whether it may join her.
  auto randomLeague = [](Side& s, int maxChallenge, std::map<std::string, int> counts) {
    s.world.match = RecetMatch("", ChallengeSource::Random);
    s.world.match.gameData.gameID = "league-7";
    s.world.match.gameData.matchType = MatchType::pwfLeague;
    s.world.match.gameData.maxChallenge = maxChallenge;
    s.world.opponentCounts = std::move(counts);
    s.world.SetState(GAME_STATE::MATCHMAKING);
  };
  struct Case {
    const char* who;
    int maxChallenge;
    std::map<std::string, int> counts;
    bool meetsAnn;
  };
  // An opponent is kept out once the count reaches the limit, not only beyond it: 3 meetings with
  // 3 allowed block ann, 2 with 3 allowed do not. A limit of 0 means none at all, so 9 meetings do
  // no harm.
  const Case cases[] = {
      {"met ann three times, three allowed", 3, {{"ann", 3}, {"zed", 1}}, false},
      {"met ann more often than allowed", 2, {{"ann", 5}}, false},
      {"met ann twice, three allowed", 3, {{"ann", 2}}, true},
      {"never met ann", 3, {{"zed", 9}}, true},
      {"no limit set", 0, {{"ann", 9}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // A room of ann's own for each searcher (a room whose match is found leaves the search).
    Sides u;
    Side& a = u.Add("ann");
    Side& s = u.Add("searcher");
    // ann has no meetings on record and opens the room, so only the searcher's own history can
    // make a difference. She must be in her room before the searcher starts, or there would be no
    // room to find or avoid.
    randomLeague(a, 3, {});
    ASSERT_TRUE(u.Until([&] { return a.client->InRoom(); }));
    randomLeague(s, c.maxChallenge, c.counts);
    ASSERT_TRUE(u.Until([&] { return s.client->InRoom(); }));
    EXPECT_EQ(s.client->CurrentRoom()->Name == a.client->CurrentRoom()->Name, c.meetsAnn);
  }
  // The rule by itself, with a limit of 3: ann with 3 and cai with 4 are blocked, bob with 2 is
  // not. The names come out in alphabetical order, and the comparison counts on it.
  EXPECT_EQ(BlockedOpponents({{"ann", 3}, {"bob", 2}, {"cai", 4}}, 3), (std::vector<std::string>{"ann", "cai"}));
}

TEST_F(Session, TheObserverMakesTheMatchAndItsFailureCancelsOnBoth) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the observer refuses" : "the observer starts it");
    Sides u;
    Side& a = u.Add("ann");
    Side& b = u.Add("bob");
    for (Side* s : {&a, &b}) {
      s->world.observer = true;
      // Built again because the first session was made before the observer was switched on, and
      // the number of places expected below belongs to the new setting. The world keeps a plain
      // pointer to its session, so it has to be set anew before anything runs: the old session is
      // gone with this assignment.
      s->session = std::make_unique<NetworkSession>(s->world, *s->client);
      s->world.session = s->session.get();
      if (fails) s->world.refuseObserver = "observer down";
    }
    // Two players and the observer. The quick match's room gets the same number of places, as
    // checked further down.
    EXPECT_EQ(a.session->totalPlayer, 3);
    Sides::QuickOneOnOne(a);
    ASSERT_TRUE(u.Until([&] { return a.client->InRoom(); }));
    Sides::QuickOneOnOne(b);
    ASSERT_TRUE(u.Until([&] { return a.world.observerCalls.size() == 1; }));
    EXPECT_EQ(a.client->CurrentRoom()->MaxPlayers, 3);
    EXPECT_TRUE(a.world.createCalls.empty()) << "the observer makes the match, not the game server";
    // A search in the printed JSON, so it also depends on the layout: there has to be a space
    // after the colon.
    EXPECT_NE(a.world.observerCalls[0].find(R"("userName": "ann")"), std::string::npos) << a.world.observerCalls[0];
    if (fails) {
      ASSERT_TRUE(u.Until([&] { return !a.client->InRoom() && !b.client->InRoom(); }));
      for (Side* s : {&a, &b}) {
        EXPECT_TRUE(Saw(*s, GAME_STATE::CANCELMATCH));
        EXPECT_FALSE(Saw(*s, GAME_STATE::INGAME)) << "a cancelled match never enters the game";
        EXPECT_FALSE(s->world.stored.has_value()) << "the last match is cleared";
        EXPECT_EQ(s->world.state, GAME_STATE::MAIN_MENU);
      }
      continue;
    }
    // The observer service: actor 3 joins and starts the match.
    auto observer = u.loop.NewClient();
    u.extra.push_back(observer.get());
    // The observer is known by the user id it connects under; in all else it is a bare client like
    // the outsiders in other tests. The same writes of a new match and a state are ignored when
    // they come from a member with another id.
    observer->Connect(roomstest::LoopRooms::Settings(std::string(roomkeys::kObserverId)));
    ASSERT_TRUE(u.Until([&] { return observer->IsConnectedAndReady(); }));
    observer->JoinRoom(a.client->CurrentRoom()->Name);
    ASSERT_TRUE(u.Until([&] { return observer->InRoom(); }));
    EXPECT_EQ(observer->LocalPlayer()->ActorNumber, 3);
    for (int i = 0; i < 5; ++i) u.Frame();
    EXPECT_EQ(std::get<int32_t>(a.client->CurrentRoom()->CustomProperties.at("state")),
              static_cast<int32_t>(GAME_STATE::MATCHFOUND)) << "the observer's entry does not recount the room";
    // The match is written before the state. The sides go into the game on STARTGAME, so in the
    // other order they could enter without knowing the match's id, which is read right after.
    observer->SetRoomProperties({{Key(roomkeys::kNewMatch), std::string(R"({"_id":"obs-1","playerOneAmount":0,"playerTwoAmount":0})")}});
    observer->SetRoomProperties({{Key(roomkeys::kState), static_cast<int32_t>(GAME_STATE::STARTGAME)}});
    ASSERT_TRUE(u.Until([&] { return a.world.state == GAME_STATE::INGAME && b.world.state == GAME_STATE::INGAME; }));
    EXPECT_EQ(b.world.match.matchId, "obs-1");
    // Both a missing start and a start of 0 pass. The && keeps the value from being read when the
    // key is not there, where at() would throw.
    EXPECT_FALSE(a.client->CurrentRoom()->CustomProperties.count("StartTime") &&
                 std::get<double>(a.client->CurrentRoom()->CustomProperties.at("StartTime")) != 0)
        << "with the observer no member fixes the start";
    EXPECT_EQ(a.session->StartTime(), 0);
  }
}

TEST_F(Session, ALateThirdSearcherLeavesTheRoomOfAFoundMatchToTheObserver) {
  // With the observer a quick-match room has three places; a third searcher who
  // gets in with the second player must not keep the observer out.
  Sides u;
  Side& a = u.Add("ann");
  Side& b = u.Add("bob");
  Side& c = u.Add("cai");
  for (Side* s : {&a, &b, &c}) {
    s->world.observer = true;
    s->session = std::make_unique<NetworkSession>(s->world, *s->client);
    s->world.session = s->session.get();
  }
  Sides::QuickOneOnOne(a);
  ASSERT_TRUE(u.Until([&] { return a.client->InRoom(); }));
  const std::string room = a.client->CurrentRoom()->Name;
  const std::vector<std::string> searching{"C0", "C1", "players", "type", "weather", "endTime"};
  ASSERT_TRUE(u.Until([&] { return a.client->CurrentRoom()->PropertiesListedInLobby.size() == searching.size(); }));
  EXPECT_EQ(a.client->CurrentRoom()->PropertiesListedInLobby, searching) << "the listing is added to, not replaced";
  // Both searches reach the room service in one go: both land in ann's room.
  // Who gets into ann's room, and in which place.
  Entries entries(*a.client);
  Sides::QuickOneOnOne(b);
  Sides::QuickOneOnOne(c);
  // Two conditions, since they can come true in different frames: the observer is called as soon
  // as the second player is counted, while the third may not have entered yet. Reading place 3
  // before that would find nobody.
  ASSERT_TRUE(u.Until([&] { return a.world.observerCalls.size() == 1 && entries.seen.size() == 2; }));
  ASSERT_TRUE(entries.seen.count(3)) << "both land in ann's room";
  // Which of the two came second into the room is up to the service's order.
  Side* late = entries.seen[3] == "cai" ? &c : &b;
  ASSERT_TRUE(u.Until([&] { return late->client->InRoom(); }));
  EXPECT_NE(late->client->CurrentRoom()->Name, room) << "the one in place 3 leaves for a room of its own";
  // The other one of bob and cai. From here on the checks use late and second and not the names,
  // because either of them may have been the faster.
  Side& second = late == &b ? c : b;
  EXPECT_EQ(a.client->CurrentRoom()->PropertiesListedInLobby, (std::vector<std::string>{"players", "type", "weather", "endTime"}))
      << "a found match's room is out of the random search";
  EXPECT_TRUE(a.client->CurrentRoom()->IsVisible) << "and still in the lobby's list";
  EXPECT_EQ(a.client->CurrentRoom()->PlayerCount(), 2);
  EXPECT_FALSE(Saw(*late, GAME_STATE::MATCHFOUND));
  EXPECT_TRUE(late->world.observerCalls.empty() && second.world.observerCalls.empty());
  // The observer gets the place the late searcher gave back (its number is the next one).
  auto observer = u.loop.NewClient();
  u.extra.push_back(observer.get());
  observer->Connect(roomstest::LoopRooms::Settings(std::string(roomkeys::kObserverId)));
  ASSERT_TRUE(u.Until([&] { return observer->IsConnectedAndReady(); }));
  observer->JoinRoom(room);
  ASSERT_TRUE(u.Until([&] { return observer->InRoom(); }));
  EXPECT_EQ(observer->LocalPlayer()->ActorNumber, 4);
  observer->SetRoomProperties({{Key(roomkeys::kNewMatch), std::string(R"({"_id":"obs-2","playerOneAmount":0,"playerTwoAmount":0})")}});
  observer->SetRoomProperties({{Key(roomkeys::kState), static_cast<int32_t>(GAME_STATE::STARTGAME)}});
  ASSERT_TRUE(u.Until([&] { return a.world.state == GAME_STATE::INGAME && second.world.state == GAME_STATE::INGAME; }))
      << GameStateName(a.world.state) << " / " << GameStateName(second.world.state);
  EXPECT_EQ(second.world.match.matchId, "obs-2");
  // The late searcher waits in a room of its own, where the next searcher meets it.
  Side& d = u.Add("dee");
  // dee needs the observer setting too and a session built with it, as the three above. Otherwise
  // she would search by the rules for two places and could not stand for the next searcher of the
  // same kind.
  d.world.observer = true;
  d.session = std::make_unique<NetworkSession>(d.world, *d.client);
  d.world.session = d.session.get();
  Sides::QuickOneOnOne(d);
  // Waits for MATCHFOUND and not for INGAME: no observer joins this second room, so its match is
  // found but not started.
  ASSERT_TRUE(u.Until([&] { return Saw(*late, GAME_STATE::MATCHFOUND) && Saw(d, GAME_STATE::MATCHFOUND); }));
  EXPECT_EQ(d.client->CurrentRoom()->Name, late->client->CurrentRoom()->Name);
  EXPECT_EQ(late->world.observerCalls.size(), 1u) << "the late searcher leads its own room";
}

TEST_F(Session, ARandomLeagueRoomHasNoPlaceForALateThirdSearcherEither) {
  // A random league room has no limit: a third searcher arriving with the second
  // would stay in it for good.
  auto randomLeague = [](Side& s) {
    s.world.match = RecetMatch("", ChallengeSource::Random);
    s.world.match.gameData.gameID = "league-7";
    s.world.match.gameData.matchType = MatchType::pwfLeague;
    s.world.SetState(GAME_STATE::MATCHMAKING);
  };
  Side& cai = t.Add("cai");
  randomLeague(ann);
  // Five entries are the one search key and the four that the live list reads. Once they are
  // there, ann's listing has come back and the room can be found by the two searches below.
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom() && Room(ann).PropertiesListedInLobby.size() == 5; }));
  const std::string room = Room(ann).Name;
  EXPECT_EQ(Room(ann).PropertiesListedInLobby, (std::vector<std::string>{"C2", "players", "type", "weather", "endTime"}));
  Entries entries(*ann.client);
  randomLeague(bob);
  randomLeague(cai);
  // Which of the two came second into the room is up to the service's order.
  auto inAnnsRoom = [&](Side& s) { return s.client->InRoom() && Room(s).Name == room; };
  // The != on two bools means exactly one of them. Right after the searches neither is in the room
  // and for a moment both may be, so only with one left inside can the next line tell who came
  // late.
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::INGAME && (inAnnsRoom(bob) != inAnnsRoom(cai)); }));
  Side& late = inAnnsRoom(bob) ? cai : bob;
  EXPECT_TRUE(Saw(late, GAME_STATE::MATCHMAKING));
  ASSERT_TRUE(t.Until([&] { return late.client->InRoom() && (inAnnsRoom(bob) ? bob : cai).world.state == GAME_STATE::INGAME; }))
      << "the one in place 3 leaves for a room of its own";
  EXPECT_NE(Room(late).Name, room);
  // Place 3 is still on record although its holder has left. This rules out that the late one was
  // simply never put into ann's room, in which case the test would have shown nothing about
  // leaving it.
  EXPECT_EQ(entries.seen[3], late.world.LocalPlayerId()) << "both landed in ann's room";
  EXPECT_EQ(Room(ann).PlayerCount(), 2);
  EXPECT_EQ(Room(ann).PropertiesListedInLobby, (std::vector<std::string>{"players", "type", "weather", "endTime"}));
  EXPECT_EQ(Room(ann).MaxPlayers, 0) << "no limit kept cai out";
}

TEST_F(Session, AMatchTheGameServerRefusesSendsBothBackWithTheReason) {
  // Only ann's game server refuses, as only the master asks it. bob makes no request of his own
  // and still has to be sent back with the same message. The reason given here does not appear in
  // the text shown to the players.
  ann.world.refuseCreate = "no ticket";
  Sides::QuickOneOnOne(ann);
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::QuickOneOnOne(bob);
  // Waits until both are off the room service altogether, not just out of the room. The second
  // search below therefore starts from a closed connection and has to connect again.
  ASSERT_TRUE(t.Until([&] { return !ann.client->IsConnected() && !bob.client->IsConnected(); }));
  for (Side* s : {&ann, &bob}) {
    SCOPED_TRACE(s->world.LocalPlayerId());
    EXPECT_EQ(s->world.state, GAME_STATE::MAIN_MENU);
    ASSERT_EQ(s->world.informed.size(), 1u);
    EXPECT_EQ(s->world.informed[0].title, "Error");
    EXPECT_EQ(s->world.informed[0].text, "Failed to create match");
    EXPECT_FALSE(Saw(*s, GAME_STATE::INGAME));
    s->world.informed[0].onOk();
    EXPECT_EQ(s->world.scenes, std::vector<std::string>{"MainMenu"});
  }
  // The next search starts afresh.
  ann.world.refuseCreate.reset();
  Sides::QuickOneOnOne(ann);
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::QuickOneOnOne(bob);
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::INGAME && bob.world.state == GAME_STATE::INGAME; }));
}

TEST_F(Session, AMatchIsCancelledOnlyBeforeItStarts) {
  struct Case {
    std::optional<int32_t> status;
    bool cancels;
  };
  // The status in the room decides: absent or 0 means not started and can be cancelled, 1 and 2
  // cannot. The absent case is separate because the key is not written at all then.
  const Case cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, false}};
  EXPECT_FALSE(ann.session->CancelMatch()) << "no room";
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status ? std::to_string(*c.status) : "absent");
    Sides u;
    Side& a = u.Add("ann");
    Side& b = u.Add("bob");
    const std::string room = "cancel-" + std::to_string(++n);
    Sides::Agreed(a, room);
    ASSERT_TRUE(u.Until([&] { return a.client->InRoom(); }));
    Sides::Agreed(b, room);
    // Either state will do, since a match can pass from one to the other within a frame. Waiting
    // for MATCHFOUND alone could miss it.
    ASSERT_TRUE(u.Until([&] { return a.world.state == GAME_STATE::MATCHFOUND || a.world.state == GAME_STATE::STARTGAME; }));
    if (c.status) a.client->SetRoomProperties({{Key(roomkeys::kMatchStatus), *c.status}});
    // bob decides by his own copy of the room, so the status written by ann needs a few frames to
    // get to him. Asked at once, he would still see no status and cancel in every case.
    for (int i = 0; i < 3; ++i) u.Frame();
    EXPECT_EQ(b.session->CancelMatch(), c.cancels) << "the player who did not make the room cancels too";
    for (int i = 0; i < 10; ++i) u.Frame();
    EXPECT_EQ(Saw(a, GAME_STATE::CANCELMATCH), c.cancels);
    EXPECT_EQ(a.client->InRoom(), !c.cancels);
  }
}

TEST_F(Session, TheFormationCountDownRunsOnTheRoomsClock) {
  Sides::Agreed(ann, "count-room");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "count-room");
  ASSERT_TRUE(t.Until([&] { return bob.client->InRoom(); }));
  for (int i = 0; i < 5; ++i) t.Frame();
  // The start is fixed once, by the master; a second write cannot move it.
  const double start = ann.session->StartTime();
  ASSERT_NE(start, 0);
  for (int i = 0; i < 5; ++i) t.Frame();
  // The second argument is the value the room must still hold for the write to count. It asks for
  // 0.0 while the room already has a start, so the room refuses the write and bob's start stays as
  // it was.
  ann.client->SetRoomProperties({{Key(roomkeys::kStartTime), start + 5000}}, {{Key(roomkeys::kStartTime), 0.0}});
  for (int i = 0; i < 5; ++i) t.Frame();
  EXPECT_EQ(bob.session->StartTime(), start);
  ann.world.SetState(GAME_STATE::SELECTFORMATION);
  t.Frame();
  EXPECT_TRUE(ann.world.formationShown);
  // The wait's result is not used; the check below repeats the condition and gives the message.
  // The limit of 2000 frames is wide enough for the 15 seconds, which run at about 60 frames each.
  t.Until([&] { return !ann.world.formationShown; }, 2000);
  EXPECT_FALSE(ann.world.formationShown) << "the widget closes when the count-down is over";
  EXPECT_LE(ann.session->TimeRemaining(15, start), 0);
  EXPECT_EQ(ann.world.formationTimer.front(), "15");
}

TEST_F(Session, AMatchAgainstTheClockCountsDownFromOneStartInTheRoom) {
  rooms::RoomClient outside;
  // Outside a room the function returned is empty and must not be called, so a caller has to test
  // it first, as the test does with annLeft.
  EXPECT_FALSE(RoomCountDown(outside, "MatchStart", 120)) << "no room, no shared count-down";
  Sides::Agreed(ann, "clock-room");
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  Sides::Agreed(bob, "clock-room");
  ASSERT_TRUE(t.Until([&] { return bob.client->InRoom(); }));
  const std::function<double()> annLeft = RoomCountDown(*ann.client, "MatchStart", 120);
  ASSERT_TRUE(annLeft);
  for (int i = 0; i < 60; ++i) t.Frame();
  // Bob asks a second later: he counts from ann's start, not his own.
  const std::function<double()> bobLeft = RoomCountDown(*bob.client, "MatchStart", 120);
  for (int i = 0; i < 10; ++i) t.Frame();
  const double a = annLeft(), b = bobLeft();
  // About 70 frames have gone by since ann asked, a little over a second, so some 118.8 of her 120
  // seconds are left. Had bob started a count of his own 60 frames later, he would be about a
  // second ahead, far outside the 0.05 allowed below.
  EXPECT_LT(a, 119.5);
  EXPECT_NEAR(a, b, 0.05);
  // A later write of another start is refused by the room: neither count-down moves.
  bob.client->SetRoomProperties({{"MatchStart", 1.0}}, {{"MatchStart", 0.0}});
  for (int i = 0; i < 60; ++i) t.Frame();
  EXPECT_NEAR(annLeft(), a - 1, 0.1);
  EXPECT_NEAR(bobLeft(), annLeft(), 0.05);
}

// --- Connection loss ---

TEST_F(Session, WhatEachCauseOfADisconnectDoes) {
  struct Case {
    const char* name;
    rooms::DisconnectCause cause;
    GAME_STATE in;
    bool offline;
    bool disconnected;  // the state DISCONNECTED and the no-internet pop-up
    int reloads;
  };
  const Case cases[] = {
      {"own disconnect", rooms::DisconnectCause::ClientLogic, GAME_STATE::MATCHMAKING, false, false, 0},
      {"ticket expired", rooms::DisconnectCause::AuthTicketExpired, GAME_STATE::MATCHMAKING, false, false, 1},
      {"time-out", rooms::DisconnectCause::Timeout, GAME_STATE::MATCHMAKING, false, true, 0},
      {"server closed", rooms::DisconnectCause::ServerLogic, GAME_STATE::STARTGAME, false, true, 0},
      {"time-out while logging in", rooms::DisconnectCause::Timeout, GAME_STATE::TAVRINLOGIN, false, false, 0},
      {"time-out offline", rooms::DisconnectCause::Timeout, GAME_STATE::MAIN_MENU_OFFLINE, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sides u;
    Side& s = u.Add("ann");
    // Written straight into the field and not through SetState, so that no search or other action
    // of that state begins. Only the disconnect itself is then under test.
    s.world.state = c.in;
    s.world.offline = c.offline;
    int heard = 0;
    // Counts only the reports of a lost connection, not those of a regained one. The event is
    // shared by the whole process and the listener refers to a local counter, so it is taken off
    // again before the case ends.
    const auto id = lobby::OnInternetStatusChanged().AddListener([&](bool on) { heard += on ? 0 : 1; });
    // The callback is called directly, as the room service would call it. The side was never
    // connected, so nothing but the given cause and the state set above can shape the result.
    s.session->OnDisconnected(c.cause);
    lobby::OnInternetStatusChanged().RemoveListener(id);
    EXPECT_EQ(s.world.state == GAME_STATE::DISCONNECTED, c.disconnected);
    EXPECT_EQ(heard, c.disconnected ? 1 : 0);
    // The list records each time the pop-up was switched on or off, and the last entry tells
    // whether it is open now. An empty list means it was not touched and counts as closed.
    EXPECT_EQ(!s.world.noInternet.empty() && s.world.noInternet.back(), c.disconnected);
    EXPECT_EQ(s.world.firstSceneReloads, c.reloads);
  }
}

TEST_F(Session, ADroppedPlayerRejoinsWithinTheTimeToLiveAndNoSecondMatchIsMade) {
  BothInTheMatch();
  ann.client->SimulateConnectionLoss();
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::DISCONNECTED; }));
  EXPECT_TRUE(ann.world.noInternet.back());
  // Some time passes, well inside the time-to-live.
  for (int i = 0; i < 20; ++i) t.Frame(0.5, 2000);
  lobby::OnRetryReconnect().Invoke();  // nothing listens here: the widget's retry goes to the session
  ann.session->HandleRetryReconnect();
  EXPECT_TRUE(ann.session->isReconnecting);
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom() && !ann.session->ReconnectRunning(); }));
  EXPECT_FALSE(ann.session->isReconnecting);
  EXPECT_EQ(ann.client->LocalPlayer()->ActorNumber, 1) << "the same place";
  EXPECT_EQ(ann.world.mainMenuEvents.back(), "online");
  // Some frames more, so that a second match made because of the return to the room would have
  // time to show. The checks below would pass too easily right after the rejoin.
  for (int i = 0; i < 10; ++i) t.Frame();
  EXPECT_EQ(ann.world.createCalls.size(), 1u) << "the match is made once per room";
  EXPECT_EQ(ann.world.scenes, std::vector<std::string>{"InGame"}) << "the running match scene plays on";
  EXPECT_EQ(bob.world.state, GAME_STATE::INGAME);
}

TEST_F(Session, AfterTheTimeToLiveThePlaceIsGone) {
  BothInTheMatch();
  ann.client->SimulateConnectionLoss();
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::DISCONNECTED; }));
  // The first number is the frame's time in seconds, the second moves the service's clock in
  // milliseconds: 460000 is 460 s, ten more than a place is kept. In the test above, 20 frames of
  // 2000 ms make only 40 s, so the place is still there.
  t.Frame(0.5, 460000);  // beyond the room's 450 s
  for (int i = 0; i < 5; ++i) t.Frame();
  ann.session->HandleRetryReconnect();
  ASSERT_TRUE(t.Until([&] { return !ann.session->ReconnectRunning(); }));
  EXPECT_FALSE(ann.client->InRoom());
  EXPECT_FALSE(ann.session->isReconnecting) << "a finished reconnection leaves nothing set for the offline road";
  EXPECT_FALSE(ann.session->inRoom);
  EXPECT_EQ(ann.world.state, GAME_STATE::MATCHISSUE) << "the rejoin-failure page";
  EXPECT_FALSE(ann.world.stored.has_value());
}

TEST_F(Session, AReconnectionThatNeverConnectsEndsAtTwentySeconds) {
  BothInTheMatch();
  ann.client->SimulateConnectionLoss();
  ASSERT_TRUE(t.Until([&] { return ann.world.state == GAME_STATE::DISCONNECTED; }));
  // Answers are held back by ten minutes on the service's clock, and the frames below move that
  // clock by 1 ms each. The reconnection therefore hears nothing and can end only by its own time
  // limit.
  ann.client->InjectFaults().DelayMs = 600000;  // nothing comes back for ten minutes
  ann.session->HandleRetryReconnect();
  ASSERT_TRUE(ann.session->ReconnectRunning());
  // 19.5 s of frames: still waiting; the service's clock hardly moves.
  for (int i = 0; i < 39; ++i) t.Frame(0.5, 1);
  // 39 frames of 0.5 s make 19.5 s, just under the limit. The single frame that follows brings it
  // to 20 s and must end the reconnection.
  EXPECT_TRUE(ann.session->ReconnectRunning());
  int lost = 0;
  // Added only now, so that the report of the first connection loss is not counted and exactly one
  // is left to expect, the one that the time limit causes.
  const auto id = lobby::OnInternetStatusChanged().AddListener([&](bool on) { lost += on ? 0 : 1; });
  t.Frame(0.5, 1);
  lobby::OnInternetStatusChanged().RemoveListener(id);
  EXPECT_FALSE(ann.session->ReconnectRunning());
  EXPECT_FALSE(ann.session->isReconnecting) << "a timed-out reconnection does not block the next one";
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(ann.world.noInternet.back());
}

TEST_F(Session, BothReconnectRequestsRefused) {
  for (bool walletAnswers : {true, false}) {
    Sides u;
    Side& s = u.Add("ann");  // never connected: nothing to reconnect to
    s.world.state = GAME_STATE::DISCONNECTED;
    s.world.walletAnswers = walletAnswers;
    s.session->HandleRetryReconnect();
    EXPECT_FALSE(s.session->isReconnecting);
    // Checked right after the call with no frame in between, as both requests are refused at once.
    // If the wallet answers, the game starts over from its first scene without a toast; if it does
    // not, nothing is reloaded and the player sees a toast.
    EXPECT_EQ(s.world.firstSceneReloads, walletAnswers ? 1 : 0);
    EXPECT_EQ(s.world.toasts.empty(), walletAnswers);
  }
}

TEST_F(Session, ARetryBeforeAMatchIsFoundCancelsTheSearch) {
  Sides::QuickOneOnOne(ann);
  ASSERT_TRUE(t.Until([&] { return ann.client->InRoom(); }));
  ASSERT_EQ(ann.world.state, GAME_STATE::MATCHMAKING);
  // The player is still searching, so the retry does not reconnect but gives up the search: ann
  // leaves her room and the reconnecting flag stays down.
  ann.session->HandleRetryReconnect();
  ASSERT_TRUE(t.Until([&] { return !ann.client->InRoom(); }));
  EXPECT_FALSE(ann.session->isReconnecting);
}

TEST_F(Session, ARestartedGameRejoinsAtEachStoredState) {
  struct Case {
    GAME_STATE roomState;
    std::optional<int32_t> matchStatus;
    GAME_STATE expect;
    bool goesIn;  // the match scene is loaded
  };
  // For STARTMATCH the status decides: with 1 the match is still running and the player goes in,
  // with 2 it is over. Cancelled and finished matches lead to the menu whatever the status, and
  // the two states before the start are taken up again without loading the match scene.
  const Case cases[] = {
      {GAME_STATE::MATCHFOUND, std::nullopt, GAME_STATE::MATCHFOUND, false},
      {GAME_STATE::SELECTFORMATION, std::nullopt, GAME_STATE::SELECTFORMATION, false},
      {GAME_STATE::STARTGAME, std::nullopt, GAME_STATE::INGAME, true},
      {GAME_STATE::STARTMATCH, 1, GAME_STATE::INGAME, true},
      {GAME_STATE::STARTMATCH, 2, GAME_STATE::MAIN_MENU, false},
      {GAME_STATE::CANCELMATCH, std::nullopt, GAME_STATE::MAIN_MENU, false},
      {GAME_STATE::MATCHFINISH, std::nullopt, GAME_STATE::MAIN_MENU, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(GameStateName(c.roomState)) + (c.matchStatus ? " status " + std::to_string(*c.matchStatus) : ""));
    Sides u;
    Side& a = u.Add("ann");
    Side& b = u.Add("bob");
    const std::string room = "rejoin-" + std::to_string(++n);
    Sides::Agreed(a, room);
    ASSERT_TRUE(u.Until([&] { return a.client->InRoom(); }));
    Sides::Agreed(b, room);
    ASSERT_TRUE(u.Until([&] { return b.world.state == GAME_STATE::INGAME; }));
    // Bob's game dies; the room moves on meanwhile.
    const RecetMatch kept = *b.world.stored;
    // The connection is dropped and the session destroyed before the next frame, so the session
    // cannot react to the loss and nothing is tidied up, as when a program dies. The stored match
    // was copied beforehand because it has to outlive this side.
    b.client->InjectFaults().DropNow = true;
    b.session.reset();
    u.Frame();
    // Written by ann, who made the room and is its master. Her own session keeps running, so the
    // room remains while bob is away and his place in it is held.
    rooms::Properties set{{Key(roomkeys::kState), static_cast<int32_t>(c.roomState)}};
    if (c.matchStatus) set[Key(roomkeys::kMatchStatus)] = *c.matchStatus;
    a.client->SetRoomProperties(set);
    for (int i = 0; i < 5; ++i) u.Frame();
    // A new start of the game: a new client and session, the stored match.
    Side& again = u.Add("bob");
    // A second side under the same user name, since the place in the room belongs to the user. The
    // stored match has to be in place before SetState, as entering MATCHMAKING is what makes the
    // session look for a match to go back to.
    again.world.stored = kept;
    again.world.SetState(GAME_STATE::MATCHMAKING);
    Side& b2 = again;
    // The room is part of the condition: where MAIN_MENU is expected bob must be out of it, in
    // every other case inside. The state alone could be right for a moment before the room has
    // been joined or left, so ten more frames follow and the state is checked again.
    ASSERT_TRUE(u.Until([&] { return b2.world.state == c.expect && b2.client->InRoom() == !(c.expect == GAME_STATE::MAIN_MENU); }))
        << GameStateName(b2.world.state);
    for (int i = 0; i < 10; ++i) u.Frame();
    EXPECT_EQ(b2.world.state, c.expect);
    EXPECT_EQ(!b2.world.scenes.empty(), c.goesIn);
    EXPECT_TRUE(b2.world.createCalls.empty());
    // Together with bob's empty list this shows that the match was made once, by ann before the
    // restart, and that coming back at any of these states asks for no new one.
    EXPECT_EQ(a.world.createCalls.size(), 1u);
    if (c.expect == GAME_STATE::MAIN_MENU) {
      EXPECT_FALSE(b2.world.stored.has_value()) << "a match that is over is forgotten";
    }
    if (c.goesIn) {
      EXPECT_EQ(b2.world.match.matchId, "match-ann-1") << "restored from the room";
    }
  }
}

}  // namespace
