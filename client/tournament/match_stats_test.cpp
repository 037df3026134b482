// The statistics cache: per tournament, one request shared by whoever asks while it is
// out, a failure heard by every one of them, and a match's figures found by its id.
#include "client/tournament/match_stats.h"

#include <gtest/gtest.h>

#include "tests/api_support/api_test_fixture.h"

namespace {

class MatchStatsCache : public ApiFixture {};

const char* kTwoMatches = R"({"status":true,"message":"success","data":[
  {"matchStatus":"finished","tournamentId":"7","tournMatchId":"11","leaderboard":[{"playerName":"ann","goalFor":3,"goalAgainst":1,"pointsPerMinute":1.5}]},
  {"matchStatus":"inProgress","tournamentId":"7","tournMatchId":"12","leaderboard":[{"playerName":"bob","goalFor":0,"goalAgainst":2,"pointsPerMinute":0}]}]})";

TEST_F(MatchStatsCache, AskersShareOneRequestPerTournamentAndAllHearAFailure) {
  double now = 100;
  TournamentMatchStats cache(api.get(), [&now] { return now; });
  std::vector<std::string> heard;
  const auto hear = [&heard](const std::string& who) {
    return [&heard, who](const std::optional<TournamentMatchStats::Records>& r) {
      heard.push_back(who + (r ? ":" + std::to_string(r->size()) : ":failed"));
    };
  };
  http.SetScript([](const http::Request& r) {
    if (r.body == "tournamentId=7") return http::FakeReply::Ok(kTwoMatches);
    return http::FakeReply::Status(500, R"({"status":false,"message":"down"})");
  });
  cache.Load(7, hear("a"));
  cache.Load(7, hear("b"));
  cache.Load(8, hear("c"));
  cache.Load(8, hear("d"));
  EXPECT_EQ(http.Sent().size(), 2u) << "one request per tournament while it is out";
  http.Drain();
  std::sort(heard.begin(), heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "b:2", "c:failed", "d:failed"}));
  ASSERT_TRUE(cache.Last(7));
  EXPECT_FALSE(cache.Last(8)) << "a failure keeps nothing";
  EXPECT_FALSE(cache.Last(9));
  // Asked again within 10 s of the answer: the answer kept, no request; a failed one is
  // asked again at once.
  now += TournamentMatchStats::kFreshSeconds - 1;
  cache.Load(7, hear("e"));
  EXPECT_EQ(heard.back(), "e:2");
  cache.Load(8, hear("f"));
  EXPECT_EQ(http.Sent().size(), 3u);
  http.Drain();
  EXPECT_EQ(heard.back(), "f:failed");
  // Later: a new request, the newer figures kept.
  now += 1;
  cache.Load(7, hear("g"));
  EXPECT_EQ(http.Sent().size(), 4u);
  http.Drain();
  EXPECT_EQ(heard.back(), "g:2");
}

TEST_F(MatchStatsCache, AMatchsFiguresAreFoundByItsId) {
  TournamentMatchStats::Records r(2);
  r[0].tournMatchId = "11";
  r[0].leaderboard = {{"ann", 3, 1, 1.5}};
  r[1].tournMatchId = "112";
  r[1].leaderboard = {{"bob", 0, 2, 0}};
  struct Case {
    std::int64_t match;
    std::size_t count;
  };
  for (const Case c : {Case{11, 1}, Case{112, 1}, Case{1, 0}, Case{12, 0}}) EXPECT_EQ(TournamentMatchStats::OfMatch(r, c.match).size(), c.count) << c.match;
  EXPECT_EQ(TournamentMatchStats::OfMatch(r, 112)[0].playerName, "bob");
}

}  // namespace
