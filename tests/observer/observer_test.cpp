// The match observer of the real server on a loopback port: two players in a
// room of the room service (real clients over WebSocket) post their match; the
// observer joins as the third member and starts the match, or tells the room
// the backend refused, or refuses a request it must not act on.

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/rooms/room_client.h"
#include "servers/modules/all_modules.h"
#include "tests/fakes/poll_until.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using Json = nlohmann::json;

// Every room update with the name of the member who wrote it.
struct Writes : rooms::RoomCallbacks {
  // Registers this object's own address, so it must stay in place and the client must outlive it.
  explicit Writes(rooms::RoomClient& c) : client(c) { c.AddCallbackTarget(this); }
  ~Writes() override { client.RemoveCallbackTarget(this); }
  void OnRoomPropertiesUpdateFrom(int32_t sender, const rooms::Properties& changed) override {
    const rooms::Room* room = client.CurrentRoom();
    // The name is looked up as the update arrives, because the observer leaves soon after writing.
    // A sender no longer in the room is noted by number, as in "state by 3".
    const rooms::Player* who = room ? room->Get(sender) : nullptr;
    // One line per key: an update that changes newMatch and state gives two lines.
    for (const auto& [key, value] : changed) lines.push_back(key + " by " + (who ? who->NickName : std::to_string(sender)));
  }
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  rooms::RoomClient& client;
  std::vector<std::string> lines;
};

// Every test gets its own server, three logged-in accounts and two connected room clients, ann's
// and bob's. cai has only a token, to act as the outsider.
class Observer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ann", "bob", "cai"}) {
      st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
               std::string("userName=") + name + "&password=pw-1234&confirmPassword=pw-1234&countryOfRecidence=Kenya",
               {{"Content-Type", "application/x-www-form-urlencoded"}});
      const auto login = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                                  std::string(R"({"userName":")") + name + R"(","password":"pw-1234"})",
                                  {{"Content-Type", "application/json"}});
      // Parsing without exceptions turns a bad body into a value that contains nothing, so the
      // next line fails with the body printed instead of throwing.
      const Json j = Json::parse(login.body, nullptr, false);
      ASSERT_TRUE(j.contains("data")) << login.body;
      tokens[name] = j["data"]["token"].get<std::string>();
    }
    for (const char* name : {"ann", "bob"}) {
      auto& c = clients[name];
      c = std::make_unique<rooms::RoomClient>();
      rooms::ConnectSettings s;
      s.Server.Port = server.Port();
      s.UserId = name;
      s.Token = tokens[name];
      ASSERT_TRUE(c->Connect(s));
    }
    // Connect only starts the connection; it gets ready while Until services the clients.
    ASSERT_TRUE(Until([&] { return clients["ann"]->IsConnectedAndReady() && clients["bob"]->IsConnectedAndReady(); }));
  }
  template <class F>
  bool Until(F&& done) {
    // Services every client in the map, so no entry may be null when this runs.
    return fakes::PollUntil([&] { for (auto& [n, c] : clients) c->Service(); }, done, std::chrono::seconds(10));
  }
  // ann makes a room for three with the match's game data, bob joins it.
  void Meet(const std::string& room, const std::string& card) {
    rooms::EnterRoomParams p;
    p.RoomName = room;
    // Two players and one free place, which the observer needs to join.
    p.Options.MaxPlayers = 3;
    p.Options.PlayerTtlMs = 450000;
    // A failed ASSERT leaves only this helper, so a caller that goes on must look at
    // HasFatalFailure itself.
    ASSERT_TRUE(clients["ann"]->CreateRoom(p));
    ASSERT_TRUE(Until([&] { return clients["ann"]->InRoom(); }));
    // bob joins only after ann is in, which makes ann actor 1 and bob actor 2, the numbers Post
    // claims.
    ASSERT_TRUE(clients["bob"]->JoinRoom(room));
    ASSERT_TRUE(Until([&] { return clients["bob"]->InRoom(); }));
    // The game data travels as JSON text inside a single string property, not as nested
    // properties.
    clients["ann"]->SetRoomProperties({{"gameData", Json{{"gameID", card}, {"matchType", 0}}.dump()}});
  }
  // Blocks until the observer answers, and no room client is serviced meanwhile. An empty caller
  // sends no Authorization header at all.
  st::HttpReply Post(const std::string& caller, const std::string& room, const std::string& one, const std::string& two) {
    // The first name is always claimed as actor 1 and the second as actor 2, so swapping ann and
    // bob describes places the room does not have.
    const Json body{{"players", {{{"userName", one}, {"actorID", 1}}, {{"userName", two}, {"actorID", 2}}}},
                    {"matchType", "oneononeBet"}, {"mmr", 3}, {"roomName", room}, {"secretID", room}};
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"}};
    if (!caller.empty()) headers.emplace_back("Authorization", "b " + tokens[caller]);
    return st::Call(server.Port(), "POST", "/observer/match", body.dump(), headers);
  }

  // Declared before the clients and so destroyed after them: they close while the server is still
  // up.
  server::TestServer server{server::AllModules};
  std::map<std::string, std::string> tokens;
  std::map<std::string, std::unique_ptr<rooms::RoomClient>> clients;
};

TEST_F(Observer, WhatTheObserverDoesWithEachMatchRequest) {
  struct Case {
    const char* name;
    // An empty room means the one Meet has just made; one and two are the names claimed for actors
    // 1 and 2, and card is the gameID put into the room.
    std::string caller, room, one, two, card;
    int status;
    std::vector<std::string> roomHears;  // what both players hear from the observer
  };
  // A game the backend does not know still answers 200: the request itself was accepted, and the
  // failure is told to the room. The other refusals answer with an error status and leave the room
  // silent.
  const Case cases[] = {
      {"a match of the room's two players", "ann", "", "ann", "bob", "oneonone-free", 200,
       {"newMatch by observer", "StartTime by observer", "state by observer"}},
      {"asked for by the other player", "bob", "", "ann", "bob", "oneonone-free", 200, {"newMatch by observer", "state by observer"}},
      {"a game the backend does not know", "ann", "", "ann", "bob", "no-such-card", 200, {"CreateMatchFailed by observer"}},
      {"nobody logged in", "", "", "ann", "bob", "oneonone-free", 401, {}},
      {"asked for by someone else", "cai", "", "ann", "bob", "oneonone-free", 400, {}},
      {"players the room does not have in those places", "ann", "", "bob", "ann", "oneonone-free", 409, {}},
      {"a room that does not exist", "ann", "nowhere", "ann", "bob", "oneonone-free", 404, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh room per case, so no properties carry over from the one before.
    const std::string room = "room-" + std::to_string(++n);
    Meet(room, c.card);
    if (HasFatalFailure()) return;
    // Made anew in each round and unregistered at its end, so lines from one case can't satisfy
    // the next.
    Writes ann(*clients["ann"]), bob(*clients["bob"]);
    const st::HttpReply reply = Post(c.caller, c.room.empty() ? room : c.room, c.one, c.two);
    EXPECT_EQ(reply.status, c.status) << reply.body;
    // The observer answers once it has told the room (and leaves it): what it wrote is on its way.
    EXPECT_TRUE(Until([&] {
      // Waits for the last expected line only, as the earlier ones were written before it. A count
      // of two then means the observer has left again.
      const bool heard = c.roomHears.empty() || (bob.Has(c.roomHears.back()) && ann.Has(c.roomHears.back()));
      return heard && clients["ann"]->CurrentRoom()->PlayerCount() == 2 && clients["bob"]->CurrentRoom()->PlayerCount() == 2;
    })) << ::testing::PrintToString(bob.lines);
    for (const std::string& line : c.roomHears) EXPECT_TRUE(ann.Has(line)) << line << " " << ::testing::PrintToString(ann.lines);
    // Only a case that expects silence fails on a line from the observer. Elsewhere extra lines
    // pass, such as a StartTime in bob's case, which doesn't list it.
    for (const Writes* w : {&ann, &bob})
      for (const std::string& line : w->lines) EXPECT_FALSE(line.ends_with("by observer") && c.roomHears.empty()) << line;
    const rooms::Properties& props = clients["bob"]->CurrentRoom()->CustomProperties;
    // The card is checked too, because the unknown game also answers 200 but makes no match.
    if (c.status == 200 && c.card == "oneonone-free") {
      ASSERT_TRUE(props.count("newMatch"));
      // The match is JSON text in a string property; std::get throws if the property holds another
      // type.
      const Json made = Json::parse(std::get<std::string>(props.at("newMatch")), nullptr, false);
      EXPECT_TRUE(made.contains("_id")) << made.dump();
      EXPECT_EQ(std::get<int32_t>(props.at("state")), 66);
    }
    clients["ann"]->LeaveRoom(false);
    clients["bob"]->LeaveRoom(false);
    // Both must be out and ready again before the next round can create and join a room.
    ASSERT_TRUE(Until([&] {
      return clients["ann"]->IsConnectedAndReady() && !clients["ann"]->InRoom() && clients["bob"]->IsConnectedAndReady() &&
             !clients["bob"]->InRoom();
    }));
  }
}

TEST_F(Observer, WaitsForThePlaceALateMemberHoldsAndStartsTheMatch) {
  // A searcher who got into the room with the second player holds the observer's place until it leaves.
  Meet("room-late", "oneonone-free");
  // This creates an empty map entry, so it has to be filled before the next Until services all
  // clients. The reference stays valid, as a std::map does not move its elements.
  auto& cai = clients["cai"];
  cai = std::make_unique<rooms::RoomClient>();
  rooms::ConnectSettings s;
  s.Server.Port = server.Port();
  s.UserId = "cai";
  s.Token = tokens["cai"];
  ASSERT_TRUE(cai->Connect(s));
  ASSERT_TRUE(Until([&] { return cai->IsConnectedAndReady(); }));
  // Takes the third and last place, leaving none for the observer.
  ASSERT_TRUE(cai->JoinRoom("room-late"));
  ASSERT_TRUE(Until([&] { return cai->InRoom(); }));
  Writes ann(*clients["ann"]);
  // Starts before the request is posted, so the waiting message can't be missed.
  dflog::Capture log;
  // Posted from another thread because the answer comes only after cai has left, and cai leaves
  // only if this thread goes on servicing the clients.
  auto reply = std::async(std::launch::async, [&] { return Post("ann", "room-late", "ann", "bob"); });
  // Proves the observer has met the full room; if cai left earlier, the wait might never be
  // exercised.
  ASSERT_TRUE(Until([&] { return log.Contains("room-late is full, waiting for a place"); }));
  cai->LeaveRoom(false);
  ASSERT_TRUE(Until([&] { return ann.Has("state by observer"); })) << ::testing::PrintToString(ann.lines);
  EXPECT_TRUE(ann.Has("newMatch by observer"));
  EXPECT_EQ(reply.get().status, 200);
}

TEST_F(Observer, NoPlayerConnectsToTheRoomsUnderTheObserversName) {
  // Not in the clients map, so Until would not service it; the poll below does that itself.
  rooms::RoomClient poser;
  rooms::ConnectSettings s;
  s.Server.Port = server.Port();
  s.UserId = "observer";
  // A real session token, from cai's login, sent with a name that is not cai's.
  s.Token = tokens["cai"];
  // True only says that the attempt has begun; the refusal comes later, while the client is
  // serviced.
  ASSERT_TRUE(poser.Connect(s));
  // The room service refuses the hello and closes the connection.
  EXPECT_TRUE(fakes::PollUntil([&] { poser.Service(); }, [&] { return poser.State() == rooms::ClientState::Disconnected; }));
  EXPECT_FALSE(poser.IsConnectedAndReady());
}

}  // namespace
