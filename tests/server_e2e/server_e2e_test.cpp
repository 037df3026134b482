// The game's own API client against the real game backend, over real sockets:
// accounts, sessions, ownership, purchases, results and a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/api/auth_manager.h"
#include "client/match/match_answers.h"
#include "platform/http/curl_http_client.h"
#include "servers/game/game_module.h"
#include "tests/api_support/api_client_fixture.h"
#include "tests/api_support/fake_api_environment.h"
#include "tests/server_harness/match_seats.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;

// The real client, except that the answers to the first `lose` requests to a
// path never arrive: the server did the work, the player saw a broken connection.
class AnswerLosingClient final : public http::HttpClient {
 public:
  // Matched as a substring of the whole URL, so an empty path would match every request; what
  // keeps a fresh client from losing anything is `lose` being 0.
  std::string path;
  int lose = 0;

  http::RequestId Send(http::Request request, http::Completion done) override {
    // Decided when the request is sent, not when it is answered, so `lose` counts requests in
    // sending order. The URL has to be read here, before the request is moved into the inner
    // client.
    const bool lost = lose > 0 && request.url.find(path) != std::string::npos;
    if (lost) --lose;
    // A lost request is still sent, so the server does its work and changes its data. Only the
    // completion is swapped, and it still runs once the real answer or failure comes in, so
    // waiting loops end as usual.
    return inner.Send(std::move(request), [lost, done = std::move(done)](const http::Response& answer) {
      if (!lost) return done(answer);
      // Nothing of the real answer is copied over: the caller cannot tell that the server replied.
      http::Response broken;
      broken.state = http::RequestState::Error;
      broken.error = "Connection reset by peer";
      done(broken);
    });
  }
  // Downloads pass straight through; `path` and `lose` do not apply to them.
  http::RequestId Download(http::DownloadRequest request, http::Progress progress, http::Completion done) override {
    return inner.Download(std::move(request), std::move(progress), std::move(done));
  }
  void Cancel(http::RequestId id) override { inner.Cancel(id); }
  void Poll() override { inner.Poll(); }
  std::size_t InFlight() const override { return inner.InFlight(); }

 private:
  http::CurlHttpClient inner;
};

// Runs the client under test against a backend started for each test. The server is a member, so
// it is built before SetUp points the client at it. One client plays all the players in turn:
// whoever's token is in APIManager is the signed-in player, and the helpers below act for that
// player.
class AgainstRealServer : public fakes::ApiClientTest<AnswerLosingClient> {
 protected:
  // The client gets a data folder of its own beside the server's, so the two never share files.
  void SetUp() override { StartClient(server.BaseUrl() + "/api", server.DataDir() + "_client"); }

  // Registers through the client and logs in; the client then holds the token.
  void SignUp(const std::string& name, const std::string& password = "secret1") {
    // An old message left here would end the wait below before the registration is answered.
    env.shown.clear();
    auth->Register(name, password, password, "Kenya", "female", "+254700000");
    LoopUntil([&] { return env.LastShown() != nullptr; });
    // A failed ASSERT leaves only this helper, not the test that called it: the log-in is then
    // skipped and the test goes on with whatever token was there.
    ASSERT_EQ(env.LastShown()->title, "Registration Successfull") << env.LastShown()->text;
    LogIn(name, password);
    ASSERT_NE(APIManager::token, "");
  }
  void LogIn(const std::string& name, const std::string& password) {
    // Clearing both lists lets the wait see only this attempt, and lets tests compare `env.states`
    // with exactly the states of the latest log-in.
    env.states.clear();
    env.shown.clear();
    // Dropped first, so a refused log-in cannot leave the previous player's token in use.
    APIManager::ResetToken();
    auth->LogIn(name, password);
    // Success shows up as a state change and refusal as a message, so either one ends the wait.
    LoopUntil([&] { return !env.states.empty() || env.LastShown() != nullptr; });
  }

  // The signed-in player's account number.
  std::int64_t MyId() {
    // Asked with a plain blocking call beside the game client. The answer belongs to the current
    // token, so a player's id must be read while that player is signed in.
    const st::HttpReply r = st::Call(server.Port(), "GET", "/api/auth/checkAuthentication", "", {{"Authorization", APIManager::token}});
    const auto at = r.body.find("\"_id\":\"");
    // The searched text is 7 characters long, so the number starts at `at + 7`, and stoll stops at
    // the closing quote: `"_id":"12"` gives 12. An answer without an id gives 0.
    return at == std::string::npos ? 0 : std::stoll(r.body.substr(at + 7));
  }

  double Balance() {
    std::optional<double> balance;
    // A failure sets -1, so the wait ends and the caller's comparison fails with a visible number.
    api->GetBalance([&](const Callback::Wallet& w) { balance = w.balance; }, [&](const std::string&) { balance = -1; });
    LoopUntil([&] { return balance.has_value(); });
    return *balance;
  }

  // The signed-in player's coins of a brand (-1 when the balance lists no such coin).
  double Coins(const std::string& brand) {
    std::optional<double> coins;
    api->GetBalance(
        [&](const Callback::Wallet& w) {
          // Set before the search, so an answer without the brand still ends the wait. A failed
          // request gives -2 instead, which tells the two cases apart.
          coins = -1;
          for (const auto& b : w.brandWallet)
            if (b.brandId._id == brand) coins = b.balance;
        },
        [&](const std::string&) { coins = -2; });
    LoopUntil([&] { return coins.has_value(); });
    return *coins;
  }
  // Cash into coins of a brand, then one entry for the table paid as `mode`; whether it was sold.
  bool BuyCoinsAndEntry(double coins, const std::string& card, const std::string& mode) {
    // With 0 coins the conversion is skipped and the entry is paid from what the player already
    // holds.
    if (coins > 0) {
      api->ConvertCashToCoin<JSONNode>("tusker", coins, {}, {});
      // The conversion has to be finished before the purchase is sent, or the coins might not be
      // there yet. Its own outcome is not reported here; callers check it through Coins and
      // Balance.
      LoopUntilIdle();
    }
    std::optional<bool> sold;
    api->PurchaseOneOnOne(card, "3", mode, [&](const Callback::OneOnOnePuchase&) { sold = true; },
                          [&](const std::string&) { sold = false; });
    LoopUntil([&] { return sold.has_value(); });
    return *sold;
  }

  // The server's own replay of room-1's match, ended with those goals.
  static server::SettledMatch Settled(std::int64_t one, std::int64_t two, int goalsOne, int goalsTwo) {
    server::SettledMatch settled;
    settled.room = "room-1";
    settled.players = {one, two};
    settled.goals = {goalsOne, goalsTwo};
    // The slot is an index into `players`: 3-1 gives 0, 0-3 gives 1 and a draw such as 2-2 gives
    // -1.
    settled.winnerSlot = goalsOne > goalsTwo ? 0 : goalsTwo > goalsOne ? 1 : -1;
    settled.reason = "Normal";
    return settled;
  }

  // Returns the new match's id, or an empty string when the server refuses. The room is fixed, so
  // a test has to seat both players in room-1 first.
  std::string CreateMatch(const std::string& one, const std::string& two, const std::string& card) {
    std::optional<std::string> id;
    api->CreateNewMatchRequest(one, two, "secret", "room-1", false, MatchType::oneononeBet, card,
                               [&](const APIResponse::CreateMatchResponse& r) { id = r._id; });
    // Waits for the traffic to end and not for an id, because a refusal never sets one.
    LoopUntilIdle();
    return id.value_or("");
  }

  // The report a client would send after a match. The goals decide the winner's name: 0-3 names
  // `two`, and equal goals give "DRAW". Tests that need a void report change the fields
  // afterwards.
  MatchEndData Result(const std::string& matchId, const std::string& one, const std::string& two, int g1, int g2) {
    MatchEndData d;
    d.roomName = "room-1";
    d.matchId = matchId;
    d.playerOneUserName = one;
    d.playerTwoUserName = two;
    d.playerOneGoal = g1;
    d.playerTwoGoal = g2;
    d.winnerName = g1 > g2 ? one : g2 > g1 ? two : "DRAW";
    d.matchDuration = 95.5f;
    d.isGameValid = true;
    d.oneonone = "oneonone-50";
    return d;
  }

  // The backend's time in seconds, moved by hand. It and `rooms` are declared before `server`
  // because the server's modules use both: members are built in this order and destroyed in
  // reverse, so the server is gone before what it reads.
  std::int64_t clock = 1'900'000'000;
  // Shared with the SeatsModule below, which also fills in `ledger`; a test can therefore seat
  // players and settle matches directly on the running backend.
  std::shared_ptr<server::TestSeats> rooms = std::make_shared<server::TestSeats>();
  server::TestServer server{[this](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    game::GameOptions options;
    options.now = [this] { return clock; };
    // The expiry test steps the clock just past this.
    options.sessionLifetime = std::chrono::seconds(600);
    m.push_back(std::make_unique<game::GameModule>(options));
    // Has to come after the game module: on registering, it puts itself in front of the room
    // service and picks up the ledger already set by then.
    m.push_back(std::make_unique<server::SeatsModule>(rooms));
    return m;
  }};
};

TEST_F(AgainstRealServer, ANewPlayerRegistersLogsInAndAWrongPasswordIsRefused) {
  SignUp("ann");
  // The list was emptied by the log-in, so this also proves that no other state was entered.
  EXPECT_EQ(env.states, (std::vector<int>{api_state::TUTORIAL})) << "the first log-in goes to the tutorial";
  ASSERT_NE(MainUser::GetPlayerData(), nullptr);
  EXPECT_EQ(MainUser::GetPlayerData()->userName, "ann");
  EXPECT_EQ(MainUser::GetPlayerData()->countryOfRecidence, "Kenya");
  EXPECT_EQ(MainUser::GetPlayerData()->password, "") << "the server never sends a password";
  EXPECT_DOUBLE_EQ(Balance(), 1000.0);

  LogIn("ann", "wrong-password");
  ASSERT_NE(env.LastShown(), nullptr);
  EXPECT_EQ(env.LastShown()->title, "Login Failed");
  EXPECT_TRUE(env.states.empty());
  EXPECT_EQ(APIManager::token, "");

  // The same name cannot be taken twice.
  env.shown.clear();
  // Differs from the registered name only in letter case, which must not make it a new name.
  auth->Register("ANN", "secret1", "secret1", "Kenya", "male", "");
  LoopUntil([&] { return env.LastShown() != nullptr; });
  EXPECT_EQ(env.LastShown()->title, "Registration Failed");
}

TEST_F(AgainstRealServer, AnExpiredSessionTakesTheClientBackToItsLogIn) {
  SignUp("ann");
  EXPECT_DOUBLE_EQ(Balance(), 1000.0);
  // One second more than the 600-second lifetime, so the session is over without any real waiting.
  clock += 601;
  std::optional<std::string> failure;
  api->GetBalance({}, [&](const std::string& e) { failure = e; });
  LoopUntilIdle();
  EXPECT_EQ(env.logoutsArmed, 1);
  ASSERT_NE(env.LastShown(), nullptr);
  EXPECT_EQ(env.LastShown()->title, "Duplicate Login");
  // Calling an empty std::function would throw, so the handler is checked before the button is
  // pressed.
  ASSERT_TRUE(env.LastShown()->onButton);
  env.LastShown()->onButton();
  EXPECT_EQ(env.states.back(), api_state::TAVRINLOGIN);
  // Logging in again gives a working session.
  LogIn("ann", "secret1");
  EXPECT_DOUBLE_EQ(Balance(), 1000.0);
}

// The players sign up in the order carl, bob, ann, so that ann is the one signed in when the match
// is made.
TEST_F(AgainstRealServer, OnePlayersTokenCannotReadOrChangeAnotherPlayersMatch) {
  SignUp("carl");
  SignUp("bob");
  const std::int64_t bob = MyId();
  SignUp("ann");
  // Carl has an account but no place in the room; "Bot" was never registered.
  rooms->Seat("room-1", MyId(), bob);
  // A match against someone who is not in the room, or does not exist, is never made.
  EXPECT_EQ(CreateMatch("ann", "carl", "oneonone-free"), "");
  EXPECT_EQ(CreateMatch("ann", "Bot", "oneonone-free"), "");
  const std::string match = CreateMatch("ann", "bob", "oneonone-free");
  ASSERT_NE(match, "");
  // Kept so the test can return to ann's session later without another log-in.
  const std::string annToken = APIManager::token;

  LogIn("carl", "secret1");
  std::optional<std::string> refusedDetails, refusedResult;
  // Both requests are sent before the loop runs; waiting for idle covers the two answers together.
  api->GetLastPlayedMatchDetails(match, "", {}, [&](const std::string& e) { refusedDetails = e; });
  // Carl reports a win for bob in a match between two others. The "pending" status read later with
  // ann's token shows that nothing of it was stored.
  api->UpdateOneOnOneResultRequest<JSONNode>(Result(match, "ann", "bob", 0, 3), {},
                                             [&](const std::string& e) { refusedResult = e; });
  LoopUntilIdle();
  EXPECT_EQ(refusedDetails, "This match is not yours");
  EXPECT_EQ(refusedResult, "This match is not yours");
  // Carl cannot make a match in Ann's name either.
  EXPECT_EQ(CreateMatch("ann", "bob", "oneonone-free"), "");

  APIManager::SetToken(annToken);
  std::optional<APIResponse::RecentMatch> details;
  api->GetLastPlayedMatchDetails(match, "", [&](const APIResponse::RecentMatch& m) { details = m; }, {});
  LoopUntilIdle();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->matchStatus, "pending") << "carl's result did not count";
}

TEST_F(AgainstRealServer, APurchaseIsChargedAtTheTablesPriceAndARepeatedKeyChargesOnce) {
  SignUp("ann");
  std::optional<Callback::OneOnOnePuchase> bought;
  api->PurchaseOneOnOne("oneonone-50", "1", "wallet", [&](const Callback::OneOnOnePuchase& p) { bought = p; }, {});
  LoopUntilIdle();
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->amount, 50) << "the price comes from the table, not the client's 1";
  EXPECT_DOUBLE_EQ(Balance(), 950.0);

  // Written by hand because the test needs to choose the key itself and send the very same request
  // twice.
  const std::string body = "mode=wallet&gameId=oneonone-50&amount=50&idempotentKey=key-1";
  const std::vector<std::pair<std::string, std::string>> headers{
      {"Authorization", APIManager::token}, {"Content-Type", "application/x-www-form-urlencoded"}};
  const st::HttpReply first = st::Call(server.Port(), "POST", "/api/purchaseBet", body, headers);
  const st::HttpReply again = st::Call(server.Port(), "POST", "/api/purchaseBet", body, headers);
  EXPECT_EQ(first.status, 200);
  EXPECT_EQ(again.body, first.body) << "the first answer, again";
  // 1000 less the client's purchase and one charge for key-1; a second charge for the key would
  // leave 850.
  EXPECT_DOUBLE_EQ(Balance(), 900.0);

  std::optional<int> remaining;
  api->GetOneOnOneAvailabilityRequest<JSONNode>("oneonone-50", [&](const JSONNode& m) { remaining = m["remaining"].AsInt(); }, {});
  LoopUntilIdle();
  // One ticket from the client's purchase and one from key-1. A third would mean the repeat was
  // sold without being charged.
  EXPECT_EQ(remaining, 2);
}

TEST_F(AgainstRealServer, APurchaseAskedAgainAfterItsAnswerWasLostIsChargedOnce) {
  SignUp("ann");
  // Only purchases are hit, so the balance requests in between still get their answers.
  client.path = "/purchaseBet";
  client.lose = 1;
  int failures = 0;
  api->aPIHandler.OnFailedConnectToBackend.AddListener([&] { ++failures; });
  std::optional<Callback::OneOnOnePuchase> bought;
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", [&](const Callback::OneOnOnePuchase& p) { bought = p; }, {});
  LoopUntilIdle();
  EXPECT_EQ(failures, 1) << "the player saw the purchase fail";
  EXPECT_FALSE(bought);
  EXPECT_DOUBLE_EQ(Balance(), 950.0) << "yet the server charged it";

  // Same table, amount and wallet as before. The one loss is used up, so this answer arrives.
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", [&](const Callback::OneOnOnePuchase& p) { bought = p; }, {});
  LoopUntilIdle();
  ASSERT_TRUE(bought) << "the retry gets the first purchase's answer";
  EXPECT_EQ(bought->amount, 50);
  EXPECT_DOUBLE_EQ(Balance(), 950.0) << "and is not charged again";

  // Answered, the purchase is done: buying again is a new purchase.
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", {}, {});
  LoopUntilIdle();
  // The third call has the same arguments as the retry, yet is charged: 950 less 50. Only an
  // unanswered purchase is taken up again.
  EXPECT_DOUBLE_EQ(Balance(), 900.0);
  std::optional<int> remaining;
  api->GetOneOnOneAvailabilityRequest<JSONNode>("oneonone-50", [&](const JSONNode& m) { remaining = m["remaining"].AsInt(); }, {});
  LoopUntilIdle();
  EXPECT_EQ(remaining, 2) << "two tickets for two charges";
}

TEST_F(AgainstRealServer, AOneSidedPaidMatchIsRefusedAndMovesNoMoney) {
  SignUp("bob");
  const std::int64_t bob = MyId();
  SignUp("ann");
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", {}, {});
  LoopUntilIdle();
  EXPECT_DOUBLE_EQ(Balance(), 950.0);
  // Bob never bought an entry: no match, so no win to claim against him.
  rooms->Seat("room-1", MyId(), bob);
  // Ann holds an entry and both are seated, so bob's missing entry is what stops the match.
  EXPECT_EQ(CreateMatch("ann", "bob", "oneonone-50"), "");
  // Nor against a player who is not in the room.
  rooms->Seat("room-1", MyId(), 0);
  EXPECT_EQ(CreateMatch("ann", "bob", "oneonone-50"), "");
  EXPECT_DOUBLE_EQ(Balance(), 950.0);
  // Her entry was not spent: once bob has one too, their match takes both.
  const std::string annToken = APIManager::token;
  LogIn("bob", "secret1");
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", {}, {});
  LoopUntilIdle();
  // Has to come before the seating, since MyId answers for whichever token is set.
  APIManager::SetToken(annToken);
  rooms->Seat("room-1", MyId(), bob);
  EXPECT_NE(CreateMatch("ann", "bob", "oneonone-50"), "");
  // 1000 less the single entry bought at the start: neither the two refusals nor the match itself
  // took more.
  EXPECT_DOUBLE_EQ(Balance(), 950.0) << "no second entry taken";
}

TEST_F(AgainstRealServer, TheSettledResultIsPaidOnceReportsAreMatchedToItAndARestartKeepsEverything) {
  SignUp("bob");
  const std::int64_t bob = MyId();
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", {}, {});
  LoopUntilIdle();
  SignUp("ann");
  const std::int64_t ann = MyId();
  api->PurchaseOneOnOne("oneonone-50", "50", "wallet", {}, {});
  LoopUntilIdle();
  // Ann takes slot 0 and bob slot 1, the same order as in the match and in the settled result.
  rooms->Seat("room-1", ann, bob);
  const std::string match = CreateMatch("ann", "bob", "oneonone-50");
  ASSERT_NE(match, "");
  // The server's own replay ended it 3-0 for ann; it is handed in twice.
  const server::SettledMatch settled = Settled(ann, bob, 3, 0);
  ASSERT_TRUE(rooms->ledger);
  // Goes straight to the backend's ledger, the way a finished replay would. The second call must
  // add nothing.
  rooms->ledger->Settle(settled);
  rooms->ledger->Settle(settled);
  int stored = 0;
  std::optional<std::string> refused;
  for (int i = 0; i < 2; ++i) {
    api->UpdateOneOnOneResultRequest<JSONNode>(Result(match, "ann", "bob", 3, 0), [&](const JSONNode&) { ++stored; });
    LoopUntilIdle();
  }
  // The goals are swapped, so this report names bob the winner of a match settled 3-0 for ann.
  api->UpdateOneOnOneResultRequest<JSONNode>(Result(match, "ann", "bob", 0, 3), {}, [&](const std::string& e) { refused = e; });
  LoopUntilIdle();
  EXPECT_EQ(stored, 2) << "both true reports are answered";
  EXPECT_EQ(refused, "The result differs from the settled match");
  // 1000 - 50 + 90 = 1040. Paying the prize for the second settlement as well would give 1130.
  EXPECT_DOUBLE_EQ(Balance(), 1040.0) << "one prize of 90 from the two entries of 50";
  // A report of the match as void (the loser's copy claiming it never counted) is answered with the
  // settled result and changes nothing: no stake back, the same winner.
  MatchEndData voided = Result(match, "ann", "bob", 0, 0);
  voided.winnerName.clear();
  voided.isGameValid = false;
  voided.reason = "Player Connection";
  std::optional<std::string> winner;
  api->UpdateOneOnOneResultRequest<JSONNode>(voided, [&](const JSONNode& a) { winner = a["winnerName"].Value(); });
  LoopUntilIdle();
  EXPECT_EQ(winner, "ann") << "a void report is answered with what the server settled";
  EXPECT_DOUBLE_EQ(Balance(), 1040.0) << "a void report gives no stake back";

  // From here on, what is read has to come from what the server stored before it stopped.
  server.Restart();
  LogIn("ann", "secret1");
  // LOGINCOMPLETE instead of TUTORIAL: the restarted server still knows that this is not her first
  // log-in.
  EXPECT_EQ(env.states, (std::vector<int>{api_state::LOGINCOMPLETE}));
  EXPECT_DOUBLE_EQ(Balance(), 1040.0);
  std::optional<GameHistory> history;
  api->GetGameHistory<GameHistory>("", 0, 10, "ann", [&](const GameHistory& page) { history = page; }, {});
  std::optional<std::vector<LeaderboardData>> board;
  api->GetLeaderboardData(MatchType::oneononeBet, "", "points", "", "", [&](const auto& rows) { board = rows; }, {});
  LoopUntilIdle();
  ASSERT_TRUE(history);
  // Two settlements and four reports made a single row.
  ASSERT_EQ(history->data.size(), 1u);
  EXPECT_EQ(history->count, 1);
  EXPECT_EQ(history->data.front().playerOneGoal, "3");
  EXPECT_EQ(history->data.front().playerTwoGoal, "0") << "the settled result stands";
  EXPECT_TRUE(history->data.front().isLeaderboardCalculated);
  ASSERT_TRUE(board);
  ASSERT_EQ(board->size(), 2u);
  EXPECT_EQ(board->front().playerName, "ann");
  // The points of one win, and one loss for bob below: the repeated settlement is not counted in
  // the table either.
  EXPECT_EQ(board->front().points, 3);
  EXPECT_EQ(board->back().loss, 1);
}

// The Tusker table is paid in Tusker coins: its entries, the winner's prize and a drawn
// match's returned entries all stay in those coins, and no cash moves; an entry asked
// from the cash wallet is refused.
TEST_F(AgainstRealServer, ACoinTablesEntriesPrizeAndReturnedEntriesStayInItsCoins) {
  SignUp("bob");
  const std::int64_t bob = MyId();
  // With 0 coins nothing is converted, so the unchanged 1000 below shows that the refused purchase
  // itself took no cash.
  EXPECT_FALSE(BuyCoinsAndEntry(0, "pwf-tusker", "wallet")) << "a coin table is not sold for cash";
  EXPECT_DOUBLE_EQ(Balance(), 1000.0);
  ASSERT_TRUE(BuyCoinsAndEntry(10, "pwf-tusker", "coinWallet"));  // 10 coins at 10 KES each
  // 10 coins bought for 100 in cash, less an entry of 3.
  EXPECT_DOUBLE_EQ(Coins("tusker"), 7.0);
  EXPECT_DOUBLE_EQ(Balance(), 900.0);
  const std::string bobToken = APIManager::token;
  SignUp("ann");
  const std::int64_t ann = MyId();
  const std::string annToken = APIManager::token;
  ASSERT_TRUE(BuyCoinsAndEntry(10, "pwf-tusker", "coinWallet"));
  rooms->Seat("room-1", ann, bob);
  ASSERT_NE(CreateMatch("ann", "bob", "pwf-tusker"), "");
  ASSERT_TRUE(rooms->ledger);
  rooms->ledger->Settle(Settled(ann, bob, 3, 1));
  // 7 left after her entry, plus the pool of 2 x 3 coins.
  EXPECT_DOUBLE_EQ(Coins("tusker"), 13.0) << "the pool of two entries of 3 coins, in coins (the table names 10)";
  EXPECT_DOUBLE_EQ(Balance(), 900.0) << "the prize is not paid in cash";

  // A draw gives each entry back in coins.
  ASSERT_TRUE(BuyCoinsAndEntry(0, "pwf-tusker", "coinWallet"));
  APIManager::SetToken(bobToken);
  ASSERT_TRUE(BuyCoinsAndEntry(0, "pwf-tusker", "coinWallet"));
  // This is bob's count, as his token is set: 7 - 3 = 4. Ann is at 13 - 3 = 10.
  EXPECT_DOUBLE_EQ(Coins("tusker"), 4.0);
  APIManager::SetToken(annToken);
  // The seating from the first match still holds, so room-1 can take a second one.
  ASSERT_NE(CreateMatch("ann", "bob", "pwf-tusker"), "");
  rooms->ledger->Settle(Settled(ann, bob, 2, 2));
  // Her 10 and the returned 3; bob goes from 4 back to 7 below.
  EXPECT_DOUBLE_EQ(Coins("tusker"), 13.0);
  EXPECT_DOUBLE_EQ(Balance(), 900.0);
  APIManager::SetToken(bobToken);
  EXPECT_DOUBLE_EQ(Coins("tusker"), 7.0);
  EXPECT_DOUBLE_EQ(Balance(), 900.0);
}

}  // namespace
