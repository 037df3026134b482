// A forgotten password or user name over the wire, as the player and as a cheating client
// would ask: unknown names and numbers, another player's code, wrong, spent and expired
// codes, a flood from one address.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "servers/game/backend.h"
#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

// GoogleTest builds this anew for each test. The clock and outbox are declared before the server,
// which reaches both through its options: members are destroyed in reverse order, so they outlive
// it.
class Recovery : public ::testing::Test {
 protected:
  std::int64_t clock = 1'800'000'000;
  std::shared_ptr<game::SandboxOutbox> outbox = std::make_shared<game::SandboxOutbox>();
  server::TestServer server{[this](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    game::GameOptions options;
    // Read at each call, so adding to clock in a test ages codes on the running server without
    // waiting.
    options.now = [this] { return clock; };
    auto providers = std::make_shared<game::PaymentProviders>(game::PaymentProviders::Sandboxes());
    providers->codes = outbox;
    options.payments = providers;
    m.push_back(std::make_unique<game::GameModule>(options));
    return m;
  }, [](server::ServerConfig& c) {
    c.passwordPasses = 1;
    c.passwordMemoryKiB = 64;
  }};

  // Escapes only plus and space, so "+254 712" becomes "%2B254%20712"; a bare plus would decode as
  // a space. Values holding & or = would break the form, so tests must avoid them.
  static std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
      std::string value;
      for (char c : v) value += c == '+' ? std::string("%2B") : c == ' ' ? std::string("%20") : std::string(1, c);
      out += (out.empty() ? "" : "&") + k + "=" + value;
    }
    return out;
  }
  st::HttpReply Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
    return st::Call(server.Port(), "POST", path, Form(fields), {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  static json Body(const st::HttpReply& r) { return json::parse(r.body, nullptr, false); }
  // A failed ASSERT_EQ returns from this helper only; the calling test goes on.
  void Register(const std::string& name, const std::string& whatsapp) {
    ASSERT_EQ(Body(Post("/api/auth/registerWithTavrim", {{"userName", name}, {"password", "secret1"}, {"confirmPassword", "secret1"},
                                                          {"countryOfRecidence", "Kenya"}, {"whatsapp", whatsapp}}))["status"],
              true);
  }
  // The key depends on name and password, so logging in again with the same pair repeats it: ann
  // with secret1 gives "k-annsecret1".
  st::HttpReply LogIn(const std::string& name, const std::string& password) {
    return st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                    json{{"userName", name}, {"password", password}, {"idempotentKey", "k-" + name + password}}.dump(),
                    {{"Content-Type", "application/json"}});
  }
  json AskCode(const std::string& name, const std::string& mobile) {
    return Body(Post("/api/auth/forgotpassword", {{"userName", name}, {"mobile", mobile}}));
  }
  json Reset(const std::string& name, const std::string& code, const std::string& password = "fresh-pass") {
    return Body(Post("/api/auth/resetPassword", {{"userName", name}, {"code", code}, {"password", password}, {"confirmPassword", password}}));
  }
  // The code of the last message the outbox sent to `mobile`.
  std::string CodeSentTo(const std::string& mobile) {
    // Stays empty when nothing went to the number. The code is taken as the text's last word, so
    // the message must keep ending with it.
    std::string code;
    for (const auto& m : outbox->Messages())
      if (m.mobile == mobile) code = m.text.substr(m.text.rfind(' ') + 1);
    return code;
  }
};

TEST_F(Recovery, TheCodeSentToTheRegisteredNumberSetsANewPasswordOnceAndEndsOldSessions) {
  Register("ann", "+254712345678");
  const st::HttpReply before = LogIn("ann", "secret1");
  const std::string token = Body(before)["data"]["token"];
  const json asked = AskCode("ANN", "+254 712 345678");  // the name's case and the number's spaces aside
  EXPECT_EQ(asked["status"], true);
  ASSERT_EQ(outbox->Messages().size(), 1u);
  const std::string code = CodeSentTo("+254712345678");
  ASSERT_EQ(code.size(), 6u) << outbox->Messages()[0].text;

  // Five characters fail the length check before the code is looked up, so no attempt is counted
  // and the code stays good for the next call.
  EXPECT_EQ(Reset("ann", code, "short")["status"], false) << "the password rules hold";
  const json changed = Reset("ann", code);
  EXPECT_EQ(changed["status"], true) << changed.dump();
  EXPECT_EQ(st::Call(server.Port(), "GET", "/api/auth/checkAuthentication", "", {{"Authorization", "b " + token}}).status, 401)
      << "the session opened with the old password is over";
  EXPECT_NE(Body(LogIn("ann", "secret1"))["status"], true);
  EXPECT_EQ(LogIn("ann", "fresh-pass").status, 200);
  EXPECT_TRUE(Body(LogIn("ann", "fresh-pass"))["data"].contains("token"));
  // The password is long enough, so the refusal comes from the deleted password_resets row.
  EXPECT_EQ(Reset("ann", code, "third-pass")["status"], false) << "a code is spent once";
}

TEST_F(Recovery, TheAnswerIsTheSameWhetherOrNotAnAccountMatches) {
  Register("ann", "+254712345678");
  const json right = AskCode("ann", "+254712345678");
  // Past the 30-second interval between codes, so the missing second message below can't be put
  // down to that wait.
  clock += 60;
  struct Case {
    const char* name;
    const char* user;
    const char* mobile;
  } cases[] = {{"nobody has the name", "nobody", "+254712345678"},
               {"the name, another number", "ann", "+254700000001"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AskCode(c.user, c.mobile), right);
  }
  EXPECT_EQ(outbox->Messages().size(), 1u) << "only the registered number gets a code";
  // Seven digits can't equal a six-digit code. The two refusals arise at different steps: no
  // account for nobody, a digest mismatch for ann, whose code has 840 of its 900 seconds left.
  EXPECT_EQ(Reset("nobody", "0000000"), Reset("ann", "0000000")) << "a wrong code says nothing of the account either";
}

TEST_F(Recovery, WrongExpiredAndAnotherPlayersCodesChangeNothing) {
  Register("bob", "+254799999990");
  // Attempts are compared with 5 before the digest: four wrong codes leave 4 and the right one
  // passes, a fifth leaves 5 and even the right one is refused. Sixteen minutes is 960 seconds
  // against a lifetime of 900.
  struct Case {
    const char* name;
    int wrongFirst;       // wrong codes typed before the right one
    std::int64_t later;   // seconds between the code and its use
    bool bobsCode;        // ann's name with the code sent to bob
    bool changes;
  } cases[] = {
      {"the right code", 0, 0, false, true},
      {"after four wrong ones", 4, 0, false, true},
      {"after five wrong ones", 5, 0, false, false},
      {"expired", 0, 16 * 60, false, false},
      {"another player's", 0, 0, true, false},
  };
  // Gives each case its own account and reset row: 0 makes ann0 with +254712345600. No account
  // then passes ten recovery requests, and the address spends 19 of its thirty.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A player of the case's own, with a number of its own.
    const std::string ann = "ann" + std::to_string(n), number = "+25471234560" + std::to_string(n++);
    Register(ann, number);
    // In bob's case ann has no reset row at all, so her refusal comes before any digest is
    // compared.
    AskCode(c.bobsCode ? "bob" : ann, c.bobsCode ? "+254799999990" : number);
    const std::string code = CodeSentTo(c.bobsCode ? "+254799999990" : number);
    ASSERT_EQ(code.size(), 6u);
    // Switches the guess when the real code is 000000, so it is surely wrong and each pass adds
    // one attempt.
    for (int i = 0; i < c.wrongFirst; ++i) EXPECT_EQ(Reset(ann, code == "000000" ? "111111" : "000000")["status"], false);
    clock += c.later;
    const bool changed = Reset(ann, code, "fresh-pass")["status"] == true;
    EXPECT_EQ(changed, c.changes);
    EXPECT_EQ(Body(LogIn(ann, "fresh-pass"))["data"].contains("token"), c.changes);
    EXPECT_EQ(Body(LogIn(ann, "secret1"))["data"].contains("token"), !c.changes);
  }
}

TEST_F(Recovery, AForgottenUserNameGoesToTheNumberItWasRegisteredWith) {
  Register("ann", "+254712345678");
  const json right = Body(Post("/api/auth/getUsername", {{"mobile", "+254712345678"}}));
  EXPECT_EQ(right["status"], true);
  ASSERT_EQ(outbox->Messages().size(), 1u);
  EXPECT_EQ(outbox->Messages()[0].mobile, "+254712345678");
  EXPECT_EQ(outbox->Messages()[0].text, "Your Disc Football user name is ann");
  EXPECT_EQ(Body(Post("/api/auth/getUsername", {{"mobile", "+254700000001"}})), right) << "an unknown number: the same answer";
  EXPECT_EQ(outbox->Messages().size(), 1u);
}

TEST_F(Recovery, AFloodFromOneAddressIsRefused) {
  Register("ann", "+254712345678");
  // One account: ten an hour, whatever the address has left; one code for them all.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Post("/api/auth/forgotpassword", {{"userName", "ann"}, {"mobile", "+254712345678"}}).status, 200);
  EXPECT_EQ(Post("/api/auth/forgotpassword", {{"userName", "ann"}, {"mobile", "+254712345678"}}).status, 429);
  // The clock stands still here, so the nine later requests that were allowed fall within 30
  // seconds of the first code and send none, though they answer 200.
  EXPECT_EQ(outbox->Messages().size(), 1u) << "a code every half minute at most";
  int refused = 0;
  for (int i = 0; i < 35; ++i) {
    // A new name each time keeps the per-account limit out of it, leaving the address's to refuse.
    // Eleven of the thirty are used by now, so about nineteen pass and sixteen don't.
    const st::HttpReply r = Post("/api/auth/forgotpassword", {{"userName", "user" + std::to_string(i)}, {"mobile", "+254712345678"}});
    if (r.status == 429) ++refused;
  }
  EXPECT_GE(refused, 10) << "thirty an hour from one address";
  // The key "number:254712345678" is new to the account limiter, so this 429 comes from the
  // address.
  EXPECT_EQ(Post("/api/auth/getUsername", {{"mobile", "+254712345678"}}).status, 429) << "the user-name road shares the limit";
  EXPECT_EQ(outbox->Messages().size(), 1u);
}

}  // namespace
