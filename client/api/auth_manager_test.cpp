// The log-in session: typed and stored credentials, the token and stored keys,
// the next game state, re-sends of an unanswered log-in, and registration.
#include "client/api/auth_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/api_support/api_test_fixture.h"

namespace {

using http::FakeReply;
using http::RequestState;

// Log-in answer with its own status true; the token T1 inside data is what later shows up as "b
// T1".
const char* kAccepted = R"({"status":true,"message":"ok","data":{"userName":"ann","token":"T1","countryOfRecidence":"Kenya","userCurrency":"KES"}})";

class Session : public ApiFixture {
 protected:
  // The base comes first because it builds the manager that auth is given. The player's record is
  // shared between tests and has to be emptied.
  void SetUp() override {
    ApiFixture::SetUp();
    MainUser::ResetPlayerData();
    auth = std::make_unique<AuthManager>(*api, env);
  }
  void TearDown() override {
    // auth holds a reference to the manager, so it goes before the base destroys it.
    auth.reset();
    MainUser::ResetPlayerData();
    ApiFixture::TearDown();
  }
  std::size_t LoginsSent() const {
    std::size_t n = 0;
    // Matching on the end of the address leaves other calls out of the count; a match adds 1, a
    // miss 0.
    for (const auto& r : http.Sent()) n += r.url.ends_with("/auth/loginwithTavrin");
    return n;
  }
  std::unique_ptr<AuthManager> auth;
};

TEST_F(Session, ATypedLogInStoresTheSessionAndMovesOn) {
  struct Case {
    int loginsBefore;
    int nextState;
  };
  // Both rows run through the same auth, which also shows that a finished log-in does not block
  // the next. The states are cleared per row because the whole list is compared: one state change
  // per log-in, not just the right last one.
  for (const Case c : {Case{0, api_state::TUTORIAL}, Case{1, api_state::LOGINCOMPLETE}}) {
    SCOPED_TRACE(c.loginsBefore);
    env.loginCount = c.loginsBefore;
    env.states.clear();
    http.Queue(FakeReply::Ok(kAccepted));
    auth->LogIn("ann", "pw");
    http.Drain();
    EXPECT_EQ(APIManager::token, "b T1");
    ASSERT_TRUE(MainUser::Authenticated());
    EXPECT_EQ(MainUser::GetPlayerData()->userCurrency, "KES");
    EXPECT_EQ(env.userName, "ann");
    EXPECT_EQ(env.password, "pw");
    EXPECT_EQ(env.loginCount, c.loginsBefore + 1);
    EXPECT_EQ(env.country, "Kenya");
    EXPECT_FALSE(env.offline);
    EXPECT_EQ(env.states, (std::vector<int>{c.nextState}));
    EXPECT_EQ(env.topics.back(), "general");
  }
}

TEST_F(Session, AnAutomaticLogInUsesTheStoredCredentials) {
  env.userName = "ann";
  env.password = "stored-pw";
  env.pushToken = "push-1";
  http.Queue(FakeReply::Ok(kAccepted));
  auth->AutoLogin();
  // The recording environment notes message and tag joined by a bar. The tag must be "auth", as
  // every outcome removes the overlay under it.
  EXPECT_EQ(env.loadingShown, (std::vector<std::string>{"Page.Login.LoggingIn|auth"}));
  // The request is already out before Drain, which then delivers the answer.
  ASSERT_EQ(http.Sent().size(), 1u);
  const JSONNode body = JSONNode::Parse(http.Last().body).value();
  EXPECT_EQ(body["userName"].Value(), "ann");
  EXPECT_EQ(body["password"].Value(), "stored-pw");
  EXPECT_EQ(body["fcmToken"].Value(), "push-1");
  http.Drain();
  EXPECT_EQ(env.states.back(), api_state::TUTORIAL);
}

TEST_F(Session, MissingCredentialsSendNothing) {
  // A stored name alone is not enough. The stored path changes the state without a pop-up, while
  // the typed one below shows a pop-up and leaves the state alone.
  env.userName = "ann";  // no stored password
  auth->AutoLogin();
  EXPECT_TRUE(http.Sent().empty());
  EXPECT_EQ(env.states, (std::vector<int>{api_state::TAVRINLOGIN}));

  auth->LogIn("ann", "");
  EXPECT_TRUE(http.Sent().empty());
  ASSERT_NE(env.LastShown(), nullptr);
  EXPECT_EQ(env.LastShown()->title, "Login Failed");
  EXPECT_EQ(env.LastShown()->text, "User Name or Password is empty");
}

TEST_F(Session, ARefusedLogInShowsTheServersReason) {
  std::string reason;
  auth->OnLoginFailed.AddListener([&](const std::string& r) { reason = r; });
  // An HTTP success whose own status is false counts as a refusal: it goes to the failure path
  // with the server's message and is not sent again.
  http.Queue(FakeReply::Ok(R"({"status":false,"message":"Wrong password"})"));
  auth->LogIn("ann", "bad");
  http.Drain();
  EXPECT_EQ(reason, "Wrong password");
  EXPECT_EQ(env.loginPages, 1);
  ASSERT_NE(env.LastShown(), nullptr);
  EXPECT_EQ(env.LastShown()->title, "Login Failed");
  EXPECT_EQ(env.LastShown()->text, "Wrong password");
  EXPECT_FALSE(MainUser::Authenticated());
  // Without this removal the overlay would stay over the pop-up that gives the reason.
  EXPECT_NE(std::find(env.loadingRemoved.begin(), env.loadingRemoved.end(), "auth"), env.loadingRemoved.end());
}

TEST_F(Session, AnUnansweredLogInIsSentAgainWithGrowingPausesAndALimit) {
  // The default reply serves each request, so no send ever gets an answer.
  http.SetDefault(FakeReply::Failure(RequestState::Error, "Couldn't connect to server"));
  std::string reason;
  auth->OnLoginFailed.AddListener([&](const std::string& r) { reason = r; });
  auth->LogIn("ann", "pw");
  http.Drain();
  std::vector<double> pauses;
  std::string firstKey;
  // A pass runs the pending timer, which sends again, and Drain delivers the next failure, which
  // sets the next timer. The loop ends by itself once the limit is hit and no timer is added. The
  // pop-up is checked in each pass, since the player is told before each re-send.
  while (!env.timers.empty()) {
    pauses.push_back(env.timers.front().first);
    ASSERT_EQ(env.shown.back().title, "Request Error");
    env.RunTimers();
    http.Drain();
  }
  EXPECT_EQ(pauses, (std::vector<double>{1, 2, 4, 8, 16}));
  // One first send and five re-sends make six requests.
  EXPECT_EQ(LoginsSent(), 1u + AuthManager::kMaxResends);
  EXPECT_EQ(reason, "Failed connect to backend server");

  std::set<std::string> keys;
  // A set keeps equal keys once, so six bodies must leave a single entry; a key made anew per send
  // would leave six.
  for (const auto& r : http.Sent()) keys.insert(JSONNode::Parse(r.body).value()["idempotentKey"].Value());
  EXPECT_EQ(keys.size(), 1u) << "the re-sends are the same action";
}

TEST_F(Session, ALogInAnsweredAfterAReSendGoesOn) {
  // A timeout is handled like a failed connection: both count as no answer and start the pause.
  http.Queue(FakeReply::Failure(RequestState::TimedOut, "Operation timed out"));
  http.Queue(FakeReply::Ok(kAccepted));
  auth->LogIn("ann", "pw");
  http.Drain();
  env.RunTimers();
  http.Drain();
  EXPECT_EQ(LoginsSent(), 2u);
  EXPECT_EQ(APIManager::token, "b T1");
  // A success must leave no timer behind, or a further log-in would go out after the player is in.
  EXPECT_TRUE(env.timers.empty());
}

// The refused log-in leaves its credentials in userInfo. A later failure of an unrelated call must
// not bring them back out, so the count stays at 1 even after timers have run.
TEST_F(Session, OtherCallsMissingAnswersDoNotSendALogIn) {
  http.Queue(FakeReply::Ok(R"({"status":false,"message":"Wrong password"})"));
  auth->LogIn("ann", "bad");
  http.Drain();
  http.Queue(FakeReply::Failure(RequestState::Error, "Couldn't connect to server"));
  api->CheckUserNameAvailability("bob", {}, {});
  http.Drain();
  env.RunTimers();
  http.Drain();
  EXPECT_EQ(LoginsSent(), 1u);
}

TEST_F(Session, TheRedirectWaitsForTheContentDownload) {
  env.assetsDone = false;
  http.Queue(FakeReply::Ok(kAccepted));
  auth->LogIn("ann", "pw");
  http.Drain();
  // The log-in itself has succeeded, but the state must not change until FinishAssets; the pop-up
  // explains the wait.
  EXPECT_TRUE(env.states.empty());
  EXPECT_EQ(env.LastShown()->title, "Login Success");
  EXPECT_EQ(env.LastShown()->text, "Waiting for assets downloading completion");
  EXPECT_NE(std::find(env.loadingRemoved.begin(), env.loadingRemoved.end(), "auth"), env.loadingRemoved.end())
      << "the pop-up's Ok can be pressed";
  env.FinishAssets();
  EXPECT_EQ(env.states, (std::vector<int>{api_state::TUTORIAL}));
}

TEST_F(Session, RegistrationChecksComeInOrder) {
  struct Case {
    std::string name, gender, password, confirm, country, message;
  };
  // A row breaks the rule it names, and some break later ones as well: the first has everything
  // empty and must still ask for the name, the third lacks both passwords and must ask for the
  // first of them.
  const Case cases[] = {
      {"", "", "", "", "", "Please Enter User Name"},
      {"ann", "", "pw", "pw", "Kenya", "Please Select Gender"},
      {"ann", "f", "", "", "Kenya", "Please Enter Password"},
      {"ann", "f", "pw", "", "Kenya", "Please Enter Confirm Password"},
      {"ann", "f", "pw", "px", "Kenya", "Your Password does not match!"},
      {"ann", "f", "pw", "pw", "", "Please Select Your Country"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auth->Register(c.name, c.password, c.confirm, c.country, c.gender, "+254");
    EXPECT_EQ(auth->message, c.message);
    ASSERT_NE(env.LastShown(), nullptr);
    EXPECT_EQ(env.LastShown()->title, "Request Failed");
    EXPECT_EQ(env.LastShown()->text, c.message);
  }
  // Checked once after the loop, so it covers all the rows together.
  EXPECT_TRUE(http.Sent().empty());
}

TEST_F(Session, RegistrationReportsWhatTheServerSaid) {
  struct Case {
    FakeReply reply;
    std::string title, text;
  };
  // Three ways to an outcome: accepted, refused inside a successful answer, and refused by HTTP
  // status, where the body text becomes the message. The middle row would pass for a success if
  // just the HTTP status were looked at.
  const Case cases[] = {
      {FakeReply::Ok(R"({"status":true,"message":"Account created"})"), "Registration Successfull", "Account created"},
      {FakeReply::Ok(R"({"status":false,"message":"User already exists"})"), "Registration Failed", "User already exists"},
      {FakeReply::Status(422, "Invalid country"), "Registration Failed", "Invalid country"},
  };
  int submitted = 0;
  auth->onSubmit.AddListener([&] { ++submitted; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    http.Queue(c.reply);
    auth->Register("ann", "pw", "pw", "Kenya", "f", "+254");
    http.Drain();
    ASSERT_NE(env.LastShown(), nullptr);
    EXPECT_EQ(env.LastShown()->title, c.title);
    EXPECT_EQ(env.LastShown()->text, c.text);
  }
  // Once per registration, whether it was accepted or refused.
  EXPECT_EQ(submitted, 3);
}

}  // namespace
