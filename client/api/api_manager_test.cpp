// Request building: method, address, headers and body of each kind of call.
#include "client/api/api_manager.h"

#include <gtest/gtest.h>

#include "platform/http/url.h"
#include "platform/log/log.h"
#include "tests/api_support/api_test_fixture.h"

namespace {

using Headers = std::vector<http::Header>;
const http::Header kJson{"Content-Type", "application/json"};
// Some calls send their fields as a form and others as JSON. Rows in the table below name one of
// these two constants, and both the header name and its value have to match.
const http::Header kForm{"Content-Type", "application/x-www-form-urlencoded"};

// A body that is empty or not JSON turns into a default node. A wrong request then shows up as a
// failed comparison, and the test does not stop on an empty optional.
JSONNode Body(const http::Request& r) { return JSONNode::Parse(r.body).value_or(JSONNode()); }

// The body without its random key, which is checked on its own.
std::string BodyWithoutKey(const http::Request& r) {
  // The fields are copied one by one in the order Keys() gives them, so the resulting text still
  // shows the order in which the request wrote them. The upload row depends on this: it passes "z"
  // before "a" and expects {"z":"1","a":"2"}, not a sorted body.
  JSONNode body = Body(r);
  JSONNode out = JSONNode::MakeObject();
  for (const auto& key : body.Keys())
    if (key != "idempotentKey") out.Set(key, body[key]);
  return out.ToString();
}

class RequestShapes : public ApiFixture {};

TEST_F(RequestShapes, EachCallSendsItsMethodAddressHeadersAndBody) {
  // The token and the public address are static members of APIManager, shared by all its
  // instances. They are set before the loop because the rows expect them in the Authorization and
  // ip headers.
  APIManager::SetToken("b T1");
  APIManager::_publicIP = "203.0.113.5";
  // The header value is the token exactly as given to SetToken. The leading "b " is part of the
  // token, and the request adds no prefix of its own.
  const http::Header auth{"Authorization", "b T1"};
  const http::Header ip{"ip", "203.0.113.5"};
  const std::string base = "https://dev.test/api";

  struct Case {
    const char* name;
    // The call is stored and runs later, in the loop. The lambdas capture by reference, so login
    // and result must stay alive and unchanged until the loop ends.
    std::function<void()> call;
    http::Method method;
    std::string url;
    // Compared as a whole list, so a header that is missing, extra or out of order fails the row.
    Headers headers;
    // An empty string means that the request must have no body. The comparison is of exact text,
    // so number formatting counts as well: 30.f has to appear as 30.0 and 10.5f as 10.5.
    std::string body;  // JSON bodies without their idempotency key
  };
  LoginInfo login("ann");
  login.password = "pw";
  login.fcmToken = "push-1";
  // Only matchId is filled in. The match result row builds its expected body with WriteRecord from
  // this same object, so it shows that the record is sent whole and leaves the literal JSON text
  // unchecked.
  MatchEndData result;
  result.matchId = "m-9";
  // Escaping depends on where a value lands. In a path or query a space becomes %20, so "a b&c/d"
  // gives a%20b%26c%2Fd, while a form body uses a plus sign, so "bo b" gives bo+b and a real plus
  // becomes %2B. The tournament id 9007199254740993 is 2^53 + 1, which a double cannot hold, so
  // passing it through one would change the address. Rows that differ only in an empty argument
  // show how that argument changes the query or the body.
  const Case cases[] = {
      {"log-in", [&] { api->LoginAuthRequest(login, {}, {}); }, http::Method::Post, base + "/auth/loginwithTavrin",
       {auth, kJson},
       R"({"userName":"ann","password":"pw","fcmToken":"push-1","uid":"device-1.7","loginType":"mobile"})"},
      {"registration sends no header", [&] { api->RegistrationAuthReuqest(login, "pw", "Kenya", "2000-01-01", "male", "+254 7", {}, {}); },
       http::Method::Post, base + "/auth/registerWithTavrim", {kForm},
       "userName=ann&password=pw&confirmPassword=pw&countryOfRecidence=Kenya&gender=male&whatsapp=%2B254+7&uid=device-1.7"},
      {"user name check", [&] { api->CheckUserNameAvailability("a b&c/d", {}, {}); }, http::Method::Get,
       base + "/auth/checkUsernameAvailability/a%20b%26c%2Fd", {auth, kJson, ip}, ""},
      {"e-mail check", [&] { api->CheckEmailNumber("a@x.io", "+1", {}, {}); }, http::Method::Post,
       base + "/auth/checkEmailNumberAvailability", {auth, kJson, ip}, R"({"type":"Email","email":"a@x.io"})"},
      {"number check", [&] { api->CheckEmailNumber("", "+1", {}, {}); }, http::Method::Post,
       base + "/auth/checkEmailNumberAvailability", {auth, kJson, ip}, R"({"type":"Mobile","mobile":"+1"})"},
      {"check of nothing", [&] { api->CheckEmailNumber("", "", {}, {}); }, http::Method::Post,
       base + "/auth/checkEmailNumberAvailability", {auth, kJson, ip}, "{}"},
      {"forgot password", [&] { api->ForgotPasswordRequest("ann&b", "+254 7", {}, {}); }, http::Method::Post,
       base + "/auth/forgotpassword", {auth, kForm, ip}, "userName=ann%26b&mobile=%2B254+7"},
      {"reset password", [&] { api->ResetPasswordRequest("ann", "123456", "p=w", "p=w", {}, {}); }, http::Method::Post,
       base + "/auth/resetPassword", {auth, kForm, ip}, "userName=ann&code=123456&password=p%3Dw&confirmPassword=p%3Dw"},
      {"forgot user name", [&] { api->ForgotUserNameRequest("+2547", {}, {}); }, http::Method::Post,
       base + "/auth/getUsername", {auth, kForm, ip}, "mobile=%2B2547"},
      {"update phone has no content type", [&] { api->UpdatePhone("+1", "+2"); }, http::Method::Post,
       base + "/auth/updateMobile", {auth}, R"({"whatsapp":"+1","mobile":"+2"})"},
      {"upload", [&] { api->UploadData({{"z", "1"}, {"a", "2"}}, {}, {}); }, http::Method::Post,
       base + "/uploadUserData", {auth, kJson, ip}, R"({"z":"1","a":"2"})"},
      {"profile", [&] { api->GetPlayerProfile<APIResponse::LeagueStat>("league&x", {}, {}); }, http::Method::Get,
       base + "/playerProfile?betType=league%26x", {auth, kJson, ip}, ""},
      {"league match", [&] { api->CreateNewMatchRequest("ann", "bob", "s1", "r1", true, MatchType::leagueGamePlay, "L7", {}); },
       http::Method::Post, base + "/createNewMatch", {auth, kJson, ip},
       R"({"playerOneUserName":"ann","playerTwoUserName":"bob","roomName":"r1","isRematch":true,"matchType":"leagueGamePlay","senderId":"","leagueId":"L7","secretID":"s1"})"},
      {"one-on-one match", [&] { api->CreateNewMatchRequest("ann", "bob", "s1", "r1", false, MatchType::oneononeBet, "G1", {}); },
       http::Method::Post, base + "/createNewMatch", {auth, kJson, ip},
       R"({"playerOneUserName":"ann","playerTwoUserName":"bob","roomName":"r1","isRematch":false,"matchType":"oneononeBet","senderId":"","oneonone":"G1","secretID":"s1"})"},
      {"match state", [&] { api->UpdateMatchState<JSONNode>(MatchState::ChangeTurn, 4, 1, 2, 10.5f, 12.25f, 30.f, {}); },
       http::Method::Post, base + "/UpdateMatchState", {auth, kJson, ip},
       R"({"matchId":"m-1","senderId":"","p1Goal":1,"p2Goal":2,"p1Duration":10.5,"p2Duration":12.25,"matchDuration":30.0,"state":5,"turn":4})"},
      {"match result", [&] { api->UpdateOneOnOneResultRequest<JSONNode>(result, {}); }, http::Method::Post,
       base + "/updateoneononmatch", {auth, kJson, ip}, WriteRecord(result).ToString()},
      {"history", [&] { api->GetGameHistory<JSONNode>("g 1", 2, 20, "ann&co", {}, {}); }, http::Method::Get,
       base + "/getGameHistory?gameID=g%201&playerName=ann%26co&page=2&limit=20", {auth, kJson, ip}, ""},
      {"tournament game", [&] { api->GetGameForTournamentRequest(9007199254740993LL, {}, {}); }, http::Method::Get,
       base + "/tournament/sdk/gameId/9007199254740993", {auth, kJson, ip}, ""},
      {"leaderboard without sort key", [&] { api->GetLeaderboardData(MatchType::pwf, "x", "", "g 1", "", {}, {}); },
       http::Method::Get, base + "/leaderboard?&gameId=g%201", {auth, kJson, ip}, ""},
      {"leaderboard by country", [&] { api->GetLeaderboardData(MatchType::pwf, "x", "points", "", "C\xC3\xB4te", {}, {}); },
       http::Method::Get, base + "/leaderboard?sortBy=points&country=C%C3%B4te", {auth, kJson, ip}, ""},
      {"tournament leaderboard", [&] { api->GetTournamentLeaderboard(MatchType::oneononeBet, "tournament", "points", 5, 6, 7, {}, {}); },
       http::Method::Get,
       base + "/leaderboard?sortBy=points&gameType=oneononeBet&betType=tournament&tournamentId=5&phaseId=6&groupId=7",
       {auth, kJson, ip}, ""},
      {"match stats", [&] { api->GetTournamentMatchStats<JSONNode>(42, {}, {}); }, http::Method::Post,
       base + "/getMatchLeaderBoard", {auth, kForm, ip}, "tournamentId=42"},
      {"cards", [&] { api->GetOneOnOnCards<JSONNode>({}, {}, "bet", ""); }, http::Method::Get,
       base + "/getOneonOneCards?betType=bet", {auth, kJson}, ""},
      {"cards of a player", [&] { api->GetOneOnOnCards<JSONNode>({}, {}, "bet", "a&b"); }, http::Method::Get,
       base + "/getOneonOneCards?userName=a%26b&betType=bet", {auth, kJson}, ""},
      {"prize pool", [&] { api->GetPrizePool("L 1", {}, {}); }, http::Method::Get,
       base + "/getprizepoolAmount?leagueId=L%201", {auth, kJson, ip}, ""},
      {"challenge counts", [&] { api->CheckChallengeCounts<JSONNode>("G1", {}, {}); }, http::Method::Post,
       base + "/CheckChallengeCounts", {auth, kJson},
       R"({"Authorization":"b T1","Content-Type":"application/json","gameId":"G1"})"},
      {"chill zones", [&] { api->GetChillZones<JSONNode>(10, "2", {}); }, http::Method::Post,
       base + "/chillzone/getChillzoneList", {auth, kJson, ip}, R"({"limit":10,"page":"2","status":"Active"})"},
      {"friend search", [&] { api->SearchAllFriendsRequest<JSONNode>("bo b", {}, {}); }, http::Method::Post,
       base + "/PlayWithFriend/searchAllFriends", {auth, kForm, ip}, "userName=bo+b"},
      {"friend removal", [&] { api->DeletePlayerFriendListRequest("p/1", {}, {}); }, http::Method::Delete,
       base + "/PlayWithFriend/deletePlayerFriendList?playerId=p%2F1", {auth, kJson, ip}, ""},
      {"challenge reply", [&] { api->SendChallengeReplyTo("p1", ChallengeStatus::declined); }, http::Method::Post,
       base + "/PlayWithFriend/challengeStatus", {auth, kForm}, "playerId=p1&challengeStatus=declined"},
      {"balance", [&] { api->GetBalance({}, {}); }, http::Method::Get, base + "/wallet/walletBalance",
       {auth, kJson, ip}, ""},
      {"coin transactions", [&] { api->GetCoinTransaction<JSONNode>("b&1", {}, {}); }, http::Method::Get,
       base + "/wallet/getWalletTransactions?count=20&walletType=coinWallet&brandId=b%261", {auth, kJson, ip}, ""},
      {"withdrawal without a number", [&] { api->WithdrawRequest<JSONNode>({{"amount", "5"}}, {}, {}); },
       http::Method::Post, base + "/wallet/transferToBankAmount?mobileNumber=", {auth, kJson, ip}, R"({"amount":"5"})"},
      {"correspondents: a GET with a body", [&] { api->GetCorrespondent("KE", {}, {}); }, http::Method::Get,
       base + "/correspondent/list/KE", {auth, kJson}, R"({"correspondent":"KE"})"},
      {"cash to coin", [&] { api->ConvertCashToCoin<JSONNode>("c1", 2.5f, {}, {}); }, http::Method::Post,
       base + "/coin-wallet/creditUserCoinBalance", {auth, kJson}, R"({"brandId":"c1","amount":2.5})"},
      {"card top-up amount as text", [&] { api->StripeAddToWalletAmount<JSONNode>("12.50", {}, {}); },
       http::Method::Post, base + "/stripe/addToWalletFromCardAmount", {auth, kJson}, R"({"amount":"12.50"})"},
      {"league purchase", [&] { api->PurchaseLeague("L1", "100", "wallet", {}, {}); }, http::Method::Post,
       base + "/purchaseLeague", {auth, kForm, ip}, "mode=wallet&leagueId=L1&amount=100"},
      {"bet purchase", [&] { api->PurchaseOneOnOne("G1", "50", "coins", {}, {}); }, http::Method::Post,
       base + "/purchaseBet", {auth, kForm, ip}, "mode=coins&gameId=G1&amount=50"},
      {"observer", [&] { api->CallObserver("http://observer.test/match", R"({"room":"r1"})", {}); },
       http::Method::Post, "http://observer.test/match", {auth, kJson}, R"({"room":"r1"})"},
      {"gateway", [&] { api->SendWAToGroup("hello", {}, {}); }, http::Method::Post,
       "https://gateway.test/v1/messages", {{"token", "gateway-key-0123456789"}, kJson},
       R"({"group":"group-9","message":"hello"})"},
  };
  // Nothing is drained inside this loop, so every purchase made here is still waiting for its
  // answer. A new row that buys G1 again would be held back and send no request, so purchase rows
  // need different items.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the requests of earlier rows, so that the count below is about this call alone.
    http.ClearSent();
    c.call();
    // An assertion and not an expectation, because the lines below read the last request and need
    // one to exist.
    ASSERT_EQ(http.Sent().size(), 1u);
    const http::Request& r = http.Last();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.url, c.url);
    // Purchases carry their idempotency key as a header, checked on its own.
    Headers headers = r.headers;
    std::erase_if(headers, [](const http::Header& h) { return h.name == "Idempotency-Key"; });
    EXPECT_EQ(headers, c.headers);
    // Works in both directions: a purchase without the key fails, and so does any other call that
    // carries one. The text "/purchase" occurs in the addresses of /purchaseLeague and
    // /purchaseBet and in no other row.
    EXPECT_EQ(r.HeaderValue("Idempotency-Key").has_value(), r.url.find("/purchase") != std::string::npos) << c.name;
    // A request without a Content-Type, as in the phone update row, also counts as possible JSON,
    // because an empty optional differs from any string. The check for an empty body must come
    // before front(), which is undefined on an empty string.
    const bool json = r.HeaderValue("Content-Type") != std::string(http::kFormContentType) && !r.body.empty() &&
                      (r.body.front() == '{');
    EXPECT_EQ(json ? BodyWithoutKey(r) : r.body, c.body);
  }
}

TEST_F(RequestShapes, TheTokenIsReadWhenEachRequestIsBuilt) {
  // The empty token is a case of its own: the Authorization header must still be there, with an
  // empty value. A header left out would not compare equal to "".
  for (const char* token : {"b T1", "b T2", ""}) {
    SCOPED_TRACE(token);
    APIManager::SetToken(token);
    http.ClearSent();
    api->GetOneOnOnCardsPWF("G1", {}, {});                      // frame shape
    api->GetBalance({}, {});                                    // manager shape
    api->GetPlayersRequest();                                   // bare shape
    api->CheckChallengeCounts<JSONNode>("G1", {}, {});          // token in the body
    // Must hold before the index 3 is used below. That index stands for the challenge count call,
    // so the four calls above have to keep their order.
    ASSERT_EQ(http.Sent().size(), 4u);
    for (const auto& r : http.Sent()) EXPECT_EQ(r.HeaderValue("Authorization"), token) << r.url;
    EXPECT_EQ(Body(http.Sent()[3])["Authorization"].Value(), token);
  }
}

TEST_F(RequestShapes, EveryActionGetsItsOwnIdempotencyKey) {
  const TextPairs pairs = {{"mobileNumber", "+254700"}, {"otp", "1234"}};
  // The same call is made twice with the same arguments, and so is the next one. A key worked out
  // from the address or the fields alone would repeat and fail the check for duplicates.
  api->MobileVerification<JSONNode>(pairs, {}, {});
  api->MobileVerification<JSONNode>(pairs, {}, {});
  api->GetCorrespondent("KE", {}, {});
  api->GetCorrespondent("KE", {}, {});
  std::vector<std::string> keys;
  for (const auto& r : http.Sent()) {
    const std::string key = Body(r)["idempotentKey"].Value();
    EXPECT_EQ(key.size(), 44u) << r.url;
    EXPECT_EQ(Body(r).Keys().back(), "idempotentKey") << "the key goes last";
    EXPECT_EQ(key.find("http"), std::string::npos) << "not the address";
    keys.push_back(key);
  }
  // std::unique only finds equal neighbours, so the keys are sorted first. It returns the end of
  // the range exactly when all of them differ.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end()) << "no two actions share a key";

  LoginInfo login("ann");
  // A key passed by the caller is used unchanged, even though it has 24 characters and the
  // generated ones have 44. This lets a caller repeat one login attempt under the same key.
  api->LoginAuthRequest(login, {}, {}, "retry-key-of-one-attempt");
  EXPECT_EQ(Body(http.Last())["idempotentKey"].Value(), "retry-key-of-one-attempt");
}

TEST_F(RequestShapes, SecretsNeverReachTheLog) {
  // Has to exist before the first call, since the checks at the end search what it collected while
  // the calls and their answers were handled.
  dflog::Capture log;
  APIManager::SetToken("b session-token-123");
  LoginInfo login("ann");
  login.password = "hunter2-password";
  login.fcmToken = "push-token-456";
  // The login below gets this answer. It brings in secrets that no request contains, so the
  // logging of answers is tested along with that of requests.
  http.Queue(http::FakeReply::Ok(
      R"({"status":true,"data":{"userName":"ann","token":"new-token-789","webToken":"web-token-000","password":"hash-of-pw"}})"));
  api->LoginAuthRequest(login, {}, {});
  // The calls from here on put secrets in different places: card fields and a code in JSON bodies,
  // a key in the gateway's header, and a password in a form.
  api->StripeAddToWalletFromCard<JSONNode>(10, 1, 9, 10.5, "4242424242424242", "12", "2030", "987", {}, {});
  api->VerifyMobileNumber<JSONNode>({{"mobile", "+1"}, {"code", "55667788"}}, {}, {});
  api->SendWAToGroup("hi", {}, {});
  api->RegistrationAuthReuqest(login, "hunter2-password", "Kenya", "", "f", "+1", {}, {});
  // Answers are handled here, so the log must not be searched any earlier.
  http.Drain();
  // The card code is searched for with its quotes, as it would stand in a JSON body. The bare
  // digits 987 could turn up inside an unrelated number and fail the test for no reason.
  for (const char* secret : {"session-token-123", "hunter2-password", "push-token-456", "new-token-789",
                             "web-token-000", "hash-of-pw", "4242424242424242", "\"987\"", "55667788",
                             "gateway-key-0123456789"}) {
    EXPECT_FALSE(log.Contains(secret)) << secret;
  }
  // The search for secrets would also succeed on an empty log. These last checks show that bodies
  // were logged and that only the values were replaced, with the field names still readable.
  EXPECT_TRUE(log.Contains("\"userName\":\"ann\"")) << "the rest of a body is still logged";
  EXPECT_TRUE(log.Contains("userName=ann&password=***&confirmPassword=***")) << "forms too";
  EXPECT_TRUE(log.Contains("***"));
}

class PurchaseGuard : public ApiFixture {};

TEST_F(PurchaseGuard, ASecondPurchaseOfTheSameGameWaitsForTheFirst) {
  // One outcome for each call, so that the refusal of the second cannot be mistaken for the result
  // of the first.
  Outcome first, second;
  http.Queue(http::FakeReply::Ok(R"({"status":true,"data":{"win":"90","loss":"50","amount":50}})"));
  api->PurchaseOneOnOne("G1", "50", "wallet", Ok<Callback::OneOnOnePuchase>(first, [](auto& p) { return p.win; }),
                        Failed(first));
  // Made before Drain, while the first purchase is still open. The refusal arrives during the call
  // itself: the message is already set on the next line and the request count stays at one.
  api->PurchaseOneOnOne("G1", "50", "wallet", {}, Failed(second));
  EXPECT_EQ(second.failed, "purchase is processing");
  EXPECT_EQ(http.Sent().size(), 1u);
  http.Drain();
  EXPECT_EQ(first.ok, "90");
  // The answer takes the entry out of the list. An entry left behind would keep the game from
  // being bought again.
  EXPECT_TRUE(api->purchaseList.empty());
}

TEST_F(PurchaseGuard, ARefusedOrUnansweredPurchaseDoesNotBlockTheNext) {
  // Four ways to end without a purchase: a refusal by the server, no connection, an error status
  // with a body that is not JSON, and a message that reaches neither callback. The last one shows
  // that the entry cannot be removed by the callbacks alone.
  const http::FakeReply outcomes[] = {
      http::FakeReply::Ok(R"({"status":false,"message":"Insufficient balance"})"),
      http::FakeReply::Failure(http::RequestState::Error, "Couldn't connect to server"),
      http::FakeReply::Status(500, "<html>oops</html>"),
      http::FakeReply::Ok(R"({"status":false,"message":"User already logged in"})"),  // neither callback runs
  };
  for (const auto& reply : outcomes) {
    http.ClearSent();
    http.Queue(reply);
    // Both callbacks are empty here, so the list has to be cleared without any help from the
    // caller.
    api->PurchaseOneOnOne("G1", "50", "wallet", {}, {});
    http.Drain();
    EXPECT_TRUE(api->purchaseList.empty()) << reply.body << reply.error;
    api->PurchaseOneOnOne("G1", "50", "wallet", {}, {});
    EXPECT_EQ(http.Sent().size(), 2u);
    // Finishes the second purchase too, so that the next reply in the list starts with nothing
    // open.
    http.Drain();
  }
}

TEST_F(PurchaseGuard, OnlyAnUnansweredPurchaseIsAskedAgainWithItsKey) {
  struct Case {
    http::FakeReply reply;
    bool sameKey;  // the repeat may be the same purchase the server already charged
  };
  // The dividing line is whether an answer came at all. After a lost connection or a timeout the
  // server may have acted on the request, so the repeat carries the same key. A success, a refusal
  // and a status 500 are all answers, and the next purchase gets a new key.
  const Case cases[] = {
      {http::FakeReply::Failure(http::RequestState::Error, "Connection reset"), true},
      {http::FakeReply::Failure(http::RequestState::TimedOut, "Operation timed out"), true},
      {http::FakeReply::Ok(R"({"status":true,"data":{"win":"90","loss":"50","amount":50}})"), false},
      {http::FakeReply::Ok(R"({"status":false,"message":"Insufficient balance"})"), false},
      {http::FakeReply::Status(500, "<html>oops</html>"), false},
  };
  // Reads the key of the latest request, and gives an empty string if there is none, which the
  // length check below then reports.
  auto key = [&] { return http.Last().HeaderValue("Idempotency-Key").value_or(""); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.body + c.reply.error);
    // League and one-on-one purchases go through the same steps, so each reply is tried with both.
    for (const bool league : {false, true}) {
      http.ClearSent();
      http.Queue(c.reply);
      if (league) api->PurchaseLeague("L1", "100", "wallet", {}, {});
      else api->PurchaseOneOnOne("G1", "50", "wallet", {}, {});
      http.Drain();
      // Copied now, because each later purchase replaces the request that key() reads.
      const std::string first = key();
      EXPECT_EQ(first.size(), 44u);
      // A different game is bought between the first try and its repeat. It must neither pick up
      // the key kept for the first item nor make that key get lost.
      api->PurchaseOneOnOne("G2", "50", "wallet", {}, {});
      EXPECT_NE(key(), first) << "another purchase has its own key";
      if (league) api->PurchaseLeague("L1", "100", "wallet", {}, {});
      else api->PurchaseOneOnOne("G1", "50", "wallet", {}, {});
      // Checks both outcomes in one line: after a timeout the keys must be equal, after a refusal
      // they must differ.
      EXPECT_EQ(key() == first, c.sameKey);
      http.Drain();  // answered (the default 404): both keys are free again
    }
  }
}

}  // namespace

namespace {

class OtherSubsystemsCalls : public ApiFixture {};

TEST_F(OtherSubsystemsCalls, SendRequestBuildsAFrameRequestToAnyAddress) {
  APIManager::SetToken("b T1");
  // The caller gives the complete address and a list of fields, in which numbers and text can be
  // mixed. The key is added after those fields, as the list of names below shows.
  api->SendRequest<JSONNode>("https://dev.test/api/tournament/x", {{"id", 5}, {"name", "cup"}}, http::Method::Post, {},
                             {}, true);
  // Without fields, this GET must go out with an empty body, so not even an idempotency key is
  // written.
  api->SendRequest<JSONNode>("https://dev.test/api/tournament/y", {}, http::Method::Get, {}, {}, false);
  ASSERT_EQ(http.Sent().size(), 2u);
  const JSONNode body = JSONNode::Parse(http.Sent()[0].body).value();
  EXPECT_EQ(body.Keys(), (std::vector<std::string>{"id", "name", "idempotentKey"}));
  // The list is compared whole, so this also shows that no ip header is sent on this path.
  EXPECT_EQ(http.Sent()[0].headers, (std::vector<http::Header>{{"Authorization", "b T1"}, kJson}));
  EXPECT_TRUE(http.Sent()[1].body.empty());
}

TEST_F(OtherSubsystemsCalls, WaitForResponseSendsABasicRequestAndAnswersThroughTheFrame) {
  // The request is built first and handed over separately, so a caller can prepare it before it is
  // sent. GetFullURL turns the path into the address.
  http::Request request = api->GetBasicRequest(api->_api.GetFullURL("/wallet/custom"), http::Method::Get);
  // An HTTP success whose body says status false. It has to reach the failure callback, which
  // receives the server's message "nope".
  http.Queue(http::FakeReply::Ok(R"({"status":false,"message":"nope"})"));
  Outcome o;
  api->WaitForResponse<JSONNode>(request, Ok<JSONNode>(o, [](auto& n) { return n.ToString(); }), Failed(o), true, true);
  http.Drain();
  EXPECT_EQ(o.failed, "nope");
}

}  // namespace
