// The API client end to end: the real curl client against the loopback game
// server, over real sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "client/api/auth_manager.h"
#include "client/api/data_saver.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "tests/api_support/api_client_fixture.h"
#include "tests/api_support/fake_api_environment.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/fakes/poll_until.h"
#include "client/services/localized_text.h"

namespace {

using fakes::RecordedRequest;
using fakes::ScriptedReply;

// Gives each test its own loopback server and a client pointed at it. A test scripts routes,
// starts calls, and then drives the client with LoopUntil or LoopUntilIdle; callbacks and recorded
// requests are checked after that.
class AgainstFakeServer : public fakes::ApiClientTest<> {
 protected:
  void SetUp() override {
    // The data directory carries the server's port in its name, so test processes running side by
    // side, which can't hold the same port at once, don't share stored files.
    StartClient(server.BaseUrl() + "/api",
                std::filesystem::temp_directory_path() / ("df_api_e2e_" + std::to_string(server.Port())));
  }

  // Checks that the path was asked for exactly once. With two requests it records a failure and
  // returns the later one; with none it returns an empty request, so the caller's checks fail in
  // place instead of reading past an empty list.
  RecordedRequest Only(std::string_view path) {
    auto seen = server.RequestsTo(path);
    EXPECT_EQ(seen.size(), 1u) << path;
    return seen.empty() ? RecordedRequest{} : seen.back();
  }

  // As a member it is already running when SetUp asks for its address and port.
  fakes::FakeGameServer server;
};

constexpr const char* kLoginAnswer =
    R"({"status":true,"message":"Login successful","data":{"userName":"ann","token":"T1","webToken":"web-token-W1","countryOfRecidence":"Kenya","userCurrency":"KES","verificationId":{"status":"verified"}}})";

TEST_F(AgainstFakeServer, ATypedLogInEndsWithTheTokenTheStoredKeysAndTheNextState) {
  server.Route("POST", "/api/auth/loginwithTavrin", ScriptedReply::Json(kLoginAnswer));
  auth->LogIn("ann", "pw");
  // The reported state is the signal that the log-in has run its course, so the token and the
  // stored keys are read after it and not right after LogIn returns, when the answer is still on
  // its way.
  LoopUntil([&] { return !env.states.empty(); });

  const RecordedRequest login = Only("/api/auth/loginwithTavrin");
  EXPECT_EQ(login.Header("Content-Type"), "application/json");
  EXPECT_EQ(login.Header("Authorization"), "") << "no token before the first log-in";
  const JSONNode body = JSONNode::Parse(login.body).value();
  // Comparing vectors fixes the order of the keys as well as their names, so a field added,
  // dropped or moved in the log-in body fails here.
  EXPECT_EQ(body.Keys(), (std::vector<std::string>{"userName", "password", "fcmToken", "uid", "loginType", "idempotentKey"}));
  EXPECT_EQ(body["uid"].Value(), "device-1.7");

  // The server sent T1; the client keeps it as "b T1" and sends that stored text unchanged as the
  // Authorization header, as the balance call below shows.
  EXPECT_EQ(APIManager::token, "b T1");
  EXPECT_EQ(env.userName, "ann");
  EXPECT_EQ(env.loginCount, 1);
  EXPECT_EQ(env.country, "Kenya");
  // The whole list is compared, so a second state reported after the first would fail too. Here
  // the log-in count ends at 1 with TUTORIAL; the stored account in the next test goes from 1 to 2
  // and ends in LOGINCOMPLETE.
  EXPECT_EQ(env.states, (std::vector<int>{api_state::TUTORIAL}));
  ASSERT_NE(MainUser::GetPlayerData(), nullptr);
  EXPECT_TRUE(MainUser::GetPlayerData()->verificationId.IsVeriffied());

  // The next call carries the new token.
  server.Route("GET", "/api/wallet/walletBalance",
               ScriptedReply::Json(R"({"status":true,"data":{"balance":12.5,"currency":"KES","brandWallet":[]}})"));
  std::optional<Callback::Wallet> wallet;
  api->GetBalance([&](const Callback::Wallet& w) { wallet = w; }, {});
  LoopUntil([&] { return wallet.has_value(); });
  EXPECT_EQ(Only("/api/wallet/walletBalance").Header("Authorization"), "b T1");
  EXPECT_FLOAT_EQ(wallet->balance, 12.5f);
}

TEST_F(AgainstFakeServer, AStoredAccountLogsInAgainAndCountsTheLogIn) {
  env.userName = "ann";
  env.password = "stored";
  env.loginCount = 1;
  // The route accepts just the stored password, so reaching a state with a raised count proves
  // that AutoLogin sent what the environment held. A body that doesn't parse becomes an empty node
  // and is refused like a wrong password.
  server.Route("POST", "/api/auth/loginwithTavrin", [](const RecordedRequest& r) {
    const JSONNode body = JSONNode::Parse(r.body).value_or(JSONNode());
    return body["password"].Value() == "stored" ? ScriptedReply::Json(kLoginAnswer)
                                                : ScriptedReply::Json(R"({"status":false,"message":"Wrong password"})");
  });
  auth->AutoLogin();
  LoopUntil([&] { return !env.states.empty(); });
  EXPECT_EQ(env.states, (std::vector<int>{api_state::LOGINCOMPLETE}));
  EXPECT_EQ(env.loginCount, 2);
  EXPECT_EQ(env.topics, (std::vector<std::string>{"general"}));
}

TEST_F(AgainstFakeServer, RegistrationGoesWithoutAnyHeaderEvenWithAToken) {
  // A token is set first; without one, a missing Authorization header would prove nothing.
  APIManager::SetToken("b OLD");
  server.Route("POST", "/api/auth/registerWithTavrim", ScriptedReply::Json(R"({"status":true,"message":"Registered"})"));
  // The name holds a two-byte UTF-8 letter, spaces and an ampersand. Sent raw in a form body, the
  // ampersand would end the userName field after "Zoë ".
  auth->Register("Zo\xC3\xAB & co", "pw", "pw", "Kenya", "female", "+254700");
  LoopUntil([&] { return env.LastShown() && env.LastShown()->title.starts_with("Registration"); });
  const RecordedRequest r = Only("/api/auth/registerWithTavrim");
  // nullopt means the header isn't there at all, which is stricter than a header sent without a
  // value.
  EXPECT_EQ(r.Header("Authorization"), std::nullopt);
  EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.FormValue("userName"), "Zo\xC3\xAB & co");
  EXPECT_EQ(r.FormValue("whatsapp"), "+254700");
  EXPECT_EQ(env.LastShown()->title, "Registration Successfull");
}

TEST_F(AgainstFakeServer, ValuesInAddressesArriveEncodedAndIntact) {
  APIManager::SetToken("b T1");
  // The fallback answers any address, so a badly encoded one isn't turned away with an error; it
  // shows up below, when Only finds no request under the expected path.
  server.SetFallback([](const RecordedRequest&) { return ScriptedReply::Json(R"({"status":true,"data":[]})"); });
  // Sent raw, this name would split the path at its slash, climb a level with the dots and start a
  // query at the question mark. Encoded it stays one path segment.
  api->CheckUserNameAvailability("a b/../admin?x=1", {}, {});
  api->GetLeaderboardData(MatchType::pwf, "", "points", "g&1", "C\xC3\xB4te d'Ivoire", {}, {});
  // An unencoded ampersand would end playerName after "ann" and add a second limit of 999. The
  // checks below want the full name back and a limit of 10.
  api->GetGameHistory<JSONNode>("g#1", 0, 10, "ann&limit=999", {}, {});
  LoopUntilIdle();

  // The path is matched in its encoded form, while QueryValue returns decoded text, so the query
  // checks below compare with the original values.
  EXPECT_EQ(Only("/api/auth/checkUsernameAvailability/a%20b%2F..%2Fadmin%3Fx%3D1").method, "GET");
  const RecordedRequest board = Only("/api/leaderboard");
  EXPECT_EQ(board.QueryValue("sortBy"), "points");
  EXPECT_EQ(board.QueryValue("gameId"), "g&1");
  EXPECT_EQ(board.QueryValue("country"), "C\xC3\xB4te d'Ivoire");
  const RecordedRequest history = Only("/api/getGameHistory");
  EXPECT_EQ(history.QueryValue("gameID"), "g#1");
  EXPECT_EQ(history.QueryValue("playerName"), "ann&limit=999");
  EXPECT_EQ(history.QueryValue("limit"), "10");
}

TEST_F(AgainstFakeServer, AnswersReachTheRightCallback) {
  // The answers differ in shape on purpose: a number inside data, a refusal with a message, a
  // status that is a word instead of a flag, and a bare array with no envelope around it.
  server.Route("GET", "/api/getprizepoolAmount", ScriptedReply::Json(R"({"status":true,"data":{"prizepoolAmount":1500}})"));
  server.Route("GET", "/api/getBetAvailability", ScriptedReply::Json(R"({"status":false,"message":"No tickets left"})"));
  server.Route("GET", "/api/playableTable/t1", ScriptedReply::Json(R"({"status":"ok","data":{"status":"open","currentTime":"10:00"},"message":""})"));
  server.Route("GET", "/api/wallet/getWalletTransactions", ScriptedReply::Json(R"([{"amount":1},{"amount":2}])"));

  std::optional<int> pool;
  std::optional<std::string> noTicket, playable, notFound;
  std::optional<std::size_t> transactions;
  api->GetPrizePool("L1", [&](int amount) { pool = amount; }, {});
  api->GetOneOnOneAvailabilityRequest<JSONNode>("G1", {}, [&](const std::string& m) { noTicket = m; });
  api->GetCheckPlayableTable("t1", [&](const CheckPlayableResponse& r) { playable = r.data.status; }, {});
  api->GetWalletTransaction<std::vector<JSONNode>>([&](const auto& list) { transactions = list.size(); }, {});
  // No route is set for the upload, so it meets the server's own 404, and the failure callback
  // receives that answer's body.
  api->UploadData({{"a", "1"}}, {}, [&](const std::string& body) { notFound = body; });
  LoopUntilIdle();
  EXPECT_EQ(pool, 1500);
  EXPECT_EQ(noTicket, "No tickets left");
  EXPECT_EQ(playable, "open");
  EXPECT_EQ(transactions, 2u);
  EXPECT_EQ(notFound, "Not Found") << "a 404 passes its body";
}

TEST_F(AgainstFakeServer, AMissingAnswerIsTheBackendsFailureOnlyForCallsThatMustBeAnswered) {
  server.SetFallback([](const RecordedRequest&) { return ScriptedReply::Dropped(); });
  int backend = 0;
  api->aPIHandler.OnFailedConnectToBackend.AddListener([&] { ++backend; });
  std::optional<std::string> balanceFailure, checkFailure;
  // Both calls lose their connection, but just the balance call reports it: its failure callback
  // runs and the backend event fires once. The name check stays silent, so the count below is 1
  // and not 2.
  api->GetBalance({}, [&](const std::string& e) { balanceFailure = e; });
  api->CheckUserNameAvailability("ann", {}, [&](const std::string& e) { checkFailure = e; });
  LoopUntilIdle();
  EXPECT_TRUE(balanceFailure.has_value()) << "the balance hears its own failure";
  EXPECT_FALSE(checkFailure.has_value());
  EXPECT_EQ(backend, 1);
  EXPECT_EQ(env.LastShown()->title, "Request Error");
}

TEST_F(AgainstFakeServer, AServerThatNeverAnswersTimesOutAsAFailure) {
  server.SetFallback([](const RecordedRequest&) { return ScriptedReply::NoAnswer(); });
  // The short limit has to be in place before the calls start, and it keeps the wait for a server
  // that never replies to a fraction of a second.
  api->totalTimeout = std::chrono::milliseconds(300);
  int backend = 0;
  api->aPIHandler.OnFailedConnectToBackend.AddListener([&] { ++backend; });
  std::optional<std::string> balanceFailure;
  dflog::Capture log;
  api->GetBalance({}, [&](const std::string& e) { balanceFailure = e; });
  api->GetLeagueCards<JSONNode>({}, {});
  LoopUntilIdle();
  ASSERT_TRUE(balanceFailure.has_value());
  // The player gets the general localized text, while the actual cause, the time-out, goes to the
  // log as an error.
  EXPECT_EQ(*balanceFailure, Localize(APIHandler::kUnreadableAnswerText));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "timed out"));
  EXPECT_EQ(backend, 1);
}

TEST_F(AgainstFakeServer, AThrowingCallbackEndsInTheFailureCallback) {
  server.Route("GET", "/api/highLightedTables", ScriptedReply::Json(R"({"status":true,"data":[{"_id":"e1"}]})"));
  std::optional<std::string> failure;
  // The exception is thrown inside the client's own handling of the answer. It must not escape
  // into the loop: the caller hears the general failure text, and the exception's message goes to
  // the log.
  api->GetHighlightedTable([](const std::vector<EventResponse>&) { throw std::runtime_error("list view gone"); },
                           [&](const std::string& e) { failure = e; });
  // Starting the capture after the call is early enough, because the callback that throws runs
  // while the loop below is driven.
  dflog::Capture log;
  LoopUntilIdle();
  EXPECT_EQ(failure, Localize(APIHandler::kUnreadableAnswerText));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "list view gone"));
}

TEST_F(AgainstFakeServer, TheDuplicateLogInRuleReadsOnlyTheTopLevelMessage) {
  // The telltale words sit in a friend's name deep inside data. A search over the raw body would
  // take this for a duplicate log-in; reading the top-level message doesn't.
  server.Route("GET", "/api/PlayWithFriend/getAllFriends",
               ScriptedReply::Json(R"({"status":true,"data":[{"userName":"already logged in"}]})"));
  server.Route("GET", "/api/league", ScriptedReply::Json(R"({"status":false,"message":"You are already logged in elsewhere"})", 401));
  bool friends = false, cards = false;
  api->GetAllFriendsRequest<JSONNode>([&](const JSONNode&) { friends = true; }, {});
  // Both callbacks set the same flag, so a false value afterwards means that neither ran: the
  // duplicate log-in is dealt with centrally and not passed to the caller.
  api->GetLeagueCards<JSONNode>([&](const JSONNode&) { cards = true; }, [&](const std::string&) { cards = true; });
  LoopUntilIdle();
  EXPECT_TRUE(friends);
  EXPECT_FALSE(cards);
  EXPECT_EQ(env.logoutsArmed, 1);
  EXPECT_EQ(env.LastShown()->title, "Duplicate Login");
}

TEST_F(AgainstFakeServer, ThePurchaseGuardHoldsUntilTheFirstAnswer) {
  server.Route("POST", "/api/purchaseBet", [](const RecordedRequest&) {
    ScriptedReply r = ScriptedReply::Json(R"({"status":true,"data":{"win":"90","loss":"50","amount":50}})");
    // The delay keeps the first purchase open while the second is asked for, which is the moment
    // the guard has to cover.
    r.delay = std::chrono::milliseconds(50);
    return r;
  });
  std::optional<std::string> second;
  int bought = 0;
  api->PurchaseOneOnOne("G1", "50", "wallet", [&](const Callback::OneOnOnePuchase&) { ++bought; }, {});
  // The second purchase is turned down on the client: it gets its own failure text, and the server
  // sees one request, so the player isn't charged twice.
  api->PurchaseOneOnOne("G1", "50", "wallet", {}, [&](const std::string& e) { second = e; });
  LoopUntilIdle();
  EXPECT_EQ(second, "purchase is processing");
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(server.RequestsTo("/api/purchaseBet").size(), 1u);
  const RecordedRequest r = Only("/api/purchaseBet");
  EXPECT_EQ(r.FormValue("mode"), "wallet");
  EXPECT_EQ(r.FormValue("gameId"), "G1");
}

TEST_F(AgainstFakeServer, SecretsStayOutOfTheLogOnBothWays) {
  dflog::Capture log;
  server.Route("POST", "/api/auth/loginwithTavrin", ScriptedReply::Json(kLoginAnswer));
  server.Route("POST", "/api/stripe/addToWalletFromCard", ScriptedReply::Json(R"({"status":true,"data":{}})"));
  auth->LogIn("ann", "pw-very-secret");
  LoopUntil([&] { return !env.states.empty(); });
  api->StripeAddToWalletFromCard<JSONNode>(10, 1, 9, 10.0, "4111111111111111", "01", "2031", "321", {}, {});
  LoopUntilIdle();
  // The call itself must appear in the log. Otherwise an empty log would pass the checks for
  // secrets below.
  EXPECT_TRUE(log.Contains("/auth/loginwithTavrin"));
  // Short values are searched together with their quotes or prefix, because a bare 321 or T1 could
  // turn up by chance, for instance in a port number.
  for (const char* secret : {"pw-very-secret", "\"T1\"", "b T1", "web-token-W1", "4111111111111111", "\"321\""})
    EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(AgainstFakeServer, CanaryPersonalDataAndSecretsReachNoLogAndNoFile) {
  // Each value is distinctive enough that finding it anywhere means it leaked, so a plain text
  // search is all the test needs.
  const std::string idNumber = "298765432101", password = "pw-canary-7731", token = "tok-canary-5521",
                    mobile = "+254700123987", birth = "1991-02-03", selfie = "c2VsZmllLWNhbmFyeQ";
  // The ID number is joined in without quotes and so arrives as a JSON number, while the
  // verification call further down sends it as text. Both forms have to stay out of the log.
  server.Route("POST", "/api/auth/loginwithTavrin",
               ScriptedReply::Json(R"({"status":true,"data":{"userName":"ann","token":")" + token +
                                   R"(","mobile":")" + mobile + R"(","dateOfBirth":")" + birth +
                                   R"(","verificationId":{"id_number":)" + idNumber + "}}}"));
  server.SetFallback([](const RecordedRequest&) { return ScriptedReply::Json(R"({"url":"u","success":true})"); });
  dflog::Capture log;
  auth->LogIn("ann", password);
  LoopUntil([&] { return !env.states.empty(); });
  api->UploadData({{"base64", "data:image/jpg;base64," + selfie}, {"name", "ann_selfie.jpg"}}, {}, {});
  api->UserVerification({{"id_number", idNumber}, {"fullname", "Ann Canary"}, {"dateOfBirth", birth},
                         {"mobile", mobile}, {"selfie", "u"}},
                        {}, {});
  api->UpdateOneOnOneResultRequest<JSONNode>(MatchEndData{}, {});
  LoopUntilIdle();
  // Makes sure the personal data really went out; if the call had never been made, the searches
  // below would pass without testing anything.
  ASSERT_EQ(server.RequestsTo("/api/userVerification").size(), 1u);

  const std::string canaries[] = {idNumber, password, token, mobile, birth, selfie, "Ann Canary"};
  for (const std::string& canary : canaries) EXPECT_FALSE(log.Contains(canary)) << canary;
  // Walks the whole data directory, including subfolders, so a value written to any file the
  // client keeps there is found, whatever the file is called.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = engine::ReadWholeFile(entry.path()).value_or("");
    for (const std::string& canary : canaries) EXPECT_EQ(text.find(canary), std::string::npos) << entry.path() << canary;
  }
}

TEST_F(AgainstFakeServer, MalformedLogInAnswersLeaveTheirTokenInNoLogAndNoFile) {
  const std::string token = "tok-canary-9913";
  // Each answer carries the token but breaks in a different way, so a redaction that relies on
  // well-formed JSON would miss it. The 0xff byte stands in an ordinary literal between two raw
  // ones, because raw strings don't read escapes.
  const std::string answers[] = {
      R"({"status":true,"data":{"userName":"ann)" "\xff" R"(","token":")" + token + R"("}})",  // one byte that is not UTF-8
      R"({"status":true,"data":{"userName":"ann","token":")" + token + R"(")",        // cut short
      R"({"status":true,"data":{"userName":"ann","token":")" + token + R"(",}})",     // a stray comma
      R"({"status":true,"data":{"token":")" + token + R"("}} and more)",              // something after the end
      R"({"status":true,"data":{"userName":{"first":"ann"},"token":")" + token + R"("}})",  // a field of the wrong kind
      R"({"status":")" + token + R"("})",                                            // a status that is no flag
      "token=" + token + "&userName=ann",                                            // a form, not JSON
      "<html><body>" + token + "</body></html>",
  };
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    server.Route("POST", "/api/auth/loginwithTavrin", ScriptedReply::Json(answer));
    // A new capture for each answer ties a leak to the answer that caused it, which SCOPED_TRACE
    // then names.
    dflog::Capture log;
    auth->LogIn("ann", "pw");
    // Waits for idle and not for a state, since a log-in with a broken answer need not reach one.
    LoopUntilIdle();
    EXPECT_TRUE(log.Contains("/auth/loginwithTavrin"));
    EXPECT_FALSE(log.Contains(token));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(engine::ReadWholeFile(entry.path()).value_or("").find(token), std::string::npos) << entry.path();
    }
  }
}

TEST_F(AgainstFakeServer, AResultIsKeptWhileTheServerIsDownAndSentWhenItIsBack) {
  MatchEndData result;
  result.matchId = "m-42";
  result.roomName = "room-7";
  result.winnerName = "ann";
  result.playerOneGoal = 3;
  // This is 2^53 + 1, the first whole number a double can't hold. If the record passed through a
  // double on its way to disk or back, it would return as 9007199254740992 and the check after the
  // restart would fail.
  result.playerTwoKeelsonId = 9007199254740993LL;
  APIManager::SetToken("b T1");
  server.Route("POST", "/api/updateoneononmatch", ScriptedReply::Json(R"({"status":true,"data":{"saved":true}})"));

  server.SetAvailable(false);
  std::optional<std::string> failure;
  api->UpdateOneOnOneResultRequest<JSONNode>(result, {}, [&](const std::string& e) { failure = e; });
  LoopUntilIdle();
  EXPECT_TRUE(failure.has_value()) << "the caller hears the result was not taken";
  ASSERT_EQ(api->Outbox().Pending(env.userName).size(), 1u);

  // A restart of the client in between loses nothing: a new manager reads the kept result.
  auth.reset();
  // The new manager gets the same environment and settings but none of the old one's memory, so a
  // pending result it reports can only come from what was stored.
  api = std::make_unique<APIManager>(client, env, settings);
  ASSERT_EQ(api->Outbox().Pending(env.userName).size(), 1u);
  EXPECT_EQ(api->Outbox().Pending(env.userName)[0].playerTwoKeelsonId, 9007199254740993LL);

  server.SetAvailable(true);
  env.RunTimers();  // nothing was scheduled by the new manager yet: the send comes with the next log-in
  api->ResendPendingResults();
  LoopUntilIdle();
  // Also shows that the result went out once: neither the timers run above nor the failed first
  // attempt leaves a second request on the server.
  const RecordedRequest sent = Only("/api/updateoneononmatch");
  const JSONNode body = JSONNode::Parse(sent.body).value();
  // The sent text is compared with the serialized record, so a missing field, a changed number or
  // another key order would all show.
  EXPECT_EQ(body.ToString(), WriteRecord(result).ToString()) << "the record is sent whole, in order";
  EXPECT_TRUE(api->Outbox().Pending(env.userName).empty());
}

TEST_F(AgainstFakeServer, AnUnansweredResultIsTriedAgainOnItsTimer) {
  MatchEndData result;
  result.matchId = "m-43";
  APIManager::SetToken("b T1");
  int calls = 0;
  // The first attempt gets a 503 with a page that isn't JSON, later ones are accepted. The counter
  // also shows at the end that exactly one retry was made.
  server.Route("POST", "/api/updateoneononmatch", [&calls](const RecordedRequest&) {
    return ++calls == 1 ? ScriptedReply::Json("<html>busy</html>", 503) : ScriptedReply::Json(R"({"status":true,"data":{}})");
  });
  api->UpdateOneOnOneResultRequest<JSONNode>(result, {});
  LoopUntilIdle();
  // After the failure two things must hold together: the result is still kept, and one timer is
  // waiting to send it again.
  ASSERT_EQ(env.timers.size(), 1u);
  EXPECT_EQ(api->Outbox().Pending(env.userName).size(), 1u);
  // Fires the waiting timer at once, so the test doesn't sit through the back-off delay.
  env.RunTimers();
  LoopUntilIdle();
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(api->Outbox().Pending(env.userName).empty());
}

}  // namespace

namespace {

TEST(OnTheMainLoop, TheDefaultManagerAnswersWithinTheFramesOfTheGame) {
  fakes::FakeGameServer server;
  server.Route("GET", "/api/wallet/walletBalance",
               ScriptedReply::Json(R"({"status":true,"data":{"balance":7,"currency":"KES"}})"));
  GlobalSettings settings;
  settings.DEV_SERVER_BASEURL = server.BaseUrl() + "/api";
  // The settings have to be in place before APIManager::Instance is first asked for, so that the
  // default manager talks to this server.
  GlobalSettings::SetInstance(settings);

  engine::FakeLoop loop;
  APIManager* api = APIManager::Instance();
  std::optional<float> balance;
  api->GetBalance([&](const Callback::Wallet& w) { balance = w.balance; }, {});
  // Nothing here polls the client directly; frames of the loop are the one thing that moves the
  // call forward, as in the running game.
  EXPECT_TRUE(fakes::PollUntil([&] { loop.Frame(0.016); }, [&] { return balance.has_value(); }));
  EXPECT_EQ(balance, 7.0f);
  // The settings point at a server that ends with this test, so they are reset before another test
  // can pick them up.
  GlobalSettings::ResetInstance();
}

}  // namespace

namespace {

class KeptResults : public AgainstFakeServer {
 protected:
  MatchEndData Result(std::string matchId) {
    MatchEndData result;
    result.matchId = std::move(matchId);
    return result;
  }
  // Name and token change together. Kept results are filed under the user name and sent with the
  // token, so changing one alone would mix two players.
  void PlayAs(std::string player, std::string token) {
    env.userName = std::move(player);
    APIManager::SetToken("b " + token);
  }
};

TEST_F(KeptResults, OnlyTheServersAcceptanceDeletesAKeptResult) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    bool deleted;
  };
  // Deleting needs a successful HTTP status and a true status flag together: the 500 answer says
  // true and is still kept, and the portal's page arrives without an HTTP error and is kept too.
  // The shape of data doesn't matter, since the server has already accepted the result.
  const Case cases[] = {
      {"accepted", ScriptedReply::Json(R"({"status":true,"data":{}})"), true},
      {"accepted, data of another shape", ScriptedReply::Json(R"({"status":true,"data":[1]})"), true},
      {"refused", ScriptedReply::Json(R"({"status":false,"message":"try later"})"), false},
      {"a captive portal's page", ScriptedReply::Text("<html>Log in to the wifi</html>"), false},
      {"not found", ScriptedReply::Text("Not Found", 404), false},
      {"server error", ScriptedReply::Json(R"({"status":true})", 500), false},
      {"duplicate log-in", ScriptedReply::Json(R"({"status":false,"message":"User already logged in"})"), false},
      {"dropped", ScriptedReply::Dropped(), false},
  };
  PlayAs("ann", "TA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Route("POST", "/api/updateoneononmatch", c.reply);
    // Timers are counted per case, so leftovers from setting up or from the case before must not
    // be in the list.
    env.timers.clear();
    api->UpdateOneOnOneResultRequest<JSONNode>(Result("m1"), {});
    LoopUntilIdle();
    EXPECT_EQ(api->Outbox().Pending("ann").empty(), c.deleted);
    EXPECT_EQ(env.timers.size(), c.deleted ? 0u : 1u) << "a kept result is tried again later";
    env.timers.clear();
    api = std::make_unique<APIManager>(client, env, settings);  // a fresh back-off for the next case
    // Stored results outlive the manager, so the kept one has to be removed by hand; otherwise the
    // next case would start with m1 already pending.
    api->Outbox().Remove("ann", "m1");
  }
}

TEST_F(KeptResults, TwoPlayersOnOnePhoneEachGetOnlyTheirOwnResultsSent) {
  server.SetAvailable(false);
  PlayAs("ann", "TA");
  api->UpdateOneOnOneResultRequest<JSONNode>(Result("ann-match"), {});
  LoopUntilIdle();
  ASSERT_EQ(api->Outbox().Pending("ann").size(), 1u);

  server.SetAvailable(true);
  server.Route("POST", "/api/updateoneononmatch", ScriptedReply::Json(R"({"status":true,"data":{}})"));
  APIManager::ResetToken();  // ann logs out; bob logs in on the same phone
  PlayAs("bob", "TB");
  // Ann's result is still pending when bob's session sends and resends, which is when a store that
  // didn't separate players would send hers under his token.
  api->UpdateOneOnOneResultRequest<JSONNode>(Result("bob-match"), {});
  api->ResendPendingResults();
  LoopUntilIdle();
  // Checks each request that arrived and not a fixed number of them, since what matters is whose
  // result and whose token each one carries.
  for (const RecordedRequest& sent : server.RequestsTo("/api/updateoneononmatch")) {
    EXPECT_EQ(sent.Header("Authorization"), "b TB");
    EXPECT_EQ(JSONNode::Parse(sent.body).value()["matchId"].Value(), "bob-match") << "never ann's under bob's token";
  }
  EXPECT_EQ(api->Outbox().Pending("ann").size(), 1u) << "bob's session leaves ann's result untouched";
  EXPECT_TRUE(api->Outbox().Pending("bob").empty());

  // Clears what bob sent, so the checks below see just the requests made from here on.
  server.ClearRequests();
  APIManager::ResetToken();
  api->ResendPendingResults();
  LoopUntilIdle();
  EXPECT_TRUE(server.RequestsTo("/api/updateoneononmatch").empty()) << "nothing goes out without a session";

  PlayAs("ann", "TA");
  // Ann's result has waited through bob's session and now goes out once, under her own token, and
  // leaves the store.
  api->ResendPendingResults();
  LoopUntilIdle();
  const RecordedRequest sent = Only("/api/updateoneononmatch");
  EXPECT_EQ(sent.Header("Authorization"), "b TA");
  EXPECT_EQ(JSONNode::Parse(sent.body).value()["matchId"].Value(), "ann-match");
  EXPECT_TRUE(api->Outbox().Pending("ann").empty());
}

}  // namespace
