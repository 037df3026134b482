// The room service's rules through the real client and service, joined by an
// in-process pipe on one fake clock (the socket tests are in room_socket_test).

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/rooms_protocol/roles.h"
#include "tests/rooms/loop_rooms.h"
#include "tests/rooms/recorder.h"

namespace roomstest {
namespace {

using rooms::PropertyValue;
namespace codes = rooms::codes;

// The order of the fields matters: rec is destroyed before client, and the recorder's destructor
// still calls the client to unregister.
struct Member {
  std::unique_ptr<rooms::RoomClient> client;
  std::unique_ptr<Recorder> rec;
};

// Runs named players against one service. Tests send requests through a player's client, call Pump
// to let them take effect, and then read the recorder or the client's view of the room.
class RoomRules : public ::testing::Test {
 protected:
  explicit RoomRules(roomsrv::Limits limits = {}) : loop(std::move(limits)) {}

  // The recorder is attached before the client connects, so the connection's own callbacks are in
  // its lines. The returned reference stays valid while further players connect, since std::map
  // does not move its entries. Use a name once per test: a second call would destroy the client
  // while its old recorder is still attached.
  Member& Connect(const std::string& user) {
    Member& m = members[user];
    m.client = loop.NewClient();
    m.rec = std::make_unique<Recorder>(*m.client);
    EXPECT_TRUE(m.client->Connect(LoopRooms::Settings(user)));
    Pump();
    EXPECT_TRUE(m.client->IsConnectedAndReady()) << user;
    return m;
  }
  // Runs four rounds, each moving the clock by advanceMs, then ticking the service and serving the
  // clients in members. The time that passes is four times the argument: Pump() takes 4 ms and
  // Pump(1000) takes 4 s. Clients made outside members are not served here.
  void Pump(int64_t advanceMs = 1) {
    std::vector<rooms::RoomClient*> all;
    for (auto& [n, m] : members) all.push_back(m.client.get());
    for (int i = 0; i < 4; ++i) {
      loop.now += advanceMs;
      loop.Service().Tick(loop.now);
      for (auto* c : all) c->Service();
    }
  }
  // "secret" is set but left out of Listed, which lets the lobby test check that it stays hidden.
  // A max of 0 sets no limit of the room's own: tests with three or more members use it, and then
  // only the service's MaxMembers counts.
  static rooms::EnterRoomParams Quick(const std::string& game, int32_t max = 2, int32_t ttl = 450000) {
    rooms::EnterRoomParams p;
    p.Options.MaxPlayers = max;
    p.Options.PlayerTtlMs = ttl;
    p.Options.Props = {{"C0", int32_t{0}}, {"C1", game}, {"secret", std::string("s")}};
    p.Options.Listed = {"C0", "C1"};
    p.Options.Plugins = {"QuantumPlugin"};
    return p;
  }
  // The counterpart of Quick: the range from 0 to 0 includes its C0 of 0, and C1 must equal the
  // game id, so QuickSearch("g1") finds an open Quick("g1") room.
  static rooms::JoinRandomParams QuickSearch(const std::string& game) {
    return {"Public", rooms::LobbyType::Default,
            {{"C0", rooms::Predicate::Op::Range, {int32_t{0}, int32_t{0}}}, {"C1", rooms::Predicate::Op::Equals, {game}}},
            rooms::MatchMode::FillRoom};
  }
  // Gives an empty string when the player is in no room. The player must have been connected,
  // because members[user] would otherwise add an entry with a null client.
  std::string RoomOf(const std::string& user) {
    const rooms::Room* r = members[user].client->CurrentRoom();
    return r ? r->Name : "";
  }

  LoopRooms loop;
  std::map<std::string, Member> members;
};

// The players come one after another, with a Pump between. The search by ann finds nothing and
// creates a room, bob fills its second place as actor 2, and cid finds that room full and so
// creates another.
TEST_F(RoomRules, TwoPlayersMeetByRandomSearchAndAThirdGetsItsOwnRoom) {
  for (const char* u : {"ann", "bob", "cid"}) {
    Member& m = Connect(u);
    ASSERT_TRUE(m.client->JoinRandomOrCreateRoom(QuickSearch("g1"), Quick("g1")));
    Pump();
  }
  EXPECT_TRUE(members["ann"].rec->Has("created"));
  EXPECT_FALSE(members["bob"].rec->Has("created"));
  EXPECT_EQ(RoomOf("ann"), RoomOf("bob"));
  EXPECT_TRUE(members["cid"].rec->Has("created"));
  EXPECT_NE(RoomOf("cid"), RoomOf("ann"));
  EXPECT_EQ(members["bob"].client->LocalPlayer()->ActorNumber, 2);
  EXPECT_TRUE(members["ann"].rec->Has("entered 2"));
  EXPECT_EQ(members["ann"].client->CurrentRoom()->MasterClientId, 1);
}

TEST_F(RoomRules, AFilteredSearchJoinsOnlyTheRoomsItMatches) {
  struct Case {
    const char* name;
    rooms::EnterRoomParams room;
    rooms::JoinRandomParams search;
    rooms::LobbyType lobbyType = rooms::LobbyType::Default;
  };
  rooms::EnterRoomParams unlisted = Quick("g1");
  unlisted.Options.Listed = {"C0"};  // C1 is set but not listed
  rooms::EnterRoomParams league;
  league.Options.Props = {{"C2", std::string("ann")}};
  league.Options.Listed = {"C2"};
  league.Options.Type = rooms::LobbyType::Sql;
  rooms::JoinRandomParams blocked{"league", rooms::LobbyType::Sql,
                                  {{"C2", rooms::Predicate::Op::NotIn, {std::string("zed"), std::string("ann")}}}, rooms::MatchMode::Serial};
  rooms::JoinRandomParams injected = QuickSearch("g1 OR 1 == 1");
  // Owners stay in their rooms, so a later search also runs against the rooms of earlier cases and
  // the order counts. The third case leaves a fully listed g1 room in Public, where a plain
  // QuickSearch("g1") would succeed; the last case avoids it by searching "zone".
  const Case cases[] = {
      {"a property the room does not list", unlisted, QuickSearch("g1")},
      {"another game id", Quick("g2"), QuickSearch("g1")},
      {"a text that reads like a filter", Quick("g1"), injected},
      {"a creator in the not-in list", league, blocked},
      {"another lobby", Quick("g1"), [] { auto s = QuickSearch("g1"); s.Lobby = "zone"; return s; }()},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The first name is built before n++ takes effect, so both names share the case's number:
    // owner0 with seeker0, and owner3 for the league room that the end of the test looks for.
    const std::string owner = "owner" + std::to_string(n), seeker = "seeker" + std::to_string(n++);
    rooms::EnterRoomParams room = c.room;
    // The lobby follows the kind of search, not the lobby it names. In the last case the room
    // therefore sits in Public while the search asks for "zone".
    room.Options.Lobby = c.search.Type == rooms::LobbyType::Sql ? "league" : "Public";
    Connect(owner).client->CreateRoom(room);
    Pump();
    ASSERT_FALSE(RoomOf(owner).empty()) << c.name;
    ASSERT_TRUE(Connect(seeker).client->JoinRandomRoom(c.search));
    Pump();
    EXPECT_TRUE(members[seeker].rec->Has("random failed " + std::to_string(codes::kNoRandomRoom))) << c.name;
    EXPECT_EQ(RoomOf(seeker), "") << c.name;
  }
  // The same league room is found by a searcher who has not played its creator too often.
  blocked.Where[0].Values = {PropertyValue(std::string("zed"))};
  Connect("fresh").client->JoinRandomRoom(blocked);
  Pump();
  EXPECT_EQ(RoomOf("fresh"), RoomOf("owner3"));
}

// The watcher never enters the room, so what it knows comes from the room list alone.
TEST_F(RoomRules, TheLobbyListsRoomsWithOnlyTheirListedProperties) {
  Member& watcher = Connect("watch");
  watcher.client->JoinLobby("Public");
  Pump();
  rooms::EnterRoomParams p = Quick("g1");
  p.RoomName = "r1";
  p.Options.Lobby = "Public";
  Connect("ann").client->CreateRoom(p);
  Pump();
  EXPECT_TRUE(watcher.rec->Has("list r1 1 C0=0 C1=g1")) << ::testing::PrintToString(watcher.rec->lines);
  // The new listed keys replace the old ones: the expected line has players and type but no longer
  // C0 and C1. Neither key has a value yet; the next call supplies them.
  members["ann"].client->SetPropertiesListedInLobby({"players", "type"});
  members["ann"].client->SetRoomProperties({{"type", int32_t{3}}, {"players", std::vector<std::string>{"ann"}}});
  Pump();
  EXPECT_TRUE(watcher.rec->Has("list r1 1 players=[ann] type=3")) << ::testing::PrintToString(watcher.rec->lines);
  ASSERT_TRUE(watcher.client->RoomList().count("r1"));
  EXPECT_EQ(watcher.client->RoomList().at("r1").Listed.count("secret"), 0u);
  members["ann"].client->LeaveRoom();
  Pump();
  EXPECT_TRUE(watcher.rec->Has("list r1 removed")) << ::testing::PrintToString(watcher.rec->lines);
  EXPECT_EQ(watcher.client->RoomList().count("r1"), 0u);
}

TEST_F(RoomRules, PropertyUpdatesReachEveryMemberInOrderTheWriterIncluded) {
  rooms::EnterRoomParams p = Quick("g1", 0);
  p.RoomName = "r";
  for (const char* u : {"ann", "bob", "obs"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    Pump();
  }
  // The writers alternate with no Pump between: ann sends 60, 62 and 64, bob sends 61 and 63. The
  // expected sequence holds only if the service keeps the order of requests across two
  // connections.
  for (int i = 0; i < 5; ++i) members[i % 2 ? "bob" : "ann"].client->SetRoomProperties({{"state", int32_t{60 + i}}});
  members["bob"].client->SetLocalPlayerProperties({{"TG", std::string("player")}});
  Pump();
  const std::vector<std::string> want = {"room state=60", "room state=61", "room state=62", "room state=63", "room state=64"};
  for (const char* u : {"ann", "bob", "obs"}) {
    EXPECT_EQ(members[u].rec->With("room state="), want) << u;
    EXPECT_TRUE(members[u].rec->Has("player 2 TG=player")) << u;
    EXPECT_EQ(std::get<int32_t>(members[u].client->CurrentRoom()->CustomProperties.at("state")), 64) << u;
  }
}

TEST_F(RoomRules, OnlyAnAccountWithTheRightTakesTheCommentatorsRole) {
  // The role tag a member writes of itself, as each client would send it (a cheat
  // sends the commentator's without the right, alone or beside another property).
  struct Case {
    const char* user;
    bool granted;
    // What matters is the value, not the key: "watcher", "player" and even the integer 7 are
    // accepted under the role key without the right.
    rooms::Properties write;
    bool refused;
  };
  const std::string role(rooms::kRoleKey);
  const Case cases[] = {
      {"cheat", false, {{role, std::string(rooms::kCommentatorRole)}}, true},
      {"sneak", false, {{role, std::string(rooms::kCommentatorRole)}, {"ready", true}}, true},
      {"fan", false, {{role, std::string("watcher")}}, false},
      {"player", false, {{role, std::string("player")}}, false},
      {"oddtype", false, {{role, int32_t{7}}}, false},
      {"caster", true, {{role, std::string(rooms::kCommentatorRole)}}, false},
  };
  rooms::EnterRoomParams p = Quick("g1", 0);
  p.RoomName = "r";
  Connect("ann").client->JoinOrCreateRoom(p);
  Pump();
  for (const Case& c : cases) {
    // Granted before the player connects, so the right is already in place when the service first
    // hears from the account.
    if (c.granted) loop.GrantCommentator(c.user);
    Member& m = Connect(c.user);
    m.client->JoinOrCreateRoom(p);
    Pump();
    ASSERT_EQ(RoomOf(c.user), "r") << c.user;
    const int32_t actor = m.client->LocalPlayer()->ActorNumber;
    m.client->SetLocalPlayerProperties(c.write);
    Pump();
    EXPECT_EQ(m.rec->Has("props failed " + std::to_string(codes::kInvalidOperation)), c.refused) << c.user;
    // A refused write leaves nothing behind, for the others as for the writer.
    const std::string seen = "player " + std::to_string(actor) + " " + role + "=";
    // Since ann was in the room before the others, her recorder would show the tag if the service
    // had passed it on.
    EXPECT_EQ(members["ann"].rec->With(seen).empty(), c.refused) << c.user;
    const rooms::Player* me = m.client->LocalPlayer();
    EXPECT_EQ(me && me->CustomProperties.count(role) == 0, c.refused) << c.user;
    // Only "sneak" writes a second property. A refusal covers the whole write, so the harmless
    // "ready" must be missing too.
    if (c.write.size() > 1) {
      EXPECT_EQ(me && me->CustomProperties.count("ready") == 0, c.refused) << c.user;
    }
  }
}

// The setters take the new values, then the values expected now, then the keys expected to be
// absent. A write goes through only if its expectations hold when the service handles it.
TEST_F(RoomRules, CompareAndSetRefusesAStaleWrite) {
  rooms::EnterRoomParams p = Quick("g1");
  p.RoomName = "r";
  p.Options.Props["StartTime"] = 0.0;
  for (const char* u : {"ann", "bob"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    Pump();
  }
  // Both saw StartTime 0 and both try to set it; the second write is stale.
  members["ann"].client->SetRoomProperties({{"StartTime", 10.5}}, {{"StartTime", 0.0}});
  // By the time this is handled StartTime is 10.5, so the expected 0.0 no longer matches and bob
  // gets kStaleValue.
  members["bob"].client->SetRoomProperties({{"StartTime", 99.0}}, {{"StartTime", 0.0}});
  Pump();
  EXPECT_TRUE(members["bob"].rec->Has("props failed " + std::to_string(codes::kStaleValue)));
  for (const char* u : {"ann", "bob"}) {
    EXPECT_EQ(members[u].rec->With("room StartTime"), std::vector<std::string>{"room StartTime=10.500000"}) << u;
  }
  // A member may not write another member's properties.
  members["bob"].client->SetLocalPlayerProperties({{"x", int32_t{1}}}, {{"missing", int32_t{1}}});
  Pump();
  // The second failure comes from a write to bob's own properties that expects "missing" to be 1,
  // while no such key is set on him.
  EXPECT_EQ(members["bob"].rec->With("props failed").size(), 2u);

  // "Only if absent": of two first writers exactly one wins, and once the key
  // is there an absent-expecting write is stale while a value-expecting one is not.
  members["bob"].client->SetRoomProperties({{"ServerTime", int32_t{7}}}, {}, {"ServerTime"});
  // Bob's 7 was sent first, so the key exists when this write is handled, and ann gets her first
  // failure.
  members["ann"].client->SetRoomProperties({{"ServerTime", int32_t{9}}}, {}, {"ServerTime"});
  Pump();
  EXPECT_EQ(members["ann"].rec->With("props failed").size(), 1u);
  for (const char* u : {"ann", "bob"}) {
    EXPECT_EQ(members[u].rec->With("room ServerTime"), std::vector<std::string>{"room ServerTime=7"}) << u;
  }
  // Both kinds of expectation are used at once and both hold: ServerTime is 7 and "Other" is
  // absent, so the value becomes 8.
  members["ann"].client->SetRoomProperties({{"ServerTime", int32_t{8}}}, {{"ServerTime", int32_t{7}}}, {"Other"});
  members["bob"].client->SetLocalPlayerProperties({{"ready", true}}, {}, {"ready"});
  Pump();
  // The failure counts are unchanged from above, which shows that both of the last writes were
  // accepted.
  EXPECT_EQ(members["ann"].rec->With("props failed").size(), 1u);
  EXPECT_EQ(members["bob"].rec->With("props failed").size(), 2u);
  EXPECT_EQ(members["ann"].rec->With("room ServerTime").back(), "room ServerTime=8");
  EXPECT_TRUE(members["ann"].rec->Has("player 2 ready=true"));
}

TEST_F(RoomRules, TheMasterSwitchesToTheOldestActiveMemberWhenItLeaves) {
  rooms::EnterRoomParams p = Quick("g1", 0);
  p.RoomName = "r";
  for (const char* u : {"ann", "bob", "cid"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    Pump();
  }
  members["ann"].client->LeaveRoom();
  Pump();
  EXPECT_TRUE(members["bob"].rec->Has("master is 2"));
  EXPECT_TRUE(members["cid"].rec->Has("master is 2"));
  EXPECT_TRUE(members["ann"].rec->Has("left"));
  EXPECT_EQ(members["cid"].client->CurrentRoom()->MasterClientId, 2);
  // Unlike ann, bob does not leave: his place is kept for the 450000 ms that Quick sets by
  // default. An inactive member is passed over all the same, so the role goes to actor 3.
  members["bob"].client->SimulateConnectionLoss();
  Pump();
  EXPECT_TRUE(members["cid"].rec->Has("master is 3")) << "a room whose players declared no match has no watchers";
}

TEST_F(RoomRules, ADroppedMemberRejoinsWithinTheTimeToLiveAndIsRefusedAfterIt) {
  rooms::EnterRoomParams p = Quick("g1", 2, 5000);
  p.RoomName = "r";
  for (const char* u : {"ann", "bob"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    Pump();
  }
  Member& bob = members["bob"];
  bob.client->SetLocalTag("player");
  bob.client->SimulateConnectionLoss();
  Pump();
  EXPECT_TRUE(bob.rec->Has("disconnected " + std::to_string(int(rooms::DisconnectCause::Timeout))));
  EXPECT_TRUE(members["ann"].rec->Has("member left 2"));
  // The dropped member is still listed for the others, only marked inactive. The entry disappears
  // once the time-to-live is over, as the end of the test checks.
  EXPECT_FALSE(members["ann"].client->CurrentRoom()->Get(2)->IsActive);
  // Joining as a new member is refused while the old place is kept; the room stays full.
  Member& cid = Connect("cid");
  cid.client->JoinRoom("r");
  Pump();
  EXPECT_TRUE(cid.rec->Has("join failed " + std::to_string(codes::kRoomFull)));

  ASSERT_TRUE(bob.client->ReconnectAndRejoin());
  // These 4 s, with the three short pumps since the drop, stay within the 5 s time-to-live, so bob
  // gets actor number 2 back.
  Pump(1000);
  EXPECT_EQ(RoomOf("bob"), "r");
  EXPECT_EQ(bob.client->LocalPlayer()->ActorNumber, 2);
  // The tag was set on the client before the drop and must survive the rejoin without being set
  // again.
  EXPECT_EQ(bob.client->LocalPlayer()->TagObject, std::optional<std::string>("player"));
  EXPECT_TRUE(members["ann"].rec->Has("entered 2"));

  bob.client->SimulateConnectionLoss();
  Pump(2000);  // 8 s: past the 5 s time-to-live
  // True means only that the attempt has started. The refusal comes later, as a "join failed"
  // line.
  ASSERT_TRUE(bob.client->ReconnectAndRejoin());
  Pump();
  EXPECT_TRUE(bob.rec->Has("join failed " + std::to_string(codes::kNoInactiveMember)));
  EXPECT_EQ(members["ann"].client->CurrentRoom()->Get(2), nullptr);
}

// What the service's clock ends, and when: an inactive member past its time-to-live
// (and then its empty room), an empty room past its own, a connection that never said
// hello. A room whose member came back is kept.
TEST_F(RoomRules, TheClockEndsWhatIsDueAndKeepsTheRest) {
  const auto enter = [&](const std::string& user, const std::string& room, int32_t playerTtl, int32_t emptyTtl) {
    rooms::EnterRoomParams p = Quick("g1", 2, playerTtl);
    p.RoomName = room;
    p.Options.EmptyRoomTtlMs = emptyTtl;
    Connect(user).client->JoinOrCreateRoom(p);
    Pump();
    EXPECT_EQ(RoomOf(user), room);
  };
  // The last two arguments are the player's and the empty room's time-to-live. "emptied" ends 3000
  // ms after ann leaves, "dropped" ends when cid's 1000 ms are over, and "returned" stays because
  // bob comes back. The count of rooms goes from 3 to 2 to 1.
  enter("ann", "emptied", 0, 3000);
  enter("bob", "returned", 5000, 0);
  enter("cid", "dropped", 1000, 0);
  members["ann"].client->LeaveRoom();
  members["bob"].client->SimulateConnectionLoss();
  members["cid"].client->SimulateConnectionLoss();
  Pump();
  ASSERT_TRUE(members["bob"].client->ReconnectAndRejoin());
  Pump();
  ASSERT_EQ(RoomOf("bob"), "returned");
  constexpr roomsrv::ConnId kSilent = 900;
  // The members left or dropped two pumps, or 8 ms, before this point, so their deadlines fall
  // slightly before start + 1000 and start + 3000. The cases look 100 ms to either side, which
  // leaves room for that.
  const int64_t start = loop.now;
  // Opened directly on the service with no client behind it, so no hello is ever sent. The count
  // taken next includes this connection.
  loop.Service().Open(kSilent, start);
  const size_t connections = loop.Service().ConnectionCount();

  // Only the service's clock moves: the clients would take the jumps for a silent server.
  struct Case {
    int64_t At;  // ms after the start
    size_t Rooms;
    bool SilentOpen;
  } cases[] = {
      {900, 3, true}, {1100, 2, true}, {2900, 2, true}, {3100, 1, true}, {9900, 1, true}, {10100, 1, false}, {60000, 1, false},
  };
  for (const Case& c : cases) {
    loop.now = start + c.At;
    loop.Service().Tick(loop.now);
    EXPECT_EQ(loop.Service().RoomCount(), c.Rooms) << "at " << c.At;
    EXPECT_EQ(loop.Service().ConnectionCount(), c.SilentOpen ? connections : connections - 1) << "at " << c.At;
  }
}

TEST_F(RoomRules, JoinFailuresCarryTheirCodes) {
  rooms::EnterRoomParams p = Quick("g1", 2);
  p.RoomName = "r";
  Member& ann = Connect("ann");
  ann.client->CreateRoom(p);
  Pump();
  Member& bob = Connect("bob");
  // The cases run in turn on the same client, so each must leave bob connected and in no room. Has
  // searches all his lines so far: a new case needs a line that no earlier one produces, or it
  // would pass without proving anything.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string line;
  } cases[] = {
      {"no such room", [&] { bob.client->JoinRoom("nope"); }, "join failed " + std::to_string(codes::kRoomNotFound)},
      {"name taken", [&] { bob.client->CreateRoom(p); }, "create failed " + std::to_string(codes::kRoomExists)},
      {"rejoin without a place", [&] { bob.client->RejoinRoom("r"); }, "join failed " + std::to_string(codes::kNoInactiveMember)},
      {"fault injection", [&] { bob.client->InjectFaults().RefuseNextJoin = 32749; bob.client->JoinRoom("r"); }, "join failed 32749"},
      {"no random room", [&] { bob.client->JoinRandomRoom(QuickSearch("zz")); }, "random failed " + std::to_string(codes::kNoRandomRoom)},
  };
  for (const Case& c : cases) {
    c.act();
    Pump();
    EXPECT_TRUE(bob.rec->Has(c.line)) << c.what;
    EXPECT_EQ(RoomOf("bob"), "") << c.what;
  }
  // The same player on a second connection cannot take the place of its active self.
  auto twin = loop.NewClient();
  Recorder twinRec(*twin);
  twin->Connect(LoopRooms::Settings("ann"));
  loop.Pump({twin.get()});
  ASSERT_TRUE(twin->JoinRoom("r"));
  loop.Pump({twin.get()});
  EXPECT_TRUE(twinRec.Has("join failed " + std::to_string(codes::kActiveMemberExists)));
}

TEST_F(RoomRules, AWrongTokenIsRefusedAndABadMessageClosesOnlyItsConnection) {
  loop.Refuse("mallory");
  auto bad = loop.NewClient();
  Recorder rec(*bad);
  bad->Connect(LoopRooms::Settings("mallory"));
  Pump();
  // This client is not in members, so Pump moved the service but did not serve it.
  for (int i = 0; i < 3; ++i) bad->Service();
  EXPECT_TRUE(rec.Has("disconnected " + std::to_string(int(rooms::DisconnectCause::AuthTicketExpired))));

  Member& ann = Connect("ann");
  ann.client->CreateRoom(Quick("g1"));
  Pump();
  // A raw connection that sends garbage after its hello.
  dflog::Capture logs;
  LoopRooms::Pipe raw(loop);
  raw.Open({});
  raw.Send(rooms::proto::Encode(rooms::proto::Hello{"eve", "token-eve", ""}));
  // The second byte is the message type, as the log line checked below confirms. A valid version
  // before it gets the message as far as the type check.
  raw.Send({rooms::proto::kVersion, 250, 1, 2});
  std::vector<rooms::TransportEvent> events;
  raw.Poll(events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().Type, rooms::TransportEvent::Kind::Closed);
  EXPECT_TRUE(logs.Contains("unknown message type 250"));
  Pump();
  EXPECT_TRUE(ann.client->InRoom());
}

TEST_F(RoomRules, ServerTimestampsAreSharedAndTheirDifferenceHoldsAcrossTheWrap) {
  // Restart the service with its clock just before the 32-bit wrap.
  roomsrv::Limits l;
  // At a clock of 1000 the server time starts about 1000 ms below INT32_MAX. The 2000 ms that pass
  // later carry it about 1000 ms beyond, where it reads as a large negative number.
  l.ClockOffsetMs = INT32_MAX - 1000 - 1000;
  LoopRooms wrapped(l);
  wrapped.now = 1000;
  auto a = wrapped.NewClient();
  a->Connect(LoopRooms::Settings("ann"));
  wrapped.Pump({a.get()});
  const int32_t before = wrapped.Service().ServerTime(wrapped.now);
  EXPECT_GT(before, INT32_MAX - 1100);
  // The client's estimate is the server's clock within half a round trip (here a few ms).
  EXPECT_LE(std::abs(rooms::TimestampDiff(a->ServerTimestamp(), before)), 5);
  for (int i = 0; i < 50; ++i) wrapped.Pump({a.get()}, 10);  // 2 s later: past the wrap
  const int32_t after = wrapped.Service().ServerTime(wrapped.now);
  EXPECT_LT(after, 0);
  // Subtracting the two values directly would overflow an int32_t; TimestampDiff still gives the
  // 2000 ms that passed.
  EXPECT_EQ(rooms::TimestampDiff(after, before), 2000);
  EXPECT_LE(std::abs(rooms::TimestampDiff(a->ServerTimestamp(), after)), 10);
  EXPECT_LT(a->ServerTimestamp(), 0);
}

// Runs the same fixture against a service with very low limits, so that a handful of requests
// reaches them.
class RoomLimits : public RoomRules {
 protected:
  // Static because its result is passed to the base constructor, before there is an object to call
  // it on.
  static roomsrv::Limits Tight() {
    roomsrv::Limits l;
    l.MaxRooms = 1;
    l.MaxMembers = 2;
    l.MaxProperties = 4;
    l.MaxValueBytes = 8;
    l.MessagesPerSecond = 20;
    return l;
  }
  RoomLimits() : RoomRules(Tight()) {}
};

// One room is allowed, so bob's CreateRoom gets kServerFull. The room sets no limit of its own,
// but MaxMembers is 2, so cid is the one turned away after ann and bob.
TEST_F(RoomLimits, PastALimitTheRequestIsRefusedWithACode) {
  rooms::EnterRoomParams p = Quick("g1", 0);
  p.RoomName = "r";
  Member& ann = Connect("ann");
  ann.client->CreateRoom(p);
  Pump();
  Member& bob = Connect("bob");
  bob.client->CreateRoom(Quick("g2"));
  Pump();
  EXPECT_TRUE(bob.rec->Has("create failed " + std::to_string(codes::kServerFull)));
  bob.client->JoinRoom("r");
  Pump();
  Connect("cid").client->JoinRoom("r");
  Pump();
  EXPECT_TRUE(members["cid"].rec->Has("join failed " + std::to_string(codes::kRoomFull)));
  ann.client->SetRoomProperties({{"long", std::string("more than eight bytes")}});
  // The room already has C0, C1 and "secret"; two more would make five, over the limit of 4. The
  // write before it fails on its value, 21 bytes against 8.
  ann.client->SetRoomProperties({{"a", 1}, {"b", 2}});
  Pump(100);
  EXPECT_EQ(ann.rec->With("props failed " + std::to_string(codes::kLimitReached)).size(), 2u);
  // Forty writes go out without the clock moving, against 20 messages a second. Some must be
  // refused, so fewer than 40 come back as updates, and ann still keeps her place in the room.
  for (int i = 0; i < 40; ++i) ann.client->SetLocalPlayerProperties({{"n", i}});
  Pump();
  EXPECT_TRUE(ann.rec->Has("refused " + std::to_string(int(rooms::proto::Operation::Input)) + " " + std::to_string(codes::kLimitReached)));
  EXPECT_LT(ann.rec->With("player 1 n=").size(), 40u);
  EXPECT_TRUE(ann.client->InRoom());
}

TEST_F(RoomRules, FindFriendsTellsWhoIsOnlineAndInWhichVisibleRoom) {
  rooms::EnterRoomParams p = Quick("g1");
  p.RoomName = "r";
  Connect("bob").client->CreateRoom(p);
  // Connecting ann also pumps bob's client, so his room exists before the search is sent. No
  // client ever connects as "zed", which is why that name is reported offline.
  Member& ann = Connect("ann");
  Pump();
  ann.client->FindFriends({"bob", "zed"});
  Pump();
  EXPECT_TRUE(ann.rec->Has("friend bob online r"));
  EXPECT_TRUE(ann.rec->Has("friend zed offline"));
}

}  // namespace
}  // namespace roomstest
