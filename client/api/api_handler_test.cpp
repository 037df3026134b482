// Answer handling of the request frame: envelope and plain answers, refusals,
// bad answers, missing answers and the log-in from another device.
#include "client/api/api_handler.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "tests/api_support/api_test_fixture.h"
#include "client/services/localized_text.h"

namespace {

using http::FakeReply;
using http::RequestState;

// Replies are queued before the call that consumes them, and callbacks run during Drain, so each
// test follows the order queue, call, drain, check.
class AnswerHandling : public ApiFixture {
 protected:
  // An envelope call that must get an answer (its missing answer is the backend's failure).
  Outcome UserNameCheck(FakeReply reply) {
    // The callbacks write into this local by reference, so Drain has to run before the function
    // returns; a later answer would write to an object that is gone.
    Outcome o;
    http.Queue(std::move(reply));
    api->CheckUserNameAvailability("ann", Ok<UsernameVerification>(o, [](auto& v) { return v.message; }), Failed(o));
    http.Drain();
    return o;
  }
};

// Walks the envelope branch of WaitForResponse: the flag alone decides between success and
// refusal, and the HTTP status plays no part.
TEST_F(AnswerHandling, EnvelopeAnswers) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::optional<std::string> ok, failed;
  };
  // Named because it serves twice, as the reply and as the expected text: with an empty "message"
  // the handler passes on the body itself.
  const std::string refusedWithoutMessage = R"({"status":false,"message":""})";
  // Each row fills one of the two results. The empty one is a check as well, since it demands that
  // the other callback stayed silent.
  const Case cases[] = {
      {"accepted", FakeReply::Ok(R"({"status":true,"message":"","data":{"status":true,"message":"free"}})"), "free", {}},
      {"refused with a message", FakeReply::Ok(R"({"status":false,"message":"Name taken"})"), {}, "Name taken"},
      {"refused without a message gives the body", FakeReply::Ok(refusedWithoutMessage), {}, refusedWithoutMessage},
      {"no status is a refusal", FakeReply::Ok(R"({"message":"odd"})"), {}, "odd"},
      {"an error status with an envelope", FakeReply::Status(400, R"({"status":false,"message":"Bad name"})"), {}, "Bad name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = UserNameCheck(c.reply);
    // Compares optionals, so an unset expectation matches only a callback that never ran.
    EXPECT_EQ(o.ok, c.ok);
    EXPECT_EQ(o.failed, c.failed);
  }
}

// Every row ends in the same fixed text for the player, while the fragment that tells the cases
// apart is looked for in the log alone.
TEST_F(AnswerHandling, BadAnswersAreClearFailures) {
  struct Case {
    const char* name;
    FakeReply reply;
    const char* fragment;
  };
  // The first three rows fail in the handler itself. The last two pass the envelope with a true
  // status and fail later, while the data is read into the record, which shows that an exception
  // from the deliver step is caught too.
  const Case cases[] = {
      {"not JSON", FakeReply::Status(502, "<html>Bad Gateway</html>"), "not JSON"},
      {"empty", FakeReply::Ok(""), "empty"},
      {"status of the wrong kind", FakeReply::Ok(R"({"status":"maybe"})"), "\"status\" is not a flag"},
      {"data of the wrong kind", FakeReply::Ok(R"({"status":true,"data":{"status":{"x":1}}})"), "field 'status'"},
      {"data missing", FakeReply::Ok(R"({"status":true})"), "expected an object, got null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to exist before the call, because the error is logged while the answer is being handled.
    dflog::Capture log;
    const Outcome o = UserNameCheck(c.reply);
    EXPECT_FALSE(o.ok);
    // Stops the row here when nothing failed, since the next line dereferences the optional.
    ASSERT_TRUE(o.failed);
    EXPECT_EQ(*o.failed, Localize(APIHandler::kUnreadableAnswerText)) << "the player sees no parser internals";
    EXPECT_TRUE(log.Contains(dflog::Level::Error, c.fragment)) << "the log has them";
  }
}

// In the plain form the whole body is the result and there is no "status" flag to consult; HTTP
// 200 alone marks success.
TEST_F(AnswerHandling, PlainAnswers) {
  {
    Outcome o;
    http.Queue(FakeReply::Ok(R"({"url":"https://files.test/id.jpg","success":true})"));
    api->UploadData({{"a", "1"}}, Ok<APIHandler::Request>(o, [](auto& r) { return r.url; }), Failed(o));
    http.Drain();
    EXPECT_EQ(o.ok, "https://files.test/id.jpg");
  }
  {
    Outcome o;
    // A top-level array has no "message" to look up, yet it must still pass the duplicate check
    // and be delivered whole.
    http.Queue(FakeReply::Ok(R"([{"amount":5},{"amount":7}])"));
    api->GetWalletTransaction<std::vector<JSONNode>>(
        Ok<std::vector<JSONNode>>(o, [](auto& list) { return std::to_string(list.size()); }), Failed(o));
    http.Drain();
    EXPECT_EQ(o.ok, "2") << "a list answer reads as a list";
  }
  {
    Outcome o;
    // This body is not JSON, but under a 404 the plain form hands it over as the failure text
    // instead of reporting a parse error.
    http.Queue(FakeReply::Status(404, "Cannot POST /uploadUserData"));
    api->UploadData({{"a", "1"}}, Ok<APIHandler::Request>(o, [](auto& r) { return r.url; }), Failed(o));
    http.Drain();
    EXPECT_EQ(o.failed, "Cannot POST /uploadUserData");
  }
}

// Covers mustResponse without an onNoAnswer of its own: the handler raises
// OnFailedConnectToBackend and skips the caller's callback.
TEST_F(AnswerHandling, AMissingAnswerOfACallThatMustBeAnsweredIsTheBackendsFailure) {
  int backendFailures = 0;
  // Listens beside the manager's own reaction, so the event and the pop-up are checked separately.
  api->aPIHandler.OnFailedConnectToBackend.AddListener([&] { ++backendFailures; });
  const Outcome o = UserNameCheck(FakeReply::Failure(RequestState::ConnectionTimedOut, "Connection timed out"));
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.failed) << "the caller's failure callback is not called";
  EXPECT_EQ(backendFailures, 1);
  ASSERT_NE(env.LastShown(), nullptr);
  EXPECT_EQ(env.LastShown()->title, "Request Error");
  EXPECT_EQ(env.LastShown()->text, "Failed connect to backend server");

  // Emptied so that the check below sees only what the second failure shows.
  env.shown.clear();
  env.scene = "MainMenu";
  UserNameCheck(FakeReply::Failure(RequestState::TimedOut, "Operation timed out"));
  EXPECT_TRUE(env.shown.empty()) << "the pop-up belongs to the start-up scene only";
}

// The balance call is not treated as one that must be answered, so the same kind of failure
// reaches onFailed. The caller gets the fixed text and not the transport's "Couldn't connect to
// server".
TEST_F(AnswerHandling, AMissingAnswerOfTheBalanceReachesTheCaller) {
  Outcome o;
  http.Queue(FakeReply::Failure(RequestState::Error, "Couldn't connect to server"));
  api->GetBalance(Ok<Callback::Wallet>(o, [](auto& w) { return w.currency; }), Failed(o));
  http.Drain();
  EXPECT_EQ(o.failed, Localize(APIHandler::kUnreadableAnswerText));
}

// The success callback runs inside the handler's try block, so its exception is logged and turned
// into a failure. One call can therefore start its success callback and still end in the failure
// callback.
TEST_F(AnswerHandling, ACallbackThatThrowsEndsInTheFailureCallback) {
  Outcome o;
  http.Queue(FakeReply::Ok(R"({"status":true,"data":{"balance":3,"currency":"KES"}})"));
  dflog::Capture log;
  api->GetBalance([](const Callback::Wallet&) { throw std::runtime_error("widget gone"); }, Failed(o));
  http.Drain();
  EXPECT_EQ(o.failed, Localize(APIHandler::kUnreadableAnswerText));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "widget gone"));
}

// The duplicate check runs ahead of the envelope reading. Otherwise the second body, which is not
// JSON, would end as an unreadable answer and the first as an ordinary refusal.
TEST_F(AnswerHandling, AnAnswerSayingTheAccountIsInUseElsewhereLogsThePlayerOut) {
  const char* duplicate[] = {
      R"({"status":false,"message":"User already logged in on another device"})",
      "Error: already logged in",  // not JSON: the text itself decides
  };
  for (const char* body : duplicate) {
    SCOPED_TRACE(body);
    env.shown.clear();
    const Outcome o = UserNameCheck(FakeReply::Status(401, body));
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(o.failed) << "neither callback runs";
    ASSERT_NE(env.LastShown(), nullptr);
    EXPECT_EQ(env.LastShown()->title, "Duplicate Login");
    EXPECT_EQ(env.LastShown()->text, "This account is active on another device, return to login");
    // Presses the pop-up's button by hand; the move to the log-in state is expected only as a
    // result of that.
    env.LastShown()->onButton();
    EXPECT_EQ(env.states.back(), api_state::TAVRINLOGIN);
  }
  // The loop clears the shown boxes but not these counters, so two bodies add up to two.
  EXPECT_EQ(env.clearedWidgets, 2);
  EXPECT_EQ(env.logoutsArmed, 2);
}

// A start with a stored session sends a request under the old token and logs in at the
// same time: the server ends the old token as it answers the log-in, so the request's
// "session ended" is the old session's and logs nobody out; the next one is heeded.
TEST_F(AnswerHandling, ASessionEndedUnderTheSessionALogInReplacedLogsNobodyOut) {
  // The delimiter x is needed because the text contains a closing bracket followed by a quote,
  // which would end a plain raw string early.
  const char* ended = R"x({"status":false,"message":"Your session has ended (you already logged in on another device)"})x";
  Outcome check;
  http.Queue(FakeReply::Status(401, ended));
  api->CheckUserNameAvailability("ann", Ok<UsernameVerification>(check, [](auto& v) { return v.message; }), Failed(check));
  http.Queue(FakeReply::Ok(R"({"message":"already logged in"})"));
  api->GetFormationsData();
  http.Queue(FakeReply::Ok(R"({"status":false,"message":"Wrong password"})"));
  // Sent last but before Drain, so both earlier requests are already out under the old session
  // when their answers are handled. The log-in itself is refused here, which shows that sending it
  // is enough to make them outdated.
  LoginInfo login("ann");
  api->LoginAuthRequest(login, {}, {});
  http.Drain();
  EXPECT_EQ(env.logoutsArmed, 0);
  // LastShown may be null when no box was opened, hence the test before reading the title; the
  // refused log-in may leave a box of its own.
  EXPECT_EQ(env.LastShown() ? env.LastShown()->title : "", "") << "no Duplicate Login";
  EXPECT_TRUE(check.failed) << "the request fails as any refused one does";

  // This request goes out after the log-in, so the same body now counts: no failure text arrives
  // and one log-out is armed.
  EXPECT_EQ(UserNameCheck(FakeReply::Status(401, ended)).failed, std::nullopt);
  EXPECT_EQ(env.logoutsArmed, 1) << "under the current session it is heeded";
}

// The marker sits in data[0].betType while the top-level "message" is "ok". A search over the
// whole body would log the player out for it.
TEST_F(AnswerHandling, TextInsideListedDataNeverLogsThePlayerOut) {
  Outcome o;
  http.Queue(FakeReply::Ok(
      R"({"status":true,"message":"ok","data":[{"_id":"e1","betType":"already logged in"}]})"));
  api->GetHighlightedTable(Ok<std::vector<EventResponse>>(o, [](auto& list) { return list[0].betType; }), Failed(o));
  http.Drain();
  EXPECT_EQ(o.ok, "already logged in");
  EXPECT_EQ(env.logoutsArmed, 0);
}

// These calls take no callbacks; their outcome is read from the manager's own message and from the
// environment.
TEST_F(AnswerHandling, DirectHandlersRunTheSameDuplicateCheckAndKeepTheMessage) {
  http.Queue(FakeReply::Ok(R"({"status":false,"message":"Not found"})"));
  api->GetPlayersRequest();
  http.Drain();
  EXPECT_EQ(api->message, "Not found");

  http.Queue(FakeReply::Ok(R"({"message":"already logged in"})"));
  api->GetFormationsData();
  http.Drain();
  EXPECT_EQ(env.logoutsArmed, 1);
  // Differs from the callback path tested above, where each duplicate notice also cleared the
  // widgets.
  EXPECT_EQ(env.clearedWidgets, 0) << "the manager path leaves the widgets";
  ASSERT_NE(env.LastShown(), nullptr);
  EXPECT_EQ(env.LastShown()->title, "Duplicate Login");
}

// The amount arrives as the string "1500" inside an object and is delivered as a plain int. An
// object without the field must fail with its name in the log, not deliver zero.
TEST_F(AnswerHandling, PrizePoolUnwrapsItsAmount) {
  Outcome o;
  http.Queue(FakeReply::Ok(R"({"status":true,"data":{"prizepoolAmount":"1500"}})"));
  api->GetPrizePool("L1", Ok<int>(o, [](int v) { return std::to_string(v); }), Failed(o));
  http.Queue(FakeReply::Ok(R"({"status":true,"data":{}})"));
  Outcome missing;
  api->GetPrizePool("L1", Ok<int>(missing, [](int v) { return std::to_string(v); }), Failed(missing));
  // Created after the calls but before Drain, which is early enough because the answers are only
  // handled there.
  dflog::Capture log;
  http.Drain();
  EXPECT_EQ(o.ok, "1500");
  ASSERT_TRUE(missing.failed);
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "prizepoolAmount"));
}

// Expects exactly one removal for one handled answer, so a second or a missing call would both
// show.
TEST_F(AnswerHandling, TheLoadingOverlayGoesOnceAnAnswerIsHandled) {
  UserNameCheck(FakeReply::Ok(R"({"status":true,"data":{"status":true}})"));
  EXPECT_EQ(env.loadingRemoved, (std::vector<std::string>{""}));
}

// The manager goes away between sending and answering. Draining afterwards must reach neither
// callback, although the reply itself is a valid success.
TEST_F(AnswerHandling, AnswersForADestroyedManagerAreDropped) {
  Outcome o;
  http.Queue(FakeReply::Ok(R"({"status":true,"data":{"status":true,"message":"late"}})"));
  api->CheckUserNameAvailability("ann", Ok<UsernameVerification>(o, [](auto& v) { return v.message; }), Failed(o));
  api.reset();
  http.Drain();
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(o.failed);
}

}  // namespace
