/*
 * Drives RtcChatRoom against a fake network and checks both what it sends and what it reports
 * through its callbacks. Joined sets up a room already opened through the relay; Give queues
 * network events and runs one Update, and Sent reads back the messages that went out. Time passes
 * only through the numbers given to Update, so every wait is exact and no test sleeps. A lost room
 * gets a new FakeNetwork, so the size of made counts the joins.
 */
#include "client/chat/rtc_chat_room.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/rtc/fake_network.h"

namespace {

using Json = nlohmann::json;
using rtc::fake::FakeFactory;
using rtc::fake::FakeNetwork;
using rtc::fake::Opened;
using rtc::fake::Text;

// The data field always travels as text: a string goes in as it is, anything else is dumped to
// JSON first. A reader therefore parses twice, once for the message and once for its data.
std::string Msg(const std::string& sender, const std::string& type, const Json& data, const std::string& target = "") {
  return Json{{"sender", sender}, {"type", type}, {"data", data.is_string() ? data.get<std::string>() : data.dump()},
              {"target", target}, {"fromServer", true}}
      .dump();
}
std::string Public(const std::string& sender, const std::string& text) { return Msg(sender, "Public", Json{{"message", text}}); }
// Each kept line is a whole Public message parsed back into an object, so messagesData holds full
// messages and not bare texts.
std::string History(std::initializer_list<std::pair<const char*, const char*>> lines) {
  Json kept = Json::array();
  for (const auto& [who, text] : lines) kept.push_back(Json::parse(Public(who, text)));
  return Msg("relay", "GetMessageHistories", Json{{"messagesData", kept}});
}
Json Player(const std::string& name, bool master = false) {
  return {{"id", "1"}, {"username", name}, {"country", "KE"}, {"isMaster", master}};
}

// A room in "Global" of a network that has its verified name "ann", joined through the relay.
struct Joined {
  // Filled by the factory, one entry per network it makes; the last is the current one.
  std::vector<FakeNetwork*> made;
  std::vector<std::string> shown;
  std::vector<std::string> privates;
  // Declared last because members are built in order and destroyed in reverse: made exists before
  // the factory gets its address, and the lists the callbacks write to outlive the room.
  RtcChatRoom room;
  Joined() : room(std::make_unique<FakeFactory>(&made), {}, Setting(), "KE") {
    room.onPublic = [this](const RtcChatRoom::Line& l) { shown.push_back(l.sender + ":" + l.text); };
    room.onPrivate = [this](const std::string& s, const std::string& r, const std::string& with) {
      privates.push_back(s + "@" + with + ":" + r);
    };
    room.onPrivateRefused = [this](const std::string& to, const std::string& record, const std::string& why) {
      privates.push_back("refused " + to + " " + record + ": " + why);
    };
    // The callbacks are set before the join, so nothing that arrives on opening can be missed.
    room.Join();
    Give({Opened(rtc::kHostConnection, "relay")});
  }
  static RtcChatRoom::Setting Setting() {
    RtcChatRoom::Setting s;
    s.RoomName = "Global";
    return s;
  }
  // Follows the room across rejoins: after a loss this is the new network, with its own empty sent
  // and asked lists.
  FakeNetwork& Net() { return *made.back(); }
  // All events are queued before the single Update, so they reach the room together and in this
  // order. The 0.016 also counts towards the room's timers.
  void Give(std::initializer_list<rtc::NetworkEvent> events) {
    for (const auto& e : events) Net().events.push_back(e);
    room.Update(0.016);
  }
  // What went to the host, as messages.
  std::vector<Json> Sent() {
    std::vector<Json> out;
    for (const std::string& s : Net().sent) {
      // EXPECT is used because the ASSERT macros return without a value and so need a void
      // function.
      EXPECT_TRUE(s.starts_with("1:")) << s;
      out.push_back(Json::parse(s.substr(2)));
    }
    return out;
  }
};

TEST(RtcChatRoom, ItJoinsTheRoomByNameAndASecondLaterAddsItselfOnceAsTheVerifiedPlayer) {
  Joined j;
  EXPECT_EQ(j.Net().asked, std::vector<std::string>{"join Global"});
  EXPECT_TRUE(j.room.Connected());
  j.room.Update(0.5);
  // With the 0.016 from Give this makes 0.766 seconds, still short of one; the next 0.25 brings it
  // to 1.016.
  j.room.Update(0.25);
  EXPECT_TRUE(j.Net().sent.empty()) << "nothing before the second is up";
  j.room.Update(0.25);
  const std::vector<Json> sent = j.Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["type"], "AddPlayer");
  EXPECT_EQ(Json::parse(sent[0]["data"].get<std::string>()), (Json{{"id", ""}, {"username", "ann"}, {"country", "KE"}, {"isMaster", false}}));
  // Ten more seconds would bring out a repeated AddPlayer if the timer started over.
  for (int i = 0; i < 10; ++i) j.room.Update(1);
  EXPECT_EQ(j.Net().sent.size(), 1u) << "added once";
  j.room.Join();
  EXPECT_EQ(j.made.size(), 1u) << "a second join while in the room does nothing";
}

TEST(RtcChatRoom, ARoomLostWithinItsFirstSecondAddsNobodyAndTheNextOpeningWaitsItsOwnSecond) {
  Joined j;
  // Leaves the first room at 0.766 seconds, close to its AddPlayer, so that time carried over to
  // the next room would show.
  j.room.Update(0.75);
  EXPECT_TRUE(j.Net().sent.empty());
  rtc::NetworkEvent lost;
  lost.Type = rtc::NetEventType::Disconnected;
  lost.Connection = rtc::kHostConnection;
  j.Give({lost});
  while (j.made.size() == 1) j.room.Update(0.25);  // joined again after its pause
  j.Give({Opened(rtc::kHostConnection, "relay")});
  // Now 0.516 seconds into the new room. Added to the 0.75 of the lost one this would be past a
  // second, yet nothing may be sent until the next half.
  j.room.Update(0.5);
  EXPECT_TRUE(j.Net().sent.empty()) << "the second starts when this room opened";
  j.room.Update(0.5);
  ASSERT_EQ(j.Sent().size(), 1u);
  EXPECT_EQ(j.Sent()[0]["type"], "AddPlayer");
}

// Built by hand, since Joined would open the room through the relay.
TEST(RtcChatRoom, ARoomAPlayerHostsIsLeftAtOnce) {
  std::vector<FakeNetwork*> made;
  RtcChatRoom room(std::make_unique<FakeFactory>(&made), {}, Joined::Setting(), "");
  room.Join();
  made.back()->events.push_back(Opened(rtc::kHostConnection, "mallory", 7000));
  // No time passes here, so leaving has to follow from the opening event alone and not from a
  // timer.
  room.Update(0);
  EXPECT_FALSE(room.Connected());
  EXPECT_FALSE(room.InRoom());
}

TEST(RtcChatRoom, LinesBeforeTheHistoryAreShownAfterItInArrivalOrderAndASecondHistoryChangesNothing) {
  Joined j;
  // One Update takes all five messages. The two early lines wait, the first history shows its own
  // two and then releases them, and the second history adds nothing, so "later" never appears.
  j.Give({Text(1, Public("bobo", "early one")), Text(1, Public("carla", "early two")),
          Text(1, History({{"dora", "kept one"}, {"bobo", "kept two"}})), Text(1, History({{"x", "later"}})),
          Text(1, Public("bobo", "after"))});
  EXPECT_EQ(j.shown, (std::vector<std::string>{"dora:kept one", "bobo:kept two", "bobo:early one", "carla:early two", "bobo:after"}));
  std::vector<std::string> kept;
  // Five lines were shown but the room holds three, so both lines of the relay's history have
  // gone.
  for (const auto& l : j.room.History()) kept.push_back(l.text);
  EXPECT_EQ(kept, (std::vector<std::string>{"early one", "early two", "after"})) << "three kept, the oldest dropped";
}

TEST(RtcChatRoom, APublicLineIsTrimmedCutToSixtyCharactersAndNotShownTwice) {
  Joined j;
  // Incoming public lines are held until a history arrives; an empty one ends that wait.
  j.Give({Text(1, History({}))});
  const struct {
    std::string typed;
    bool sent;
    std::string line;
  } cases[] = {
      {std::string(61, 'a'), true, std::string(60, 'a')},
      {"   ", false, ""},
      {"", false, ""},
      {"  hello  ", true, "hello"},
  };
  for (const auto& c : cases) {
    const size_t before = j.Net().sent.size(), shown = j.shown.size();
    EXPECT_EQ(j.room.SendPublic(c.typed), c.sent) << "'" << c.typed << "'";
    ASSERT_EQ(j.Net().sent.size(), before + (c.sent ? 1 : 0));
    // A refused line sent nothing, so the last sent message would belong to an earlier case.
    if (!c.sent) continue;
    const Json m = j.Sent().back();
    EXPECT_EQ(Json::parse(m["data"].get<std::string>())["message"], c.line);
    EXPECT_EQ(j.shown.back(), "ann:" + c.line);
    EXPECT_EQ(j.shown.size(), shown + 1);
  }
  const size_t shown = j.shown.size();
  // The last case sent "hello" as ann, so this is the relay's echo of it.
  j.Give({Text(1, Public("ann", "hello"))});
  EXPECT_EQ(j.shown.size(), shown) << "one's own line coming back is not shown again";
}

TEST(RtcChatRoom, TheOnlineListHoldsNeitherTheHostNorThisPlayer) {
  Joined j;
  int refreshed = 0;
  j.room.onPlayerListRefreshed = [&] { ++refreshed; };
  // Three names come in and one remains: ann is this player and relay is the host.
  j.Give({Text(1, Msg("relay", "GetOnlinePlayers", Json{{"players", {Player("bobo"), Player("ann"), Player("relay", true)}}}))});
  EXPECT_EQ(refreshed, 1);
  ASSERT_EQ(j.room.OnlinePlayers().size(), 1u);
  EXPECT_TRUE(j.room.IsUserOnline("bobo"));
  EXPECT_FALSE(j.room.IsUserOnline("ann"));
  EXPECT_FALSE(j.room.IsUserOnline("relay"));
  // A list from anything but the host is no list.
  j.Give({Text(2, Msg("relay", "GetOnlinePlayers", Json{{"players", {Player("carla")}}}))});
  EXPECT_FALSE(j.room.IsUserOnline("carla"));
  j.room.Leave();
  EXPECT_FALSE(j.room.IsUserOnline("bobo")) << "leaving empties the list";
  // One refresh for the accepted list and one for Leave; the list from connection 2 adds none.
  EXPECT_EQ(refreshed, 2);
}

TEST(RtcChatRoom, APrivateRecordGoesOnlyToAPlayerInTheRoomAndOnlyOnesForThisPlayerAreTaken) {
  Joined j;
  // Private sending depends on the online list, so bobo has to be on it first.
  j.Give({Text(1, Msg("relay", "GetOnlinePlayers", Json{{"players", {Player("bobo")}}}))});
  const size_t before = j.Net().sent.size();
  EXPECT_FALSE(j.room.SendPrivateMessage("carla", R"({"type":2,"content":"hi"})")) << "carla is not in the room";
  EXPECT_EQ(j.Net().sent.size(), before);
  ASSERT_TRUE(j.room.SendPrivateMessage("bobo", R"({"type":2,"content":"hi"})"));
  const Json m = j.Sent().back();
  EXPECT_EQ(m["type"], "Private");
  EXPECT_EQ(m["target"], "bobo");
  EXPECT_TRUE(j.privates.empty()) << "one's own copy comes from the relay, once delivered";
  // Of the five messages, the one for carla and the one from connection 2 are dropped. Ann's own
  // record comes back and counts as delivered, so the refusal after it has no record left to name
  // and reports an empty one.
  j.Give({Text(1, Msg("bobo", "Private", R"({"type":2,"content":"for carla"})", "carla")),
          Text(1, Msg("bobo", "Private", R"({"type":2,"content":"for ann"})", "ann")),
          Text(1, Msg("ann", "Private", R"({"type":2,"content":"hi"})", "bobo")),
          Text(2, Msg("bobo", "Private", R"({"type":2,"content":"not from the host"})", "ann")),
          Text(1, Msg("relay", "PrivateRefused", "the player is not online", "bobo"))});
  EXPECT_EQ(j.privates, (std::vector<std::string>{R"(bobo@bobo:{"type":2,"content":"for ann"})", R"(ann@bobo:{"type":2,"content":"hi"})",
                                                  "refused bobo : the player is not online"}))
      << "the record to bobo had come back delivered";
  // A record refused before it comes back is told with its refusal.
  ASSERT_TRUE(j.room.SendPrivateMessage("bobo", R"({"type":9})"));
  // Here no echo came first, so the refusal hands back the record still waiting for bobo.
  j.Give({Text(1, Msg("relay", "PrivateRefused", "too many players this minute", "bobo"))});
  EXPECT_EQ(j.privates.back(), R"(refused bobo {"type":9}: too many players this minute)");
}

TEST(RtcChatRoom, ALostRoomIsJoinedAgainWithAGrowingPauseUpToItsLast) {
  Joined j;
  std::vector<double> pauses;
  // No new network is opened between losses, so each round is a further failure in a row.
  for (int i = 0; i < 7; ++i) {
    rtc::NetworkEvent lost;
    lost.Type = rtc::NetEventType::Disconnected;
    lost.Connection = rtc::kHostConnection;
    j.Give({lost});
    ASSERT_FALSE(j.room.InRoom());
    const size_t made = j.made.size();
    // The limit of 100 ends the loop if the room never joins again, and the test then fails
    // instead of hanging.
    double waited = 0;
    while (j.made.size() == made && waited < 100) j.room.Update(0.5), waited += 0.5;
    pauses.push_back(waited);
  }
  // The pause doubles from 1 to 16, and the next, which would be 32, is held at 30.
  EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4, 8, 16, 30, 30}));
  j.Give({Opened(rtc::kHostConnection, "relay")});
  EXPECT_TRUE(j.room.Connected());
}

TEST(RtcChatRoom, ARoomTheRelayKeepsForOthersIsAskedForAgainOnlyOnTheNextJoin) {
  Joined j;
  rtc::NetworkEvent refused;
  refused.Type = rtc::NetEventType::ConnectionFailed;
  refused.Forbidden = true;
  // A copy with only the flag cleared, so the two failures differ in nothing but Forbidden.
  rtc::NetworkEvent lost = refused;
  lost.Forbidden = false;
  j.Give({refused});
  EXPECT_TRUE(j.room.Forbidden());
  EXPECT_FALSE(j.room.InRoom());
  const size_t made = j.made.size();
  // A hundred seconds, well past the longest pause of 30.
  for (int i = 0; i < 200; ++i) j.room.Update(0.5);
  EXPECT_EQ(j.made.size(), made) << "no retry on a timer";
  j.room.Join();
  EXPECT_FALSE(j.room.Forbidden());
  ASSERT_EQ(j.made.size(), made + 1);
  EXPECT_EQ(j.Net().asked, std::vector<std::string>{"join Global"});
  // A failure of any other kind is tried again after the first pause.
  j.Give({lost});
  EXPECT_FALSE(j.room.Forbidden());
  // Two halves make up the first pause of one second, after which a second new network exists.
  for (int i = 0; i < 2; ++i) j.room.Update(0.5);
  EXPECT_EQ(j.made.size(), made + 2);
}

}  // namespace
