/*
 * Drives a ChatRoomHost directly, with no socket behind it: a send callback parses each outgoing
 * text as JSON and appends it to one list, and the tests read that list back by connection and
 * message type. A connection is opened with Joined before it speaks, except where the refusal of
 * an unknown one is the point. Time is a number handed in with each message, so the minute limit
 * is tested without waiting. An envelope's data field is itself JSON text in most messages, which
 * is why payloads are dumped before sending and parsed a second time when checked.
 */
#include "servers/signalling/chat_room_host.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace signalsrv {
namespace {

using Json = nlohmann::json;

// The callback given to the host captures this, so a Room has to stay where it was built: a copy
// or a move would go on writing into the first one's list.
struct Room {
  ChatRoomHost host;
  // All connections share this list in the order of sending, so an unchanged size proves that a
  // message caused no traffic to anybody.
  std::vector<std::pair<uint16_t, Json>> sent;
  explicit Room(ChatRoomLimits limits = {}, ChatRoomHost::BlockRule blocks = {})
      : host(limits, [this](uint16_t at, const std::string& text) { sent.push_back({at, Json::parse(text)}); }, std::move(blocks)) {}

  // What one connection got of one type, in order.
  std::vector<Json> Got(uint16_t at, const std::string& type) const {
    std::vector<Json> out;
    for (const auto& [to, m] : sent)
      if (to == at && m["type"] == type) out.push_back(m);
    return out;
  }
  // With the default time of 0, all messages of a test fall into the same instant unless it names
  // another.
  bool Say(uint16_t at, const Json& m, int64_t nowMs = 0) { return host.Received(at, m.dump(), nowMs); }
};

// The sender is only what the client claims; several tests pass another player's name or none, to
// show that the host writes its own.
Json Message(const std::string& sender, const std::string& type, const std::string& data, const std::string& target = "") {
  return {{"sender", sender}, {"type", type}, {"data", data}, {"target", target}, {"fromServer", false}};
}
// A public line has to be a record with a "message" field; the bare text "plain text" is among the
// refused cases below.
std::string Line(const std::string& text) { return Json{{"message", text}}.dump(); }
// The id "1" and the name "admin" belong to no player who joins, so a list that shows "3000" and
// "ann" must have taken them from Joined. Only the country is kept from the entry.
std::string Entry(bool master) { return Json{{"id", "1"}, {"username", "admin"}, {"country", "KE"}, {"isMaster", master}}.dump(); }

TEST(ChatRoomHost, EverySenderAndEveryListedPlayerIsTheOneTheRelayVerified) {
  Room r;
  r.host.Joined(2, "ann", 3000);
  r.host.Joined(3, "bobo", 4000);
  EXPECT_FALSE(r.Say(2, Message("admin", "AddPlayer", Entry(true)))) << "only the relay is the room's master";
  EXPECT_EQ(r.host.ListedPlayers(), 0u);
  ASSERT_TRUE(r.Say(2, Message("admin", "AddPlayer", Entry(false))));
  const std::vector<Json> lists = r.Got(3, "GetOnlinePlayers");
  // bobo gets the list although he has not announced himself: being connected is enough to receive
  // it, but only AddPlayer puts a player on it.
  ASSERT_EQ(lists.size(), 1u);
  const Json players = Json::parse(lists[0]["data"].get<std::string>())["players"];
  // Two entries are ann and the host; bobo is missing because he sent no AddPlayer.
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0], (Json{{"id", "3000"}, {"username", "ann"}, {"country", "KE"}, {"isMaster", false}}));
  EXPECT_EQ(players[1]["isMaster"], true) << "the host's own entry closes the list";
  ASSERT_TRUE(r.Say(2, Message("bobo", "Public", Line("I am bobo"))));
  // ann claims to be bobo while writing to bobo. The record still goes through, since the check
  // against writing to oneself uses the verified name.
  ASSERT_TRUE(r.Say(2, Message("bobo", "Private", R"({"type":2,"content":"hi"})", "bobo")));
  const std::vector<Json> pub = r.Got(3, "Public"), pm = r.Got(3, "Private");
  ASSERT_EQ(pub.size(), 1u);
  EXPECT_EQ(pub[0]["sender"], "ann");
  EXPECT_EQ(pub[0]["fromServer"], true);
  ASSERT_EQ(pm.size(), 1u);
  EXPECT_EQ(pm[0]["sender"], "ann");
  EXPECT_TRUE(r.Got(2, "Public").empty()) << "a line is not sent back to its author";
}

TEST(ChatRoomHost, APrivateRecordReachesEveryConnectionOfItsAddresseeAndNoOneElse) {
  Room r;
  r.host.Joined(2, "ann", 3000);
  r.host.Joined(3, "bobo", 4000);
  r.host.Joined(4, "bobo", 4000);  // a second phone of the same player
  r.host.Joined(5, "carla", 5000);
  ASSERT_TRUE(r.Say(2, Message("ann", "Private", R"({"type":8,"content":"secret-room"})", "bobo")));
  EXPECT_EQ(r.Got(3, "Private").size(), 1u);
  EXPECT_EQ(r.Got(4, "Private").size(), 1u);
  // carla may hold nothing but the history handed over when she joined.
  for (const auto& [to, m] : r.sent)
    EXPECT_TRUE(to != 5 || m["type"] == "GetMessageHistories") << m.dump();
  ASSERT_EQ(r.Got(2, "Private").size(), 1u) << "the sender's own copy, once delivered";
  EXPECT_EQ(r.Got(2, "Private")[0]["target"], "bobo");
  EXPECT_FALSE(r.Say(2, Message("ann", "Private", "x", "dora"))) << "nobody of that name is in the room";
  const std::vector<Json> refused = r.Got(2, "PrivateRefused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["target"], "dora");
  EXPECT_EQ(refused[0]["data"], ChatRoomHost::kNotOnline);
  // The name is present in the room here, unlike "dora", so this refusal comes from the sender and
  // the addressee being the same player.
  EXPECT_FALSE(r.Say(2, Message("ann", "Private", "x", "ann"))) << "not to oneself";
  EXPECT_FALSE(r.Say(2, Message("ann", "Private", "x", ""))) << "no addressee";
}

TEST(ChatRoomHost, MessagesOutsideTheRulesAreRefusedAndChangeNothing) {
  Room r;
  r.host.Joined(2, "ann", 3000);
  r.host.Joined(3, "bobo", 4000);
  // Counted after both joins, because joining itself sends the history.
  const size_t before = r.sent.size();
  const struct {
    std::string text;
    const char* why;
  } cases[] = {
      {"not json", "no JSON"},
      {"[1,2]", "no object"},
      {Message("ann", "Public", Line("")).dump(), "an empty line"},
      {Message("ann", "Public", Line(std::string(61, 'x'))).dump(), "61 characters"},
      {Message("ann", "Public", "plain text").dump(), "a line that is no record"},
      {Message("ann", "Private", std::string(4097, 'x'), "bobo").dump(), "a record too long"},
      {Message("ann", "GetOnlinePlayers", R"({"players":[]})").dump(), "a list only the host sends"},
      {Message("ann", "GetMessageHistories", R"({"messagesData":[]})").dump(), "a history only the host sends"},
      {Message("ann", "AddPlayer", "{").dump(), "an entry that is no record"},
      {Message("ann", "Shout", "x").dump(), "an unknown type"},
  };
  // The two length cases are each one over the default limits: 61 characters against 60, and 4097
  // bytes against 4096.
  for (const auto& c : cases) EXPECT_FALSE(r.host.Received(2, c.text, 0)) << c.why;
  EXPECT_FALSE(r.host.Received(9, Message("ann", "Public", Line("hi")).dump(), 0)) << "no such connection";
  // This covers the overlong private record as well: it is dropped without a "PrivateRefused",
  // which a record to an absent player does get.
  EXPECT_EQ(r.sent.size(), before);
  // Sixty characters of a script of two bytes each are one line.
  EXPECT_TRUE(r.Say(2, Message("ann", "Public", Line([] {
                              std::string s;
                              // The line comes to 120 bytes, so a limit counted in bytes would
                              // refuse it.
                              for (int i = 0; i < 60; ++i) s += "\xC3\xA9";
                              return s;
                            }()))));
}

TEST(ChatRoomHost, ANewcomerIsHandedTheLastThreePublicLinesOldestFirst) {
  Room r;
  r.host.Joined(2, "ann", 3000);
  // Four lines against a history of three push out the oldest, "one".
  for (const char* said : {"one", "two", "three", "four"}) ASSERT_TRUE(r.Say(2, Message("ann", "Public", Line(said))));
  r.host.Joined(3, "bobo", 4000);
  const std::vector<Json> h = r.Got(3, "GetMessageHistories");
  ASSERT_EQ(h.size(), 1u);
  std::vector<std::string> lines;
  // The history's data is JSON text that holds whole envelopes, and each envelope's data is JSON
  // text again, hence one more parse for each line below.
  const Json kept = Json::parse(h[0]["data"].get<std::string>());
  for (const Json& m : kept["messagesData"])
    lines.push_back(m["sender"].get<std::string>() + ":" + Json::parse(m["data"].get<std::string>())["message"].get<std::string>());
  EXPECT_EQ(lines, (std::vector<std::string>{"ann:two", "ann:three", "ann:four"}));
}

TEST(ChatRoomHost, OneAccountWritesToABoundedNumberOfPlayersAMinute) {
  ChatRoomLimits limits;
  limits.PrivateAddresseesPerMinute = 3;
  Room r(limits);
  r.host.Joined(2, "ann", 3000);
  const char* names[] = {"b1", "b2", "b3", "b4"};
  // Connections 10 to 13 belong to b1 to b4 in turn, so connection 13 checked below is b4.
  for (uint16_t i = 0; i < 4; ++i) r.host.Joined(static_cast<uint16_t>(10 + i), names[i], 100 + i);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.Say(2, Message("ann", "Private", "x", names[i]), 1000)) << names[i];
  EXPECT_FALSE(r.Say(2, Message("ann", "Private", "x", "b4"), 1000)) << "a fourth stranger within the minute";
  EXPECT_TRUE(r.Got(13, "Private").empty());
  ASSERT_EQ(r.Got(2, "PrivateRefused").size(), 1u);
  EXPECT_EQ(r.Got(2, "PrivateRefused")[0]["data"], ChatRoomHost::kTooManyAddressees);
  // The limit counts different addressees, not records, so a further record to b1 passes although
  // all three places are taken.
  EXPECT_TRUE(r.Say(2, Message("ann", "Private", "again", "b1"), 2000)) << "one already written to";
  // 61000 is exactly 60000 ms after the records sent at 1000: one full minute is enough for a new
  // addressee.
  EXPECT_TRUE(r.Say(2, Message("ann", "Private", "x", "b4"), 61000)) << "the next minute";
}

TEST(ChatRoomHost, ALeavingPlayerIsTakenOffTheListTheOthersGet) {
  Room r;
  r.host.Joined(2, "ann", 3000);
  r.host.Joined(3, "bobo", 4000);
  ASSERT_TRUE(r.Say(2, Message("ann", "AddPlayer", Entry(false))));
  ASSERT_TRUE(r.Say(3, Message("bobo", "AddPlayer", Entry(false))));
  r.host.Left(2);
  const std::vector<Json> lists = r.Got(3, "GetOnlinePlayers");
  // One list for ann's entry, one for bobo's and one for ann's leaving.
  ASSERT_EQ(lists.size(), 3u);
  const Json players = Json::parse(lists.back()["data"].get<std::string>())["players"];
  ASSERT_EQ(players.size(), 2u);
  EXPECT_EQ(players[0]["username"], "bobo");
  EXPECT_EQ(r.host.ListedPlayers(), 1u);
}

TEST(ChatRoomHost, AnAddPlayerThatChangesNothingSendsNoListSoAFloodOfThemReachesNobody) {
  Room r;
  r.host.Joined(2, "ann", 3000);
  r.host.Joined(3, "bobo", 4000);
  ASSERT_TRUE(r.Say(3, Message("bobo", "AddPlayer", Entry(false))));
  // Repeats are accepted, not refused, so a client may announce itself again without an error;
  // only the first of the fifty changes the list.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(r.Say(2, Message("ann", "AddPlayer", Entry(false))));
  EXPECT_EQ(r.Got(3, "GetOnlinePlayers").size(), 2u) << "bobo's own entry, then ann's";
  // ann was connected when bobo announced himself, so she too has his list and then her own.
  EXPECT_EQ(r.Got(2, "GetOnlinePlayers").size(), 2u);
  EXPECT_EQ(r.host.ListedPlayers(), 2u);
  // A changed entry is news to everyone, once.
  const std::string moved = Json{{"id", "1"}, {"username", "ann"}, {"country", "TZ"}, {"isMaster", false}}.dump();
  // Only the country differs from the entry already listed; the first of the five sends a list and
  // the other four add none.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(r.Say(2, Message("ann", "AddPlayer", moved)));
  const std::vector<Json> lists = r.Got(3, "GetOnlinePlayers");
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(Json::parse(lists.back()["data"].get<std::string>())["players"][0]["country"], "TZ");
}

TEST(ChatRoomHost, ABlockerIsNotThereForThePlayerHeBlocks) {
  // bobo (4000) blocks ann.
  Room r({}, [](int64_t blocker) { return blocker == 4000 ? std::set<std::string>{"ann"} : std::set<std::string>{}; });
  r.host.Joined(2, "ann", 3000);
  r.host.Joined(3, "bobo", 4000);
  r.host.Joined(4, "carla", 5000);
  // The claimed sender is empty, and the entries are still accepted under the names given to
  // Joined.
  for (uint16_t at : {2, 3, 4}) ASSERT_TRUE(r.Say(at, Message("", "AddPlayer", Entry(false))));
  // The last list each got: ann's has no bobo, everyone else's has all three.
  const auto names = [&](uint16_t at) {
    std::vector<std::string> out;
    const Json players = Json::parse(r.Got(at, "GetOnlinePlayers").back()["data"].get<std::string>())["players"];
    // Order matters to the expectations below: the players come by connection number, with the
    // host last.
    for (const Json& p : players) out.push_back(p["username"]);
    return out;
  };
  EXPECT_EQ(names(2), (std::vector<std::string>{"ann", "carla", "relay"}));
  EXPECT_EQ(names(3), (std::vector<std::string>{"ann", "bobo", "carla", "relay"}));
  EXPECT_EQ(names(4), names(3));
  EXPECT_FALSE(r.Say(2, Message("ann", "Private", R"({"type":2,"content":"are you there"})", "bobo")));
  EXPECT_TRUE(r.Got(3, "Private").empty());
  ASSERT_EQ(r.Got(2, "PrivateRefused").size(), 1u);
  // The reason is the same as for a player who is not in the room, so ann cannot tell a block from
  // an absence.
  EXPECT_EQ(r.Got(2, "PrivateRefused")[0]["data"], ChatRoomHost::kNotOnline);
  EXPECT_TRUE(r.Got(2, "Private").empty()) << "no copy of what was not delivered";
  // A block works in one direction: it keeps ann from bobo, not bobo from ann.
  EXPECT_TRUE(r.Say(3, Message("bobo", "Private", R"({"type":2,"content":"bye"})", "ann"))) << "the blocker still writes";
  EXPECT_TRUE(r.Say(4, Message("carla", "Private", R"({"type":2,"content":"hi"})", "bobo")));
  EXPECT_EQ(r.Got(3, "Private").size(), 2u) << "bobo's own copy and carla's record";
}

// "Global" is matched whole and with its case, the other two kinds by their prefix; a name such as
// "match-7" is left for a player to host.
TEST(ChatRoomHost, TheRelayHostsTheGlobalLeagueAndTournamentRoomsAlone) {
  for (const char* room : {"Global", "league-42", "tournament-gold"}) EXPECT_TRUE(ChatRoomHost::Resident(room)) << room;
  for (const char* room : {"match-7", "global", "Global2", ""}) EXPECT_FALSE(ChatRoomHost::Resident(room)) << room;
}

}  // namespace
}  // namespace signalsrv
