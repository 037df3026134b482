// The account's e-mail address proven by a code, as the player and as a cheating client
// would try it: no session, another player's code, wrong, spent and expired codes, bad
// addresses, a flood of codes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "servers/game/backend.h"
#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

// Drives a test server over HTTP with a hand-moved clock, predictable codes and an outbox the
// tests can read. Players register, log in, ask and activate through the same routes a client
// uses.
class EmailCodes : public ::testing::Test {
 protected:
  std::int64_t clock = 1'800'000'000;
  int players_ = 0;
  int codes_ = 0;
  std::shared_ptr<game::SandboxOutbox> outbox = std::make_shared<game::SandboxOutbox>();
  // Declared last, so it is destroyed first: its lambdas hold this and use the clock, counter and
  // outbox above.
  server::TestServer server{[this](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    game::GameOptions options;
    options.now = [this] { return clock; };
    auto providers = std::make_shared<game::PaymentProviders>(game::PaymentProviders::Sandboxes());
    providers->codes = outbox;
    // Each code differs from the last, so one player's code is never another's by chance.
    providers->newCode = [this] { return std::to_string(100000 + ++codes_); };
    options.payments = providers;
    m.push_back(std::make_unique<game::GameModule>(options));
    return m;
  }, [](server::ServerConfig& c) {
    c.passwordPasses = 1;
    c.passwordMemoryKiB = 64;
  }};

  static json Body(const st::HttpReply& r) { return json::parse(r.body, nullptr, false); }
  // A new player's session token.
  std::string Player(const std::string& name) {
    // %2B is the form-encoded plus sign; a bare one would decode as a space. The counter gives
    // each player another number: the first gets +254710000001.
    const std::string form = "userName=" + name + "&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya&whatsapp=%2B2547" +
                             std::to_string(10000000 + ++players_);
    EXPECT_EQ(Body(st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim", form,
                            {{"Content-Type", "application/x-www-form-urlencoded"}}))["status"],
              true);
    const auto r = st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                            json{{"userName", name}, {"password", "secret1"}, {"idempotentKey", "k-" + name}}.dump(),
                            {{"Content-Type", "application/json"}});
    return Body(r)["data"].value("token", "");
  }
  // The address goes into the form unescaped, so keep &, + and % out of it.
  json Ask(const std::string& token, const std::string& email) {
    return Body(st::Call(server.Port(), "POST", "/api/auth/resendVerificationEmail", "email=" + email,
                         {{"Content-Type", "application/x-www-form-urlencoded"}, {"Authorization", "b " + token}}));
  }
  st::HttpReply Activate(const std::string& token, const std::string& code = "") {
    // No code means a GET that only reads the state, so Verified can be called without spending a
    // try.
    if (code.empty()) return st::Call(server.Port(), "GET", "/api/auth/activateAccount", "", {{"Authorization", "b " + token}});
    return st::Call(server.Port(), "POST", "/api/auth/activateAccount", "code=" + code,
                    {{"Content-Type", "application/x-www-form-urlencoded"}, {"Authorization", "b " + token}});
  }
  bool Verified(const std::string& token) { return Body(Activate(token)).value("emailVerified", false); }
  std::string CodeSentTo(const std::string& email) {
    std::string code;
    // The last message to the address wins, and the code is the text after its final space. When
    // two players ask for one address, read the first code before the second request. No message
    // gives an empty string.
    for (const auto& m : outbox->Messages())
      if (m.mobile == email) code = m.text.substr(m.text.rfind(' ') + 1);
    return code;
  }
};

TEST_F(EmailCodes, TheCodeSentToTheAddressVerifiesItOnceForThatAccountAlone) {
  const std::string ann = Player("ann"), bob = Player("bob");
  EXPECT_FALSE(Verified(ann));
  EXPECT_EQ(Body(Activate(ann))["message"], "Your e-mail address is not verified");
  const json asked = Ask(ann, "ann@example.com");
  EXPECT_EQ(asked["status"], true) << asked;
  const std::string code = CodeSentTo("ann@example.com");
  ASSERT_EQ(code.size(), 6u);
  // Bob has no code row yet, so this is refused without counting a try.
  EXPECT_EQ(Body(Activate(bob, code))["status"], false) << "bob holds no code; ann's is hers";
  EXPECT_FALSE(Verified(bob));
  ASSERT_EQ(Ask(bob, "bob@example.com")["status"], true);
  const std::string bobs = CodeSentTo("bob@example.com");
  ASSERT_NE(bobs, code);
  // This costs bob one of his five tries; his own code stays good for the check below.
  EXPECT_EQ(Body(Activate(bob, code))["status"], false) << "ann's code does not prove bob's address";
  EXPECT_FALSE(Verified(bob));
  EXPECT_EQ(Body(Activate(bob, bobs))["email"], "bob@example.com");
  const json done = Body(Activate(ann, code));
  EXPECT_EQ(done["status"], true);
  EXPECT_EQ(done["message"], "Your e-mail address ann@example.com is verified");
  EXPECT_EQ(done["email"], "ann@example.com");
  EXPECT_TRUE(Verified(ann));
  EXPECT_EQ(Body(Activate(ann, code))["status"], false) << "spent";
}

TEST_F(EmailCodes, AnAddressIsOneAccounts) {
  const std::string ann = Player("ann"), bob = Player("bob"), cat = Player("cat");
  ASSERT_EQ(Ask(ann, "shared@example.com")["status"], true);
  const std::string anns = CodeSentTo("shared@example.com");
  // Only an address already stored in players blocks a request, so two codes for one address may
  // be pending together.
  ASSERT_EQ(Ask(bob, "shared@example.com")["status"], true) << "nobody holds it yet";
  const std::string bobs = CodeSentTo("shared@example.com");
  ASSERT_EQ(Body(Activate(ann, anns))["status"], true);
  // Bob's code is right and fresh, but the address is checked again at activation and ann has it
  // by now.
  const json late = Body(Activate(bob, bobs));
  EXPECT_EQ(late["status"], false) << late;
  EXPECT_EQ(late["message"], "This e-mail address belongs to another account");
  EXPECT_FALSE(Verified(bob));
  const std::size_t sent = outbox->Messages().size();
  EXPECT_EQ(Ask(cat, "shared@example.com")["message"], "This e-mail address belongs to another account");
  EXPECT_EQ(outbox->Messages().size(), sent) << "no code goes out for another account's address";
  EXPECT_EQ(Body(Activate(ann))["email"], "shared@example.com");
}

TEST_F(EmailCodes, WrongExpiredAndTooManyTriesVerifyNothing) {
  // later is the seconds added to the clock after the code is sent. Four failures leave the
  // counter at 4, below the limit of 5, so the right code still passes; a fifth shuts it out. 31 *
  // 60 is 1860 seconds, past the 1800 a code lasts.
  struct Case {
    const char* name;
    int wrongFirst;
    std::int64_t later;
    bool verifies;
  } cases[] = {
      {"the right code", 0, 0, true},
      {"after four wrong ones", 4, 0, true},
      {"after five wrong ones", 5, 0, false},
      {"expired", 0, 31 * 60, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player and address per case keep failed tries from carrying over; the clock does carry
    // on.
    const std::string name = "cas" + std::to_string(n++);
    const std::string token = Player(name), email = name + "@example.org";
    ASSERT_EQ(Ask(token, email)["status"], true);
    const std::string code = CodeSentTo(email);
    for (int i = 0; i < c.wrongFirst; ++i) EXPECT_EQ(Body(Activate(token, code == "000000" ? "111111" : "000000"))["status"], false);
    clock += c.later;
    EXPECT_EQ(Body(Activate(token, code))["status"] == true, c.verifies);
    EXPECT_EQ(Verified(token), c.verifies);
  }
}

TEST_F(EmailCodes, NoSessionBadAddressesAndAFloodAreRefused) {
  EXPECT_EQ(Activate("not-a-token").status, 401);
  EXPECT_EQ(st::Call(server.Port(), "POST", "/api/auth/resendVerificationEmail", "email=x@example.com",
                     {{"Content-Type", "application/x-www-form-urlencoded"}})
                .status,
            401);
  EXPECT_TRUE(outbox->Messages().empty());
  const std::string ann = Player("ann");
  // These break different rules: length, nothing before the @, no dot in the domain, a space, a
  // second @, a dot at the end. The address is checked before the limiters count a request, so
  // none of ann's allowance is used up for the flood below.
  for (const char* bad : {"", "ann", "@example.com", "ann@", "ann@example", "a b@example.com", "ann@@example.com", "ann@example."})
    EXPECT_EQ(Ask(ann, bad)["status"], false) << bad;
  EXPECT_TRUE(outbox->Messages().empty()) << "nothing went to a bad address";
  EXPECT_EQ(Body(Activate(ann, std::string(13, '1')))["status"], false);
  EXPECT_EQ(Body(st::Call(server.Port(), "GET", "/api/auth/activateAccount?code=123456", "", {{"Authorization", "b " + ann}}))["status"], true)
      << "a code in the address is not read: the state is answered";

  ASSERT_EQ(Ask(ann, "ann@example.com")["status"], true);
  // The clock has not moved, and the stored expiry puts the next allowed request 30 seconds ahead.
  EXPECT_EQ(Ask(ann, "ann@example.com")["status"], false) << "another code at once is refused";
  int sent = 1;
  for (int i = 0; i < 20; ++i) {
    // 31 seconds clears the 30-second wait, so refusals in this loop come from the limiters
    // instead.
    clock += 31;
    if (Ask(ann, "ann@example.com")["status"] == true) ++sent;
  }
  // If all 20 passed, sent would be 21; at most 12 means nine or more were refused.
  EXPECT_LE(sent, 12) << "the account's codes are limited";
  EXPECT_EQ(static_cast<int>(outbox->Messages().size()), sent);
}

}  // namespace
