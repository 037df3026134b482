// The room service in the real server on a loopback port, reached by the real
// client over WebSocket: meeting, filters, property order, compare-and-set, the
// master, rejoin within the time-to-live and after it, and the clock's wrap.

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <functional>

#include <boost/asio/io_context.hpp>

#include "platform/rooms/websocket_transport.h"
#include "platform/sim/input.h"
#include "servers/room_module/rooms_module.h"
#include "tests/fakes/poll_until.h"
#include "tests/rooms/recorder.h"
#include "tests/server_harness/local_tls.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace roomstest {
namespace {

using rooms::PropertyValue;
namespace codes = rooms::codes;

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Tokens "t-<name>" belong to <name>, and "n<number>-<name>" to account <number> named <name>;
// the game backend's own check is tested with the runner.
class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (const size_t dash = token.find('-'); token.substr(0, 1) == "n" && dash != std::string_view::npos)
      return server::Identity{std::stoll(std::string(token.substr(1, dash - 1))), std::string(token.substr(dash + 1))};
    if (token.substr(0, 2) != "t-") return std::nullopt;
    // A name is an account of its own (its number derived from the name).
    const std::string name(token.substr(2));
    return server::Identity{static_cast<std::int64_t>(std::hash<std::string>{}(name) >> 1), name};
  }
};

class WithTokens : public server::Module {
 public:
  std::string_view Name() const override { return "tokens"; }
  void Register(server::ModuleContext& c) override { c.SetIdentities(std::make_shared<Tokens>()); }
};

roomsrv::Limits SocketLimits() {
  roomsrv::Limits l;
  // The 32-bit clock wraps about a second and a half after the server starts.
  l.ClockOffsetMs = static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) - static_cast<uint32_t>(SteadyMs() + 1500));
  return l;
}

struct Member {
  std::unique_ptr<rooms::RoomClient> client;
  std::unique_ptr<Recorder> rec;
};

class RoomSockets : public ::testing::Test {
 protected:
  explicit RoomSockets(std::function<void(server::ServerConfig&)> adjust = {}, roomsrv::Limits limits = SocketLimits())
      : server_(
            [limits](const server::ServerConfig&) {
              std::vector<std::unique_ptr<server::Module>> m;
              m.push_back(std::make_unique<WithTokens>());
              m.push_back(std::make_unique<roomsrv::RoomsModule>(limits));
              return m;
            },
            std::move(adjust)) {}

  rooms::ConnectSettings Settings(const std::string& user, const std::string& token = "") {
    rooms::ConnectSettings s;
    s.Server = endpoint_;
    s.Server.Port = server_.Port();
    s.UserId = user;
    s.Token = token.empty() ? "t-" + user : token;
    return s;
  }
  Member& Connect(const std::string& user) { return ConnectAs(user, user, ""); }
  // A member known to the test as `key`, saying it is `userId`, with `token`.
  Member& ConnectAs(const std::string& key, const std::string& userId, const std::string& token) {
    Member& m = members_[key];
    m.client = std::make_unique<rooms::RoomClient>();
    m.rec = std::make_unique<Recorder>(*m.client);
    EXPECT_TRUE(m.client->Connect(Settings(userId, token)));
    EXPECT_TRUE(Until([&] { return m.client->IsConnectedAndReady(); })) << key;
    return m;
  }
  template <class F>
  bool Until(F&& done) {
    return fakes::PollUntil([&] { for (auto& [n, m] : members_) m.client->Service(); }, done, std::chrono::seconds(5));
  }
  static rooms::EnterRoomParams Quick(const std::string& game, int32_t ttl = 450000) {
    rooms::EnterRoomParams p;
    p.Options.MaxPlayers = 2;
    p.Options.PlayerTtlMs = ttl;
    p.Options.Lobby = "Public";
    p.Options.Props = {{"C0", int32_t{0}}, {"C1", game}, {"secret", game}};
    p.Options.Listed = {"C0", "C1"};
    return p;
  }
  static rooms::JoinRandomParams Search(const std::string& game) {
    return {"Public", rooms::LobbyType::Default,
            {{"C0", rooms::Predicate::Op::Range, {int32_t{0}, int32_t{0}}}, {"C1", rooms::Predicate::Op::Equals, {game}}},
            rooms::MatchMode::FillRoom};
  }
  std::string RoomOf(const std::string& user) {
    const rooms::Room* r = members_[user].client->CurrentRoom();
    return r ? r->Name : "";
  }
  Member& operator[](const std::string& user) { return members_[user]; }

  // Clients on one shared context, each looked at only when its transport tells of news
  // (as a loop over many clients does): they connect, meet in a room and each sees every
  // member's writes. A news call missed leaves a client unserved and the writes unseen.
  void OnlyWhenTold(int members, int writesEach) {
    boost::asio::io_context io;
    std::vector<std::unique_ptr<rooms::RoomClient>> clients;
    std::vector<std::unique_ptr<Recorder>> recs;
    std::vector<size_t> news;
    std::vector<bool> told(static_cast<size_t>(members)), entered(static_cast<size_t>(members));
    for (int i = 0; i < members; ++i) {
      const size_t index = static_cast<size_t>(i);
      clients.push_back(std::make_unique<rooms::RoomClient>([&io, &news, &told, index] {
        auto t = std::make_unique<rooms::WebSocketTransport>(io);
        t->SetOnNews([&news, &told, index] {
          if (told[index]) return;
          told[index] = true;
          news.push_back(index);
        });
        return std::unique_ptr<rooms::Transport>(std::move(t));
      }));
      recs.push_back(std::make_unique<Recorder>(*clients.back()));
      ASSERT_TRUE(clients.back()->Connect(Settings("told" + std::to_string(i))));
    }
    rooms::EnterRoomParams p = Quick("g1");
    p.RoomName = "told" + std::to_string(members);
    p.Options.MaxPlayers = 0;
    const auto serve = [&] {
      io.poll();
      io.restart();
      std::vector<size_t> now;
      now.swap(news);
      for (size_t i : now) {
        told[i] = false;
        clients[i]->Service();
        if (!entered[i] && clients[i]->IsConnectedAndReady()) entered[i] = clients[i]->JoinOrCreateRoom(p);
      }
    };
    const auto inRoom = [&] {
      return std::all_of(clients.begin(), clients.end(), [&](const auto& c) { return c->InRoom() && c->CurrentRoom()->Players.size() == clients.size(); });
    };
    ASSERT_TRUE(fakes::PollUntil(serve, inRoom, std::chrono::seconds(5)));
    for (int k = 0; k < writesEach; ++k)
      for (int i = 0; i < members; ++i) clients[static_cast<size_t>(i)]->SetRoomProperties({{"w" + std::to_string(i), int32_t{k}}});
    const auto seenAll = [&] {
      for (const auto& r : recs)
        for (int i = 0; i < members; ++i)
          if (!r->Has("room w" + std::to_string(i) + "=" + std::to_string(writesEach - 1))) return false;
      return true;
    };
    EXPECT_TRUE(fakes::PollUntil(serve, seenAll, std::chrono::seconds(5)));
    for (auto& c : clients) c->Disconnect();
    serve();
  }

  server::TestServer server_;
  rooms::Endpoint endpoint_;  // how Connect reaches the server (the port is filled in)
  std::map<std::string, Member> members_;
};

TEST_F(RoomSockets, TwoMeetByRandomSearchAThirdGetsItsOwnAndFiltersNeverJoinTheWrongRoom) {
  for (const char* u : {"ann", "bob", "cid"}) {
    Connect(u).client->JoinRandomOrCreateRoom(Search("g1"), Quick("g1"));
    ASSERT_TRUE(Until([&] { return !RoomOf(u).empty(); })) << u;
  }
  EXPECT_EQ(RoomOf("ann"), RoomOf("bob"));
  EXPECT_NE(RoomOf("cid"), RoomOf("ann"));
  EXPECT_TRUE((*this)["cid"].rec->Has("created"));

  // A room whose game id is set but not listed, one of another game, one whose creator is blocked.
  rooms::EnterRoomParams unlisted = Quick("g2");
  unlisted.Options.Listed = {"C0"};
  Connect("dan").client->CreateRoom(unlisted);
  Connect("eve").client->CreateRoom(Quick("g3"));
  rooms::EnterRoomParams league;
  league.Options.Lobby = "g4";
  league.Options.Type = rooms::LobbyType::Sql;
  league.Options.Props = {{"C2", std::string("fay")}};
  league.Options.Listed = {"C2"};
  Connect("fay").client->CreateRoom(league);
  ASSERT_TRUE(Until([&] { return !RoomOf("dan").empty() && !RoomOf("eve").empty() && !RoomOf("fay").empty(); }));
  const rooms::JoinRandomParams searches[] = {
      Search("g2"),
      Search("g4"),
      {"g4", rooms::LobbyType::Sql, {{"C2", rooms::Predicate::Op::NotIn, {std::string("x"), std::string("fay")}}}, rooms::MatchMode::Serial},
  };
  int n = 0;
  for (const auto& s : searches) {
    Member& m = Connect("seeker" + std::to_string(n++));
    m.client->JoinRandomRoom(s);
    ASSERT_TRUE(Until([&] { return m.rec->Has("random failed " + std::to_string(codes::kNoRandomRoom)); })) << n;
    EXPECT_FALSE(m.client->InRoom());
  }
}

TEST_F(RoomSockets, PropertiesArriveInOrderEverywhereAndAStaleWriteIsRefused) {
  rooms::EnterRoomParams p = Quick("g1");
  p.RoomName = "r";
  p.Options.Props["StartTime"] = 0.0;
  for (const char* u : {"ann", "bob"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    ASSERT_TRUE(Until([&] { return RoomOf(u) == "r"; }));
  }
  for (int i = 0; i < 20; ++i) (*this)[i % 2 ? "bob" : "ann"].client->SetRoomProperties({{"n", int32_t{i}}});
  (*this)["ann"].client->SetRoomProperties({{"StartTime", 5.0}}, {{"StartTime", 0.0}});
  (*this)["bob"].client->SetRoomProperties({{"StartTime", 7.0}}, {{"StartTime", 0.0}});
  // Both saw 0; whichever write the server takes second is stale.
  const std::string stale = "props failed " + std::to_string(codes::kStaleValue);
  ASSERT_TRUE(Until([&] { return (*this)["ann"].rec->Has(stale) || (*this)["bob"].rec->Has(stale); }));
  const double winner = (*this)["ann"].rec->Has(stale) ? 7.0 : 5.0;
  EXPECT_FALSE((*this)["ann"].rec->Has(stale) && (*this)["bob"].rec->Has(stale));
  ASSERT_TRUE(Until([&] { return (*this)["ann"].rec->Has("room StartTime=" + std::to_string(winner)) && (*this)["bob"].rec->Has("room StartTime=" + std::to_string(winner)); }));
  ASSERT_TRUE(Until([&] { return (*this)["ann"].rec->With("room n=").size() == 20 && (*this)["bob"].rec->With("room n=").size() == 20; }))
      << ::testing::PrintToString((*this)["ann"].rec->lines);
  std::vector<std::string> want;
  for (int i = 0; i < 20; ++i) want.push_back("room n=" + std::to_string(i));
  for (const char* u : {"ann", "bob"}) {
    // The writes of two members interleave, but everyone sees one order - each member's own in the order sent.
    std::vector<std::string> seen = (*this)[u].rec->With("room n=");
    EXPECT_EQ(seen, (*this)["ann"].rec->With("room n=")) << u;
    EXPECT_EQ(std::get<double>((*this)[u].client->CurrentRoom()->CustomProperties.at("StartTime")), winner) << u;
  }
  std::vector<std::string> annOwn;
  for (const std::string& l : (*this)["ann"].rec->With("room n="))
    if (std::stoi(l.substr(7)) % 2 == 0) annOwn.push_back(l);
  EXPECT_EQ(annOwn.size(), 10u);
  EXPECT_TRUE(std::is_sorted(annOwn.begin(), annOwn.end(), [](const std::string& a, const std::string& b) {
    return std::stoi(a.substr(7)) < std::stoi(b.substr(7));
  }));
}

// Each member's connection is read on whichever of the server's socket threads is free,
// so the writes of several members are taken on several threads at once: the order the
// service gave them must still be the order every member sees.
TEST_F(RoomSockets, WritesTakenOnSeveralThreadsAtOnceReachEveryMemberInOneOrder) {
  struct Case {
    int members, writesEach;
  };
  for (const Case c : {Case{2, 300}, Case{5, 200}}) {
    SCOPED_TRACE(::testing::Message() << c.members << " members");
    const std::string room = "busy" + std::to_string(c.members);
    rooms::EnterRoomParams p = Quick("g1");
    p.RoomName = room;
    p.Options.MaxPlayers = 0;
    std::vector<std::string> users;
    for (int m = 0; m < c.members; ++m) {
      users.push_back(room + "-" + std::to_string(m));
      Connect(users.back()).client->JoinOrCreateRoom(p);
      ASSERT_TRUE(Until([&] { return RoomOf(users.back()) == room; }));
    }
    // Every member writes its own property at once; each write is one message.
    for (int i = 0; i < c.writesEach; ++i)
      for (int m = 0; m < c.members; ++m) (*this)[users[static_cast<size_t>(m)]].client->SetRoomProperties({{"w" + std::to_string(m), int32_t{i}}});
    const size_t total = static_cast<size_t>(c.members * c.writesEach);
    const auto writes = [&](const std::string& u) {
      std::vector<std::string> seen;
      for (const std::string& l : (*this)[u].rec->lines)
        if (l.rfind("room w", 0) == 0) seen.push_back(l);
      return seen;
    };
    ASSERT_TRUE(Until([&] {
      return std::all_of(users.begin(), users.end(), [&](const std::string& u) { return writes(u).size() == total; });
    }));
    const std::vector<std::string> first = writes(users[0]);
    for (const std::string& u : users) EXPECT_EQ(writes(u), first) << u;
    for (int m = 0; m < c.members; ++m) {
      // Each writer's own values in the order it sent them.
      std::vector<int> own;
      const std::string prefix = "room w" + std::to_string(m) + "=";
      for (const std::string& l : first)
        if (l.rfind(prefix, 0) == 0) own.push_back(std::stoi(l.substr(prefix.size())));
      ASSERT_EQ(own.size(), static_cast<size_t>(c.writesEach)) << m;
      for (int i = 0; i < c.writesEach; ++i) EXPECT_EQ(own[static_cast<size_t>(i)], i) << m;
    }
  }
}

TEST_F(RoomSockets, ClientsLookedAtOnlyWhenTheirTransportTellsOfNewsMissNothing) {
  for (const int members : {1, 2, 6}) {
    SCOPED_TRACE(::testing::Message() << members << " members");
    OnlyWhenTold(members, 50);
  }
}

TEST_F(RoomSockets, TheMasterSwitchesAndADroppedMemberRejoinsWithinTheTimeToLiveButNotAfter) {
  rooms::EnterRoomParams p = Quick("g1", 400);
  p.RoomName = "r";
  p.Options.MaxPlayers = 0;
  for (const char* u : {"ann", "bob", "cid"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    ASSERT_TRUE(Until([&] { return RoomOf(u) == "r"; }));
  }
  (*this)["ann"].client->LeaveRoom();
  ASSERT_TRUE(Until([&] { return (*this)["bob"].rec->Has("master is 2") && (*this)["cid"].rec->Has("master is 2"); }));

  Member& cid = (*this)["cid"];
  cid.client->SimulateConnectionLoss();
  ASSERT_TRUE(Until([&] { return (*this)["bob"].rec->Has("member left 3"); }));
  ASSERT_TRUE(cid.client->ReconnectAndRejoin());
  ASSERT_TRUE(Until([&] { return RoomOf("cid") == "r"; }));
  EXPECT_EQ(cid.client->LocalPlayer()->ActorNumber, 3);

  cid.client->SimulateConnectionLoss();
  // Past the 400 ms time-to-live the place is gone for every member.
  ASSERT_TRUE(Until([&] { return (*this)["bob"].client->CurrentRoom()->Get(3) == nullptr; }));
  ASSERT_TRUE(cid.client->ReconnectAndRejoin());
  ASSERT_TRUE(Until([&] { return cid.rec->Has("join failed " + std::to_string(codes::kNoInactiveMember)); }));
  EXPECT_FALSE(cid.client->InRoom());
}

TEST_F(RoomSockets, ASeatIsTheTokensAccountNeverTheTextAClientSays) {
  // Account 12 is named "77"; account 77 is mallory, who may say either her name or her number.
  rooms::EnterRoomParams p = Quick("g1");
  p.RoomName = "seat";
  Member& victim = ConnectAs("victim", "77", "n12-77");
  victim.client->JoinOrCreateRoom(p);
  ASSERT_TRUE(Until([&] { return RoomOf("victim") == "seat"; }));
  victim.client->LeaveRoom(true);
  ASSERT_TRUE(Until([&] { return !victim.client->InRoom(); }));

  // Saying "77" is mallory's number: accepted, but the victim's kept place is not hers.
  Member& alias = ConnectAs("alias", "77", "n77-mallory");
  ASSERT_TRUE(alias.client->RejoinRoom("seat"));
  ASSERT_TRUE(Until([&] { return alias.rec->Has("join failed " + std::to_string(codes::kNoInactiveMember)); }));
  // She may join as herself, shown by her own name.
  ASSERT_TRUE(alias.client->JoinRoom("seat"));
  ASSERT_TRUE(Until([&] { return RoomOf("alias") == "seat"; }));
  EXPECT_EQ(alias.client->LocalPlayer()->ActorNumber, 2) << "the victim's place 1 stays the victim's";
  EXPECT_EQ(alias.client->LocalPlayer()->NickName, "mallory");
  // One place per account: the same account by its name is refused a second place.
  Member& twin = ConnectAs("twin", "mallory", "n77-mallory");
  ASSERT_TRUE(twin.client->JoinRoom("seat"));
  ASSERT_TRUE(Until([&] { return twin.rec->Has("join failed " + std::to_string(codes::kActiveMemberExists)); }));
  // The victim comes back to its own place.
  ASSERT_TRUE(victim.client->RejoinRoom("seat"));
  ASSERT_TRUE(Until([&] { return RoomOf("victim") == "seat"; }));
  EXPECT_EQ(victim.client->LocalPlayer()->ActorNumber, 1);
}

TEST_F(RoomSockets, ServerTimestampsAgreeAndTheirDifferenceHoldsAcrossTheWrap) {
  Member& ann = Connect("ann");
  Member& bob = Connect("bob");
  const int32_t before = ann.client->ServerTimestamp();
  const int64_t localBefore = SteadyMs();
  EXPECT_LE(std::abs(rooms::TimestampDiff(bob.client->ServerTimestamp(), before)), 20);
  ASSERT_GT(before, 0) << "the test expects to start before the wrap";
  ASSERT_TRUE(Until([&] { return ann.client->ServerTimestamp() < 0; }));
  const int32_t after = ann.client->ServerTimestamp();
  const int64_t elapsed = SteadyMs() - localBefore;
  EXPECT_NEAR(rooms::TimestampDiff(after, before), elapsed, 20);
  EXPECT_LE(std::abs(rooms::TimestampDiff(bob.client->ServerTimestamp(), after)), 20);
}

TEST_F(RoomSockets, AForeignTokenIsRefusedAndGarbageClosesOnlyThatConnection) {
  Member& ann = Connect("ann");
  ann.client->CreateRoom(Quick("g1"));
  ASSERT_TRUE(Until([&] { return ann.client->InRoom(); }));

  // bob's token, claiming to be ann.
  rooms::RoomClient mallory;
  Recorder rec(mallory);
  mallory.Connect(Settings("ann", "t-bob"));
  ASSERT_TRUE(fakes::PollUntil([&] { mallory.Service(); }, [&] { return mallory.State() == rooms::ClientState::Disconnected; }));
  EXPECT_EQ(mallory.LastCause(), rooms::DisconnectCause::AuthTicketExpired);

  rooms::WebSocketTransport raw;
  rooms::Endpoint e;
  e.Port = server_.Port();
  raw.Open(e);
  std::vector<rooms::TransportEvent> events;
  ASSERT_TRUE(fakes::PollUntil([&] { raw.Poll(events); }, [&] { return !events.empty(); }));
  raw.Send({rooms::proto::kVersion, 250});
  ASSERT_TRUE(fakes::PollUntil([&] { raw.Poll(events); }, [&] { return events.back().Type == rooms::TransportEvent::Kind::Closed; }));
  for (int i = 0; i < 50; ++i) ann.client->Service();
  EXPECT_TRUE(ann.client->InRoom());
  EXPECT_TRUE(ann.client->IsConnectedAndReady());
}

}  // namespace
}  // namespace roomstest

namespace roomstest {
namespace {

// Several io threads take the inputs of many matches at once, each room's two members
// often on two threads: every step is confirmed once, both members get the same log,
// and a checksum that differs is reported to its own room alone.
class RoomSocketsOnFourThreads : public RoomSockets {
 protected:
  RoomSocketsOnFourThreads() : RoomSockets([](server::ServerConfig& c) { c.ioThreads = 4; }) {}
};

TEST_F(RoomSocketsOnFourThreads, InputsOfManyMatchesAtOnceConfirmEveryStepOnceAndTheSameForBothMembers) {
  constexpr int kRooms = 12;
  constexpr int32_t kSteps = 200;
  constexpr int kOdd = 5;  // the room whose second member reports one wrong checksum
  std::vector<std::string> users;
  for (int r = 0; r < kRooms; ++r) {
    rooms::EnterRoomParams p = Quick("g1");
    p.RoomName = "match" + std::to_string(r);
    for (int k = 0; k < 2; ++k) {
      users.push_back(p.RoomName + "-" + std::to_string(k));
      Connect(users.back()).client->JoinOrCreateRoom(p);
      ASSERT_TRUE(Until([&] { return RoomOf(users.back()) == p.RoomName; }));
    }
  }
  // Every member sends all its inputs at once: many messages to a read.
  for (int r = 0; r < kRooms; ++r)
    for (int k = 0; k < 2; ++k)
      for (int32_t step = 0; step < kSteps; ++step)
        ASSERT_TRUE((*this)[users[static_cast<size_t>(2 * r + k)]].client->SendInput(step, static_cast<uint32_t>(r * 100000 + k * 10000 + step)));
  ASSERT_TRUE(Until([&] {
    return std::all_of(users.begin(), users.end(), [&](const std::string& u) { return (*this)[u].rec->steps.size() >= size_t{kSteps}; });
  }));
  for (int r = 0; r < kRooms; ++r) {
    SCOPED_TRACE(r);
    const auto& a = (*this)[users[static_cast<size_t>(2 * r)]].rec->steps;
    const auto& b = (*this)[users[static_cast<size_t>(2 * r + 1)]].rec->steps;
    // Past the last input the server goes on confirming empty steps on its time-out: the
    // two may have heard of a different number of those by now.
    ASSERT_GE(a.size(), size_t{kSteps});
    ASSERT_GE(b.size(), size_t{kSteps});
    for (int32_t step = 0; step < kSteps; ++step) {
      const auto& s = a[static_cast<size_t>(step)];
      EXPECT_EQ(s, b[static_cast<size_t>(step)]) << step;
      // A slot on time has its own input; one late under load repeats the one before.
      for (int k = 0; k < 2; ++k) {
        const uint32_t own = static_cast<uint32_t>(r * 100000 + k * 10000 + step);
        const uint32_t before = step == 0 ? 0 : a[static_cast<size_t>(step - 1)][static_cast<size_t>(k)].Input;
        const uint32_t got = s[static_cast<size_t>(k)].Input;
        EXPECT_TRUE(got == own || got == before) << step << ": " << got;
      }
    }
  }
  for (int r = 0; r < kRooms; ++r)
    for (int k = 0; k < 2; ++k)
      for (int32_t step = 0; step < kSteps; ++step)
        (*this)[users[static_cast<size_t>(2 * r + k)]].client->SendChecksum(step, r == kOdd && k == 1 && step == 150 ? 1 : 7);
  const auto odd = [&](int k) { return (*this)[users[static_cast<size_t>(2 * kOdd + k)]].rec.get(); };
  ASSERT_TRUE(Until([&] { return odd(0)->desyncStep >= 0 && odd(1)->desyncStep >= 0; }));
  EXPECT_EQ(odd(0)->desyncStep, 150);
  EXPECT_EQ(odd(1)->desyncStep, 150);
  // A while for any report that should not come.
  for (const int64_t until = SteadyMs() + 300; SteadyMs() < until;)
    for (const std::string& u : users) (*this)[u].client->Service();
  for (int r = 0; r < kRooms; ++r) {
    if (r == kOdd) continue;
    for (int k = 0; k < 2; ++k) EXPECT_EQ((*this)[users[static_cast<size_t>(2 * r + k)]].rec->desyncStep, -1) << r;
  }
}

// The same server behind TLS with a certificate of a local authority made for the test.
class RoomSocketsOverTls : public RoomSockets {
 protected:
  static void SetUpTestSuite() { tls_.Make("df_room_certs"); }
  static void TearDownTestSuite() { tls_.Remove(); }
  RoomSocketsOverTls() : RoomSockets(tls_.Serve()) { tls_.Trust(endpoint_); }

  static inline server::LocalTls tls_;
};

TEST_F(RoomSocketsOverTls, MembersMeetAndShareWritesAndAClientThatCannotVerifyTheServerIsRefused) {
  ASSERT_TRUE(server_.BaseUrl().starts_with("https://"));
  rooms::EnterRoomParams p = Quick("g1");
  p.RoomName = "r";
  for (const char* u : {"ann", "bob"}) {
    Connect(u).client->JoinOrCreateRoom(p);
    ASSERT_TRUE(Until([&] { return RoomOf(u) == "r"; })) << u;
  }
  (*this)["ann"].client->SetRoomProperties({{"ServerTime", int32_t{42}}}, {}, {"ServerTime"});
  ASSERT_TRUE(Until([&] {
    return (*this)["ann"].rec->Has("room ServerTime=42") && (*this)["bob"].rec->Has("room ServerTime=42");
  }));

  // Trusting only the system's authorities, or speaking plain WebSocket to the TLS port, gets nowhere.
  for (const rooms::Endpoint& e : server::LocalTls::Untrusting(endpoint_)) {
    rooms::RoomClient stranger;
    rooms::ConnectSettings s = Settings("cid");
    s.Server = e;
    s.Server.Port = server_.Port();
    stranger.Connect(s);
    ASSERT_TRUE(fakes::PollUntil([&] { stranger.Service(); }, [&] { return stranger.State() == rooms::ClientState::Disconnected; }))
        << e.Tls;
    EXPECT_FALSE(stranger.IsConnectedAndReady());
  }
  for (int i = 0; i < 20; ++i) (*this)["ann"].client->Service();
  EXPECT_TRUE((*this)["ann"].client->InRoom());
  // Clients on a shared context that are told of news over TLS as over plain sockets.
  OnlyWhenTold(3, 30);
}

}  // namespace
}  // namespace roomstest

namespace roomstest {
namespace {

// A connection may send so many messages a second; WebSocket pings are messages too.
class RoomSocketsAtALowRate : public RoomSockets {
 protected:
  static constexpr int32_t kRate = 20;
  static roomsrv::Limits LowRate() {
    roomsrv::Limits l = SocketLimits();
    l.MessagesPerSecond = kRate;
    return l;
  }
  RoomSocketsAtALowRate() : RoomSockets({}, LowRate()) {}
};

TEST_F(RoomSocketsAtALowRate, PingsCountAgainstTheMessageRateAndPastItGoUnanswered) {
  namespace proto = rooms::proto;
  server::testing::WebSocketClient raw(server_.Port(), "/rooms");
  ASSERT_TRUE(raw.Connected());
  const auto bytes = proto::Encode(proto::Hello{"pinger", "t-pinger", "test"});
  ASSERT_TRUE(raw.Send(std::string(bytes.begin(), bytes.end()), true));
  const auto next = [&]() -> std::optional<proto::Message> {
    const auto m = raw.Receive();
    if (!m) return std::nullopt;
    return proto::Decode({reinterpret_cast<const uint8_t*>(m->data.data()), m->data.size()}).Value;
  };
  const int64_t from = SteadyMs();
  const auto welcome = next();
  ASSERT_TRUE(welcome && std::holds_alternative<proto::Welcome>(*welcome));
  // Far more pings than the rate's burst, sent at once: those past it cost the connection
  // its notice, and only the burst's worth (less the hello) were answered before it.
  for (int i = 0; i < kRate * 10; ++i) ASSERT_TRUE(raw.Ping());
  std::optional<proto::Message> m;
  do m = next();
  while (m && !std::holds_alternative<proto::OpFailed>(*m));
  ASSERT_TRUE(m) << "no notice of the rate: the pings cost nothing";
  EXPECT_EQ(std::get<proto::OpFailed>(*m).Code, codes::kLimitReached);
  // The bucket refills as the time goes: what it gave meanwhile is the most beside the burst.
  const int64_t refilled = (SteadyMs() - from) * kRate / 1000 + 1;
  EXPECT_LE(raw.Pongs(), kRate - 1 + refilled);
  EXPECT_LT(raw.Pongs(), kRate * 10);
  EXPECT_GT(raw.Pongs(), 0) << "pings within the rate are answered";
}

}  // namespace
}  // namespace roomstest
