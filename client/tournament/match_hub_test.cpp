// The match hub and its handler over the scriptable backend: who is connected and
// ready is the backend's word (never a timer), a session is asked for only once every
// side is there, one request at a time and never by a player outside the match, a
// refusal starts nothing, and leaving drops every late answer.
#include <gtest/gtest.h>

#include <set>

#include "client/tournament/match_callback_handler.h"
#include "client/tournament/match_hub.h"
#include "tests/fake_tournaments/fake_tournament_client.h"

namespace {

using tournaments::FakeTournamentClient;

class MatchHubTest : public ::testing::Test {
 protected:
  MatchHubTest() {
    cup.id = 5;
    cup.name = "Cup";
    final.id = 77;
    final.tournamentId = 5;
    final.sharedKey = "key";
    final.curGame = 1;
    final.status = tournaments::MatchStatus::WaitingForOpponent;
    final.users = {{1, "ann", 0, 1}, {2, "bob", 1, 2}};
    backend.matches[final.id] = final;
    backend.user = tournaments::User{me, "ann"};
    handler.ownId = [this] { return me; };
    handler.onPlay = [this](const tournaments::Tournament& t, const tournaments::Match& m, const tournaments::GameSession& s) {
      played.push_back(std::to_string(t.id) + "/" + std::to_string(m.id) + "/" + s.room);
    };
    handler.onStartAsked = [this](std::int64_t id) { keptHub = id; };
  }
  // The main loop: `seconds` of ticks of a tenth, answers delivered each tick.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      backend.Poll();
      handler.Tick(0.1);
      hub.Tick(0.1);
    }
    backend.Poll();
  }
  void Arrives(std::int64_t id) {
    for (auto& u : backend.matches[final.id].users)
      if (u.id == id) u.connected = true;
  }

  std::int64_t me = 1;
  tournaments::Tournament cup;
  tournaments::Match final;
  FakeTournamentClient backend;
  TournamentMatchHub hub{backend};
  MatchCallbackHandler handler{backend};
  std::vector<std::string> played;
  std::int64_t keptHub = 0;
};

TEST_F(MatchHubTest, TheMatchStartsOnceBothPlayersAreThereByTheBackendsWordNotByTime) {
  hub.JoinMatch(cup, final, &handler);
  EXPECT_EQ(backend.Count("ReportAtMatch"), 1) << "the join is reported at once";
  EXPECT_FALSE(handler.isSpectator);
  EXPECT_FALSE(handler.IsNetworkConnected()) << "before the backend answered";
  // However long bob stays away, nobody is ready but ann and no session is asked for.
  Run(60);
  EXPECT_TRUE(handler.IsNetworkConnected());
  EXPECT_TRUE(handler.IsUserConnected(1));
  EXPECT_FALSE(handler.IsUserConnected(2));
  EXPECT_FALSE(handler.IsUserReady(2));
  EXPECT_EQ(backend.Count("CreateGameSession"), 0);
  EXPECT_TRUE(played.empty());
  // Status changes keep ann at the hub: after 1 s, then every 10 s.
  EXPECT_EQ(backend.Count("ReportAtMatch"), 1 + 1 + 5);
  Arrives(2);
  Run(TournamentMatchHub::kReloadSeconds + 0.5);
  EXPECT_TRUE(handler.IsUserReady(2));
  EXPECT_EQ(backend.Count("CreateGameSession"), 1);
  ASSERT_EQ(played, std::vector<std::string>{"5/77/key_1"});
  EXPECT_EQ(keptHub, 5) << "the hub to come back to";
  EXPECT_TRUE(handler.IsSessionInProgress());
  Run(30);
  EXPECT_EQ(backend.Count("CreateGameSession"), 1) << "one session for the match's game";
  hub.LeaveMatch();
  EXPECT_FALSE(handler.IsSessionInProgress());
  EXPECT_FALSE(handler.match.has_value());
  EXPECT_EQ(handler.controller, nullptr);
  // The leave is told at once (bob sees ann away now), once, and only for a match joined.
  backend.Poll();
  EXPECT_EQ(backend.Count("LeaveMatch"), 1);
  EXPECT_FALSE(backend.matches[final.id].users[0].connected);
  EXPECT_TRUE(backend.matches[final.id].users[1].connected);
  hub.LeaveMatch();
  backend.Poll();
  EXPECT_EQ(backend.Count("LeaveMatch"), 1);
}

// The backend may take requests under way in any order (several connections): it still
// hears the player's comings and goings in the order he made them, so one who pressed Play
// last is at the match and one who went back last is away.
TEST_F(MatchHubTest, TheBackendHearsThePlayersComingsAndGoingsInTheOrderHeMadeThem) {
  enum Step { Play, Back, StatusDue, Answers };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool there;  // at the match, as the backend sees him at the end
  };
  const std::vector<Case> cases{
      {"Play, then Back at once", {Play, Back}, false},
      {"Play, its status report under way, then Back", {Play, Answers, StatusDue, Back}, false},
      {"Back, then Play at once", {Play, Answers, Back, Play}, true},
      {"Play, Back and Play again at once", {Play, Back, Play}, true},
  };
  for (const Case& c : cases) {
    FakeTournamentClient b;
    b.matches[final.id] = final;
    b.user = tournaments::User{me, "ann"};
    b.lastFirst = true;
    TournamentMatchHub h(b);
    MatchCallbackHandler player(b);
    player.ownId = [this] { return me; };
    for (const Step step : c.steps) {
      if (step == Play) h.JoinMatch(cup, final, &player);
      if (step == Back) h.LeaveMatch();
      if (step == StatusDue) player.Tick(MatchCallbackHandler::kFirstStatusSeconds);
      if (step == Answers) b.Poll();
    }
    for (int i = 0; i < 10; ++i) b.Poll();
    EXPECT_EQ(b.matches[final.id].users[0].connected, c.there) << c.what;
    EXPECT_EQ(h.Joined(), c.there) << c.what;
  }
}

TEST_F(MatchHubTest, StartRequestsAreOneAtATimeAndNeverFromAPlayerOutsideTheMatch) {
  struct Case {
    const char* what;
    std::int64_t own;
    std::set<std::string> silent, failing;
    int requests;        // CreateGameSession calls after three start requests
    bool sessionAfter;   // after the answers came
  };
  const std::vector<Case> cases{
      {"a player of the match", 1, {}, {}, 1, true},
      {"a spectator", 9, {}, {}, 0, false},
      {"an answer that never comes", 1, {"CreateGameSession"}, {}, 1, false},
      {"a failed request", 1, {}, {"CreateGameSession"}, 1, false},
  };
  for (const Case& c : cases) {
    FakeTournamentClient b;
    b.matches[final.id] = final;
    for (auto& u : b.matches[final.id].users) u.connected = true;
    b.silent = c.silent;
    b.failing = c.failing;
    MatchCallbackHandler h(b);
    h.ownId = [&c] { return c.own; };
    int plays = 0;
    h.onPlay = [&plays](const auto&, const auto&, const auto&) { ++plays; };
    h.OnJoin(cup, final, nullptr);
    EXPECT_EQ(h.isSpectator, c.own == 9) << c.what;
    for (int i = 0; i < 3; ++i) h.StartGameSession(final.users);
    EXPECT_EQ(b.Count("CreateGameSession"), c.requests) << c.what;
    b.Poll();
    EXPECT_EQ(h.IsSessionInProgress(), c.sessionAfter) << c.what;
    EXPECT_EQ(plays, c.sessionAfter ? 1 : 0) << c.what;
    EXPECT_EQ(h.isLoadingGameSession, !c.silent.empty()) << c.what;
    EXPECT_EQ(h.lastRefusal, c.failing.empty() ? "" : "network") << c.what;
  }
}

TEST_F(MatchHubTest, ARefusedSessionStartsNothingAndIsAskedAgainOnlyOnTheBackendsNextWord) {
  Arrives(2);
  backend.failing = {"CreateGameSession"};
  hub.JoinMatch(cup, final, &handler);
  // 100 frames in 10 s, but the backend spoke 5 times (the join, the status change at 1 s,
  // the reloads at 3, 6 and 9 s): at most one request each, and nothing started.
  Run(10);
  const int asked = backend.Count("CreateGameSession");
  EXPECT_GE(asked, 1);
  EXPECT_LE(asked, 5);
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(handler.IsSessionInProgress());
  EXPECT_EQ(handler.lastRefusal, "network");
  // The backend opens it on a later word.
  backend.failing.clear();
  Run(TournamentMatchHub::kReloadSeconds + 0.5);
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(MatchHubTest, AnswersForAMatchLeftOrRejoinedAreDropped) {
  hub.JoinMatch(cup, final, &handler);
  Arrives(2);
  handler.StartGameSession(final.users);  // a request under way...
  hub.LeaveMatch();                       // ...and the player leaves before it comes back
  backend.Poll();
  EXPECT_FALSE(handler.IsSessionInProgress());
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(hub.Match().has_value());
  // A finished match: nobody is ready, whatever the backend said of them before.
  backend.matches[final.id].status = tournaments::MatchStatus::MatchFinished;
  tournaments::Match over = final;
  over.status = tournaments::MatchStatus::MatchFinished;
  for (auto& u : over.users) u.connected = true;
  const int before = backend.Count("CreateGameSession");
  hub.JoinMatch(cup, over, &handler);
  EXPECT_FALSE(handler.IsUserReady(1));
  Run(10);
  EXPECT_EQ(backend.Count("CreateGameSession"), before);
}

}  // namespace
