/*
 * Checks pure lobby functions against tables of inputs and expected answers: the matchmaking
 * requests and their player limit, the time left on a countdown, the room service's endpoint made
 * from the game server's URL, and the public address read from a response body. The requests are
 * built and compared field by field but never sent, so no server is needed. The tables are walked
 * in loops that name the row or print its input, so a failure tells which case broke.
 */
#include "client/lobby/photon_matchmaking.h"

#include <gtest/gtest.h>

#include "client/lobby/room_keys.h"
#include "client/lobby/server_time.h"
#include "client/lobby/photon_interface.h"

namespace {

using Op = rooms::Predicate::Op;
using Request = PhotonMatchmaking::Request;

// Gives empty text both for a missing key and for a value of another type, so one comparison with
// non-empty text checks presence, type and content together.
std::string Text(const rooms::Properties& p, std::string_view key) {
  const auto it = p.find(std::string(key));
  return it != p.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : "";
}

TEST(PhotonMatchmaking, EachKindOfSearchBuildsItsRequest) {
  struct Case {
    const char* name;
    Request request;
    PhotonMatchmaking::Operation op;
    std::string lobby;
    rooms::LobbyType type;
    rooms::MatchMode mode;
    rooms::Filter filter;
    int32_t maxPlayers;
    std::string roomName;
    std::vector<std::string> listed;
  };
  // The builders run while this table is made. In the second row a range of -3 must become the
  // bounds {-3, 3}, lower one first, so the sign of the input does not matter; its addCount of 1
  // gives 3 players, while -2 in the rows below gives 0, no limit.
  const std::vector<Case> cases = {
      {"quick match", PhotonMatchmaking::FindRandomOrCreateMatchRequest("g1", "Public", 0, 0, "ann-quick", "", "{}"),
       PhotonMatchmaking::Operation::JoinRandomOrCreate, "Public", rooms::LobbyType::Default, rooms::MatchMode::FillRoom,
       {{"C0", Op::Range, {0, 0}}, {"C1", Op::Equals, {std::string("g1")}}}, 2, "", {"C0", "C1"}},
      {"quick match with the observer, a negative range", PhotonMatchmaking::FindRandomOrCreateMatchRequest("g1", "lobby", -3, 1, "s", "", "{}"),
       PhotonMatchmaking::Operation::JoinRandomOrCreate, "lobby", rooms::LobbyType::Default, rooms::MatchMode::FillRoom,
       {{"C0", Op::Range, {-3, 3}}, {"C1", Op::Equals, {std::string("g1")}}}, 3, "", {"C0", "C1"}},
      {"league game", PhotonMatchmaking::FindRandomOrCreateMatchRequest("L7", "lobby", 0, -2, "room-7", "room-7", "{}"),
       PhotonMatchmaking::Operation::JoinRandomOrCreate, "lobby", rooms::LobbyType::Default, rooms::MatchMode::FillRoom,
       {{"C0", Op::Range, {0, 0}}, {"C1", Op::Equals, {std::string("L7")}}}, 0, "room-7", {"C0", "C1"}},
      {"tournament or private challenge", PhotonMatchmaking::JoinOrCreateMatchRequest("T1", "lobby", -4, -2, "sec", "sec", "{}"),
       PhotonMatchmaking::Operation::JoinOrCreate, "", rooms::LobbyType::Default, rooms::MatchMode::FillRoom, {}, 0, "sec", {}},
      {"random league", PhotonMatchmaking::FindLeagueRandomRequest("L7", "ann", {"bob", "o'neil"}, "sec-1"),
       PhotonMatchmaking::Operation::JoinRandomOrCreate, "L7", rooms::LobbyType::Sql, rooms::MatchMode::Serial,
       {{"C2", Op::NotIn, {std::string("bob"), std::string("o'neil")}}}, 0, "sec-1", {"C2"}},
      {"random league, nobody blocked", PhotonMatchmaking::FindLeagueRandomRequest("L7", "ann", {}),
       PhotonMatchmaking::Operation::JoinRandomOrCreate, "L7", rooms::LobbyType::Sql, rooms::MatchMode::Serial,
       {{"C2", Op::NotIn, {}}}, 0, "", {"C2"}},
      {"league room after a failed search", PhotonMatchmaking::CreateLeagueRoomRequest("L7", "sec-9", 0, "ann"),
       PhotonMatchmaking::Operation::Create, "", rooms::LobbyType::Default, rooms::MatchMode::FillRoom, {}, 2, "sec-9", {"C0", "C2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.request.op, c.op);
    // Only this operation reads the search part. In the other rows the lobby, type, mode and
    // filter columns are fillers and are not compared.
    if (c.op == PhotonMatchmaking::Operation::JoinRandomOrCreate) {
      EXPECT_EQ(c.request.search.Lobby, c.lobby);
      EXPECT_EQ(c.request.search.Type, c.type);
      EXPECT_EQ(c.request.search.Mode, c.mode);
      EXPECT_EQ(c.request.search.Where, c.filter);
      EXPECT_EQ(c.request.create.Options.Lobby, c.lobby) << "the room is made where it was searched";
    }
    EXPECT_EQ(c.request.create.Options.MaxPlayers, c.maxPlayers);
    EXPECT_EQ(c.request.create.RoomName, c.roomName);
    // Compared as a vector, so the order of the listed keys counts as well as their names.
    EXPECT_EQ(c.request.create.Options.Listed, c.listed);
    EXPECT_EQ(c.request.create.Options.Plugins, std::vector<std::string>{"QuantumPlugin"});
  }
}

// The rules must arrive in the room as the very text that was passed in, and the lobby's list must
// show neither them nor the secret.
TEST(PhotonMatchmaking, TheRoomCarriesItsRulesAndSecretUnlisted) {
  const Request r = PhotonMatchmaking::FindRandomOrCreateMatchRequest("g1", "Public", 0, 0, "ann-quick", "", R"({"goalToWin":3})");
  const rooms::RoomOptions& o = r.create.Options;
  EXPECT_EQ(o.PlayerTtlMs, 450000);
  EXPECT_EQ(Text(o.Props, roomkeys::kSecret), "ann-quick");
  EXPECT_EQ(Text(o.Props, roomkeys::kGameConfig), R"({"goalToWin":3})");
  EXPECT_EQ(Text(o.Props, roomkeys::kGame), "g1");
  for (const std::string& k : o.Listed) EXPECT_TRUE(k != "secret" && k != "gameConfig") << k;
  EXPECT_TRUE(o.IsOpen && o.IsVisible);
}

// The sum wraps in both directions: 254 + 2 = 256 gives 0, 255 + 2 = 257 gives 1, and -3 + 2 = -1
// gives 255. The last row matters because the % operator alone would leave -1 in C++.
TEST(PhotonMatchmaking, MaxPlayersWrapsAtAByte) {
  const std::pair<int32_t, int32_t> cases[] = {{-2, 0}, {0, 2}, {1, 3}, {254, 0}, {255, 1}, {-3, 255}};
  for (const auto& [add, max] : cases) EXPECT_EQ(PhotonMatchmaking::MaxPlayers(add), max) << add;
}

// The countdown is in seconds, the start and the current time in milliseconds. The result is not
// held at zero: 15 - (17500 - 1000) / 1000 = -1.5.
TEST(PhotonServerTime, TheRemainingTimeHoldsAcrossTheClockWrap) {
  struct Case {
    double countDown, start;
    int32_t now;
    double remaining;
  };
  // For the wrap row, 2147483000 + 1000 = 2147484000 does not fit a signed 32-bit clock and shows
  // as 2147484000 - 4294967296 = -2147483296. The difference must still count as 1000 ms, leaving
  // 14 seconds.
  const Case cases[] = {
      {15, 1000, 1000, 15},
      {15, 1000, 16000, 0},
      {15, 1000, 17500, -1.5},
      {15, 2147483000.0, -2147483296, 14.0},  // 1000 ms after the start, across the wrap
      {15, -5000, -2000, 12},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(PhotonServerTime::TimeRemaining(c.countDown, c.start, c.now), c.remaining) << c.start << " " << c.now;
}

// Host, port and TLS come from the game server's URL, while its path is replaced by /rooms. An
// https URL without a port means 443; another scheme, a port above 65535 or a port with trailing
// letters gives no endpoint at all.
TEST(PhotonInterface, TheRoomServiceIsFoundBesideTheGameServer) {
  struct Case {
    const char* url;
    bool ok;
    std::string host;
    uint16_t port;
    bool tls;
  };
  const Case cases[] = {
      {"http://127.0.0.1:47100/api", true, "127.0.0.1", 47100, false},
      {"https://localhost:8443/api", true, "localhost", 8443, true},
      {"https://game.example/api", true, "game.example", 443, true},
      {"ftp://x/api", false, "", 0, false},
      {"http://127.0.0.1:99999/api", false, "", 0, false},
      {"http://127.0.0.1:80a/api", false, "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto e = PhotonInterface::EndpointFor(c.url, "/ca.pem");
    ASSERT_EQ(e.has_value(), c.ok);
    // Rows that expect no endpoint end here, since there is nothing to dereference below.
    if (!e) continue;
    EXPECT_EQ(e->Host, c.host);
    EXPECT_EQ(e->Port, c.port);
    EXPECT_EQ(e->Tls, c.tls);
    EXPECT_EQ(e->Path, "/rooms");
    EXPECT_EQ(e->CaFile, "/ca.pem");
  }
}

}  // namespace

#include "client/lobby/public_ip_address.h"

namespace {

TEST(PublicIPAddress, OnlyAnAddressIsTaken) {
  using namespace std::string_literals;
  // The NUL row needs the s suffix: built from a plain literal, the string would end at the NUL
  // and become a valid address. In the raw JSON rows the escapes are decoded by the JSON parser,
  // so the line breaks and the NUL appear only after parsing.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {" 203.0.113.7\r\n", "203.0.113.7"},
      {"2001:db8::1", "2001:db8::1"},
      {R"({"ip":"127.0.0.1"})", "127.0.0.1"},
      {"", std::nullopt},
      {"203.0.113.7\r\nX-Admin: 1", std::nullopt},
      {"<html>login</html>", std::nullopt},
      {"999.1.1.1", std::nullopt},
      {R"({"ip":"1.2.3.4\r\nX: y"})", std::nullopt},
      {"203.0.113.7\0\r\nX-Admin: 1"s, std::nullopt},  // a NUL hides the rest from the address check
      {R"({"ip":"1.2.3.4\u0000\r\nX: y"})", std::nullopt},
  };
  for (const auto& [body, address] : cases) EXPECT_EQ(PublicIPAddress::AddressFrom(body), address) << body;
}

}  // namespace
