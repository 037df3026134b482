// A game's replay as the HTTP client brings it onto the phone: asked for by the
// tournament, match and game it is, with the player's token; kept only when it came
// whole, the latest few at most; a failed download leaves the game not loaded.
#include <gtest/gtest.h>

#include <memory>

#include "platform/tournaments/http_tournament_client.h"
#include "tests/fake_http/fake_http_client.h"

namespace tournaments {
namespace {

// Each test starts with a client already initialised and logged in as ann, answered by the fake
// instead of a network.
class HttpReplays : public ::testing::Test {
 protected:
  HttpReplays() : http(std::make_shared<http::FakeHttpClient>()), client(http) {
    // The script reads `match` and `reply` through `this` at each request, so a test sets the next
    // answer by assigning `reply`. A replay's address has "/tournaments/3/matches/", which does
    // not contain "/tournaments/match/", and so falls through to `reply`.
    http->SetScript([this](const http::Request& r) {
      if (r.url.ends_with("/tournaments/time")) return http::FakeReply::Ok(R"({"status":true,"now":1900000000})");
      if (r.url.ends_with("/tournaments/me")) return http::FakeReply::Ok(R"({"status":true,"data":{"id":9,"nick":"ann"}})");
      if (r.url.find("/tournaments/match/") != std::string::npos) return http::FakeReply::Ok(match);
      return reply;
    });
    // The drain between the two calls matters: LoginCustom refuses at once until the time answer
    // has marked the client initialised.
    client.Initialize({"game", "http://127.0.0.1:1"}, [](bool) {});
    http->Drain();
    client.LoginCustom(false, "ann", {{"token", "t0k"}}, [](std::optional<LoginResult>) {});
    http->Drain();
  }
  // Gives nullopt when the callback never ran, which equals neither true nor false in the checks.
  // The drain must come before the return, since the callback writes to the local `result`.
  std::optional<bool> Download(std::int64_t id, int game = 1) {
    GameSession s;
    s.id = id;
    s.matchId = 8;
    s.game = game;
    std::optional<bool> result;
    client.DownloadReplay(3, s, [&](bool ok) { result = ok; });
    http->Drain();
    return result;
  }

  std::shared_ptr<http::FakeHttpClient> http;
  HttpTournamentClient client;
  // The length is passed because the literal holds a zero byte, at which a plain C string would
  // end after five bytes.
  http::FakeReply reply = http::FakeReply::Ok(std::string("DFIL\x01\x00", 6));
  std::string match = R"({"status":true,"data":{"id":8,"games":[{"id":801,"game":0,"replayStatus":2},{"id":802,"game":1,"replayStatus":2}]}})";
};

TEST_F(HttpReplays, AReplayIsKeptOnlyWhenItCameWhole) {
  struct Case {
    const char* what;
    http::FakeReply reply;
    bool ok;
  };
  const std::vector<Case> cases{
      {"refused", http::FakeReply::Status(403, R"({"status":false,"code":"notSignedUp"})"), false},
      {"not over", http::FakeReply::Status(409, R"({"status":false})"), false},
      {"empty", http::FakeReply::Ok(""), false},
      {"no answer", http::FakeReply::Failure(http::RequestState::Error, "refused"), false},
      {"whole", http::FakeReply::Ok(std::string("DFIL\x01\x00", 6)), true},
  };
  // Each case takes a new id, 101 to 105, so a replay kept by one cannot answer for another. The
  // address does not carry this id; it names the game by its number in the match.
  std::int64_t id = 100;
  for (const Case& c : cases) {
    reply = c.reply;
    EXPECT_EQ(Download(++id), c.ok) << c.what;
    EXPECT_EQ(client.Replay(id) != nullptr, c.ok) << c.what;
    EXPECT_EQ(http->Last().url, "http://127.0.0.1:1/tournaments/3/matches/8/games/1/replay") << c.what;
    EXPECT_EQ(http->Last().HeaderValue("Authorization"), "b t0k") << c.what;
  }
  EXPECT_EQ(*client.Replay(id), (std::vector<std::uint8_t>{'D', 'F', 'I', 'L', 1, 0}));
}

TEST_F(HttpReplays, TheGamesListSaysWhichReplaysAreOnThePhoneAndOnlyTheLatestFewStay) {
  ASSERT_EQ(Download(802), true);
  std::optional<std::vector<GameSession>> games;
  client.LoadGameSessions(8, [&](std::optional<std::vector<GameSession>> g) { games = std::move(g); });
  http->Drain();
  ASSERT_TRUE(games && games->size() == 2u);
  EXPECT_FALSE((*games)[0].replayLoaded);
  EXPECT_TRUE((*games)[1].replayLoaded);
  // Downloaded again, it is kept once; the oldest gives way once more are kept than the phone holds.
  ASSERT_EQ(Download(802), true);
  // 802 and the ids 1 to 7 make eight, the most that are kept. Id 8 is the ninth and pushes out
  // 802, the oldest, while 1 stays.
  for (std::int64_t id = 1; id < 8; ++id) ASSERT_EQ(Download(id), true);
  EXPECT_NE(client.Replay(802), nullptr);
  ASSERT_EQ(Download(8), true);
  EXPECT_EQ(client.Replay(802), nullptr);
  EXPECT_NE(client.Replay(1), nullptr);
}

TEST_F(HttpReplays, ALogOutLeavesNoReplayForTheNextPlayer) {
  ASSERT_EQ(Download(802), true);
  ASSERT_EQ(Download(801, 0), true);
  // No drain is needed before the checks: Logout empties the replays before it returns.
  client.Logout([] {});
  EXPECT_EQ(client.Replay(802), nullptr);
  EXPECT_EQ(client.Replay(801), nullptr);
  client.LoginCustom(false, "bob", {{"token", "b0b"}}, [](std::optional<LoginResult>) {});
  http->Drain();
  std::optional<std::vector<GameSession>> games;
  client.LoadGameSessions(8, [&](std::optional<std::vector<GameSession>> g) { games = std::move(g); });
  http->Drain();
  // The size check keeps the loop below from passing on an empty list.
  ASSERT_TRUE(games && games->size() == 2u);
  for (const GameSession& g : *games) EXPECT_FALSE(g.replayLoaded) << g.id;
}

}  // namespace
}  // namespace tournaments
